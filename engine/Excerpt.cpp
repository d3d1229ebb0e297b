#include "engine/Excerpt.h"

#include <cstdio>

namespace engine {

namespace {

// How a byte is written: control characters escaped, everything else as it is.
std::string_view shownAs(unsigned char c, char (&code)[8]) {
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
    code[0] = static_cast<char>(c);
    return {code, 1};
}

}  // namespace

std::string excerpt(std::string_view text, size_t maxBytes) {
    std::string out;
    char code[8];
    size_t i = 0;
    for (size_t written = 0; i < text.size(); ++i) {
        written += shownAs(static_cast<unsigned char>(text[i]), code).size();
        if (written > maxBytes) break;
    }
    // Never half a UTF-8 sequence: back off over continuation bytes to the start of a character.
    if (i < text.size())
        while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    for (size_t j = 0; j < i; ++j) out += shownAs(static_cast<unsigned char>(text[j]), code);
    if (i < text.size()) out += "… (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine
