#include "engine/Excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Excerpt, QuotesInputOnOneLineAsValidTextAndShortensItWithoutBreakingACharacter) {
    const struct {
        std::string text;
        size_t max;
        std::string shown;
    } cases[] = {
        {"boardWidth", 60, "boardWidth"},
        {"a\r\nb\tc", 60, "a\\r\\nb\\tc"},
        {std::string("\0\x1f\x7f", 3), 60, "\\u0000\\u001f\\u007f"},
        {"abcdefgh", 4, "abcd… (8 bytes)"},
        {"ab\nc", 3, "ab… (4 bytes)"},        // the escape would pass the limit
        {"a\xC3\xA9\xC3\xA9", 2, "a… (5 bytes)"},  // é is two bytes: never cut in half
        {"a\xC3\xA9\xC3\xA9", 3, "a\xC3\xA9… (5 bytes)"},
        // Bytes that are not UTF-8 are shown as codes, so a message is always valid text.
        {"\x85\x9e!", 60, "\\x85\\x9e!"},
        {"\xC3(\xED\xA0\x80\xF0\x9F\x98", 60, "\\xc3(\\xed\\xa0\\x80\\xf0\\x9f\\x98"},  // cut short, a surrogate
        {"\xC0\xAF", 60, "\\xc0\\xaf"},  // an overlong '/'
        {"\xF0\x9F\x98\x80", 60, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::excerpt(c.text, c.max), c.shown) << c.text;
}

}  // namespace
