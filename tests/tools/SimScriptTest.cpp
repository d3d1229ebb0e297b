/*
 * Feeds script text to the parser and checks the commands it yields or the one error it stops at.
 * Most cases go through the parse helper, while the file cases call loadSimScript, whose refusals
 * concern the path and carry no line number. Errors in text start with the number of the offending
 * line, and tables of bad input compare only the beginning of each message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tools/sim/SimScript.h"
#include "tests/engine/SpecialFiles.h"

using tools::SimCommand;

namespace {

tools::SimScript parse(const std::string& text) {
    std::istringstream in(text);
    return tools::parseSimScript(in);
}

TEST(SimScriptTest, ReadsEveryCommandWithItsLineAndSkipsComments) {
    const auto s = parse("# a level check\n\nwait 0.5\nswipe 0 0 1 0 2 0  # a row\npress 1 2\nenter 1 3\n"
                         "release\ntap 3 3\ndump\nshot out.png\n");
    ASSERT_FALSE(s.error) << *s.error;
    ASSERT_EQ(s.commands.size(), 8u);
    EXPECT_EQ(s.commands[0].kind, SimCommand::Kind::Wait);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 0.5);
    EXPECT_EQ(s.commands[0].line, 3);
    // Cells are kept as one flat list of X Y pairs, and the comment at the end of the line adds
    // nothing to it.
    EXPECT_EQ(s.commands[1].cells, (std::vector<int>{0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(s.commands[5].kind, SimCommand::Kind::Tap);
    EXPECT_EQ(s.commands[7].path, "out.png");
}

TEST(SimScriptTest, TheClockMovesOnOrBackByHoursWithFractions) {
    // The clock accepts an exponent here, while the table of bad lines below shows that wait
    // refuses one.
    const auto s = parse("clock +23\nclock -0.5\nclock +1e-3\n");
    ASSERT_FALSE(s.error) << *s.error;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].kind, SimCommand::Kind::Clock);
    EXPECT_DOUBLE_EQ(s.commands[0].hours, 23);
    EXPECT_DOUBLE_EQ(s.commands[1].hours, -0.5);
    EXPECT_DOUBLE_EQ(s.commands[2].hours, 0.001);
}

TEST(SimScriptTest, ABadLineStopsTheReadingAndIsNamed) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait\n", "line 1: wait takes one number of seconds"},
        {"dump\nwait -1\n", "line 2: wait takes one number"},
        {"wait 1e9\n", "line 1: wait takes"},
        {"wait nan\n", "line 1: wait takes"},
        {"wait 0x10\n", "line 1: wait takes"},
        {"wait 1e2\n", "line 1: wait takes"},
        {"wait +5\n", "line 1: wait takes"},
        {"wait 1.\n", "line 1: wait takes"},
        {"press 1\n", "line 1: press takes a cell: X Y"},
        {"tap 1 two\n", "line 1: tap takes a cell"},
        {"swipe 0 0 1\n", "line 1: swipe takes cells"},
        {"swipe 0 0\n\n# x\nswipe 1 1 2\n", "line 4: swipe takes cells"},
        {"release now\n", "line 1: release takes nothing"},
        {"jump 1 1\n", "line 1: unknown command 'jump'"},
        {"press 99999999999 0\n", "line 1: press takes a cell"},
        {"clock 5\n", "line 1: clock takes +H or -H hours"},
        {"clock +\n", "line 1: clock takes"},
        {"clock +-5\n", "line 1: clock takes"},
        {"clock +5h\n", "line 1: clock takes"},
        {"clock +inf\n", "line 1: clock takes"},
        {"clock +100000\n", "line 1: clock takes"},
        {"clock\n", "line 1: clock takes"},
    };
    for (const auto& c : cases) {
        const auto s = parse(c.text);
        ASSERT_TRUE(s.error) << c.text;
        // Calling rfind with position 0 asks whether the message starts with the text; a match
        // anywhere else does not count.
        EXPECT_EQ(s.error->rfind(c.error, 0), 0u) << *s.error;
    }
}

// What is not a script stops at its first line with a short message on one line.
TEST(SimScriptTest, WhatIsNoScriptIsRefused) {
    // The text is a std::string so that zero bytes survive; a plain character pointer would end at
    // the first one. Some literals are split after a hex escape because a following letter such as
    // E would be read as another hex digit.
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"endless line", std::string(tools::maxScriptLineBytes + 10, 'w'), "line 1: the line is longer than 65536 bytes: www"},
        {"zero bytes", std::string(100, '\0'), "line 1: holds a control character"},
        {"binary after a good line", "dump\n\x7f" "ELF\x02\n", "line 2: holds a control character"},
        {"recording of a huge window", "# seed 1 size 99999999x2 clock 2026-01-01T09:00:00\n", "line 1: a recording's size"},
        {"long bad line", "jump " + std::string(10000, 'x') + "\r\n", "line 1: unknown command 'jump': jump xxx"},
        // Found by the script fuzzer: a word that is not UTF-8 was quoted raw.
        {"bytes that are no text", "swipe 0 5\n\x85\x9e\x8f\xdf" "2 2\n", "line 2: unknown command '\\x85\\x9e\\x8f\\xdf2': \\x85"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = parse(c.text);
        ASSERT_TRUE(s.error);
        EXPECT_EQ(s.error->rfind(c.error, 0), 0u) << *s.error;
        // The inputs run to thousands of bytes, so this holds only if the quoted part of the line
        // is cut short.
        EXPECT_LT(s.error->size(), 200u) << *s.error;
        // Reading the bytes as unsigned keeps those from 0x80 up from turning negative and failing
        // the comparison.
        for (unsigned char ch : *s.error) EXPECT_GE(ch, 0x20) << *s.error;
    }
    // A script may end without a line break, and carry Windows line ends.
    const auto last = parse("wait 1\r\ndump");
    ASSERT_FALSE(last.error) << *last.error;
    EXPECT_EQ(last.commands.size(), 2u);
}

TEST(SimScriptTest, FilesThatAreNoScripts) {
    EXPECT_EQ(tools::loadSimScript(CHAINFALL_SOURCE_DIR "/levels").error, "is a folder, not a script");
    EXPECT_EQ(tools::loadSimScript("/no/such/script.txt").error, "cannot open the file");
    // Named pipes and devices are refused before they are opened: a pipe would wait for a writer.
    const specialfiles::SpecialFiles special("script-special");
    // These messages are compared whole, unlike the prefixes above.
    EXPECT_EQ(tools::loadSimScript(special.fifo).error, "is a named pipe (FIFO), not a script");
    EXPECT_EQ(tools::loadSimScript(special.socket).error, "is a socket, not a script");
    // One device never ends and the other is empty at once; both are refused for being devices,
    // whatever reading them would give.
    EXPECT_EQ(tools::loadSimScript("/dev/zero").error, "is a device, not a script");
    EXPECT_EQ(tools::loadSimScript("/dev/null").error, "is a device, not a script");
}

TEST(SimScriptTest, AByteOrderMarkStartingAScriptIsSkipped) {
    const auto marked = parse("\xEF\xBB\xBFwait 1\ndump\n");
    ASSERT_FALSE(marked.error) << *marked.error;
    EXPECT_EQ(marked.commands.size(), 2u);
    // On a later line the mark is taken as part of the word, so the command is no longer known as
    // dump.
    const auto later = parse("dump\n\xEF\xBB\xBF" "dump\n");
    ASSERT_TRUE(later.error) << "only the first line may start with one";
    EXPECT_EQ(later.error->rfind("line 2: unknown command", 0), 0u) << *later.error;
}

}  // namespace
