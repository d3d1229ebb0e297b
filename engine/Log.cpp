/*
 * Appends each message to a list in memory, mirrors it to standard error when echo is on, and
 * searches the list by plain substring.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

void Log::write(Level level, std::string_view text) {
    entries_.push_back({level, std::string(text)});
    if (echo_) {
        static const char* const names[] = {"info", "warning", "error"};
        // The precision bounds the print, as a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(text.size()),
                     text.data());
    }
}

bool Log::contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
