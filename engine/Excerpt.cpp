#include "engine/Excerpt.h"

#include <cstdio>

namespace engine {

namespace {

// The length of the well-formed UTF-8 character that starts `text`, or 0 for a byte that starts
// none (a stray continuation byte, an overlong form, a surrogate, a sequence cut short).
size_t characterLength(std::string_view text) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

// How the character at the start of `text` is written, and how many bytes of `text` it takes:
// control characters and bytes that are not UTF-8 escaped, everything else as it is.
std::string_view shownAs(std::string_view text, char (&code)[8], size_t& taken) {
    const unsigned char c = static_cast<unsigned char>(text[0]);
    taken = 1;
    switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    if (c < 0x20 || c == 0x7f) {
        std::snprintf(code, sizeof code, "\\u%04x", c);
        return code;
    }
    taken = characterLength(text);
    if (taken == 0) {
        taken = 1;
        std::snprintf(code, sizeof code, "\\x%02x", c);
        return code;
    }
    return text.substr(0, taken);
}

}  // namespace

std::string excerpt(std::string_view text, size_t maxBytes) {
    std::string out;
    char code[8];
    size_t i = 0;
    while (i < text.size()) {
        size_t taken = 0;
        const std::string_view shown = shownAs(text.substr(i), code, taken);
        if (out.size() + shown.size() > maxBytes) break;
        out += shown;
        i += taken;
    }
    if (i < text.size()) out += "… (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine
