#pragma once
#include <charconv>
#include <string_view>

namespace tools {

// A command-line value that is a whole number from `low` to `high` and nothing else ("12", not
// "12x", "1e3" or "-0" for an unsigned type): true, and `out` set.
template <class T>
bool wholeNumber(std::string_view text, T& out, T low, T high) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace tools
