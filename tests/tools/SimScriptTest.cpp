#include <gtest/gtest.h>

#include <sstream>

#include "tools/sim/SimScript.h"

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
    EXPECT_EQ(s.commands[1].cells, (std::vector<int>{0, 0, 1, 0, 2, 0}));
    EXPECT_EQ(s.commands[5].kind, SimCommand::Kind::Tap);
    EXPECT_EQ(s.commands[7].path, "out.png");
}

TEST(SimScriptTest, TheClockMovesOnOrBackByHoursWithFractions) {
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
        EXPECT_EQ(s.error->rfind(c.error, 0), 0u) << *s.error;
    }
}

}  // namespace
