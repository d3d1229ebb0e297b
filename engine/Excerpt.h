#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Input as a message may quote it: on one line (control characters written as \n, \r, \t or
// \u00XX) and at most `maxBytes` long, a longer text cut at a character boundary and ended with
// "… (N bytes)", so a hostile file cannot flood or break a log.
std::string excerpt(std::string_view text, size_t maxBytes = 60);

}  // namespace engine
