// The rules section of a level file: read by the design's names, refused when a goal array is too
// short for what it is compared with or a change names a kind the level lacks.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "RulesLevel.h"
#include "content/LevelFile.h"

namespace {

using nlohmann::json;

// Ends each line with a newline and gives an empty string for an empty list. It serves both as the
// failure message and as the text in which the refusal cases look for what they expect.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The arrays are as long as the level demands: numToGet has four entries because squareLevel sets
// NumOfActiveType to 4, boomToGet has five for the special kinds, and treasureLimit four for the
// treasure kinds. The goal cell [5,0] lies in the last column of a board 6 wide. Change a length
// here and the level is refused, as the cases below show.
TEST(LevelRulesFile, ReadsEveryKindOfValue) {
    const json rules = {{"isMaxMovesGame", true},
                        {"allowedMoves", 12},
                        {"TimeGiven", 45.5},
                        {"getTypesGame", true},
                        {"numToGet", {5, 0, 2, 1}},
                        {"boomTarget", true},
                        {"boomToGet", {1, 0, 2, 0, 0}},
                        {"treasureGoal", {{0, 0}, {5, 0}}},
                        {"treasureLimit", {1, 0, 0, 2}},
                        {"rotateLeft45", true},
                        {"strengIceCreate", 3},
                        {"numCreatRock", 2}};
    // The parser takes text, so the level is dumped first. The second argument is the name that
    // problems start with, as in "t.json: VynWinningConditions.numToGet".
    const content::LevelLoad load = content::parseLevel(rulestest::squareLevel(6, 5, rules).dump(), "t.json");
    ASSERT_TRUE(load.ok()) << joined(load.problems);
    // Refers into load, so load must outlive it; the assertion above ends the test before a
    // refused level could be read here.
    const VynWinningConditionsSettings& w = load.level->winningConditions;
    EXPECT_TRUE(w.isMaxMovesGame);
    EXPECT_EQ(w.allowedMoves, 12);
    EXPECT_FLOAT_EQ(w.TimeGiven, 45.5f);
    EXPECT_EQ(w.numToGet, (std::vector<int>{5, 0, 2, 1}));
    EXPECT_EQ(w.boomToGet, (std::vector<int>{1, 0, 2, 0, 0}));
    EXPECT_EQ(w.treasureGoal, (std::vector<ArrayRef>{{0, 0}, {5, 0}}));
    EXPECT_EQ(w.treasureLimit, (std::array<int, 4>{1, 0, 0, 2}));
    EXPECT_TRUE(w.rotateLeft45);
    EXPECT_EQ(w.strengIceCreate, 3);
    EXPECT_EQ(w.numCreatRock, 2);
    // Left out: the start values.
    EXPECT_TRUE(w.isScoreGame);
    EXPECT_EQ(w.scoreToReach, 1000);
    EXPECT_TRUE(w.specialTheLeftovers);
}

// One refusal: rules becomes the level's rules section, and expected is a piece of text that must
// occur somewhere in the reported problems, so it may be a whole message or just its telling part.
struct Refused {
    const char* name;
    json rules;
    // Applied with merge_patch, which replaces an array whole: a panelTypes holding just
    // VynBasicPanel removes the other five kinds. For no change it must be an empty object, since
    // a null patch would replace the entire level with null.
    json extra;  // merged over the level
    std::string expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused.
// Failures then show the case name instead of a dump of the struct.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }


// Empty because TestWithParam supplies GetParam; the suite name passed to the instantiation must
// match this class.
class LevelRulesRefused : public testing::TestWithParam<Refused> {};

// Builds the 6 x 5 level with the case's rules and extra, and stops at once if it is accepted. The
// search runs over all problems joined together, so further problems beside the expected one do
// not fail a case.
TEST_P(LevelRulesRefused, WithTheFieldAndTheReason) {
    const Refused& c = GetParam();
    const content::LevelLoad load = content::parseLevel(rulestest::squareLevel(6, 5, c.rules, c.extra).dump(), "t.json");
    ASSERT_FALSE(load.ok());
    EXPECT_NE(joined(load.problems).find(c.expected), std::string::npos) << joined(load.problems);
}

// Each case breaks one rule. Two colour targets fall short of the four colours in play; [6,1] is
// off the board because columns run from 0 to 5; a maximum cloud size of 1 is below the minimum of
// 2. Six special targets are refused even though that case does not set boomTarget. The lambda
// turns name into part of the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRulesRefused,
    testing::Values(
        Refused{"ColourTargetsShorterThanTheColours",
                {{"getTypesGame", true}, {"numToGet", {3, 3}}},
                json::object(),
                "t.json: VynWinningConditions.numToGet: has 2 entries, but NumOfActiveType 4 needs one per colour in play"},
        Refused{"ColourGoalWithoutTargets", {{"getTypesGame", true}}, json::object(), "numToGet: has 0 entries"},
        Refused{"SpecialTargetsShorterThanTheCounters",
                {{"boomTarget", true}, {"boomToGet", {1, 1}}},
                json::object(),
                "VynWinningConditions.boomToGet: has 2 entries, expected one per special kind = 5"},
        Refused{"SpecialTargetsLongerThanTheCounters",
                {{"boomToGet", {0, 0, 0, 0, 0, 1}}},
                json::object(),
                "VynWinningConditions.boomToGet: has 6 entries, at most 5 allowed"},
        Refused{"TreasureTargetsNotFour",
                {{"treasureLimit", {1, 2, 3}}},
                json::object(),
                "VynWinningConditions.treasureLimit: has 3 entries, expected one per treasure kind = 4"},
        Refused{"GoalCellOffTheBoard",
                {{"treasureGoal", {{0, 0}, {6, 1}}}},
                json::object(),
                "VynWinningConditions.treasureGoal[1]: [6,1] is not a cell of the 6 x 5 board"},
        Refused{"GoalCellNotAPair", {{"treasureGoal", {{1, 2, 3}}}}, json::object(), "treasureGoal[0]: expected a cell [x, y]"},
        Refused{"TreasureLevelWithoutTreasureKind",
                {{"isTreasureGame", true}, {"treasureLimit", {1, 0, 0, 0}}, {"treasureGoal", {{0, 0}}}},
                json::object(),
                "VynWinningConditions.isTreasureGame: pieceTypes lists no VynTreasurePiece"},
        Refused{"SpreadOfAKindTheLevelLacks",
                {{"iceConvertRandom", true}},
                {{"panelTypes", {{{"class", "VynBasicPanel"}}}}},
                "VynWinningConditions.iceConvertRandom: makes VynFrostPanel panels, but panelTypes lists no VynFrostPanel"},
        Refused{"TimedCreationOfAKindTheLevelLacks",
                {{"isPannelCreateForTime", true}, {"timeCreateRock", 5}},
                {{"panelTypes", {{{"class", "VynBasicPanel"}}}}},
                "timeCreateRock: makes VynRockPanel panels"},
        Refused{"CloudSizesTheWrongWayRound",
                {{"minScaleCloud", 2}, {"maxScaleCloud", 1}},
                json::object(),
                "VynWinningConditions.maxScaleCloud: is below minScaleCloud"},
        Refused{"NoLeftoverSpecialForAMove", {{"movesPerSpecial", 0}}, json::object(), "movesPerSpecial: must be from 1"},
        Refused{"NoLeftoverSpecialForASecond", {{"secondsPerSpecial", 0}}, json::object(), "secondsPerSpecial: must be above 0"},
        Refused{"NoTimeBetweenChecks", {{"checkSpeed", 0}}, json::object(), "checkSpeed: must be above 0"},
        Refused{"MisspelledField",
                {{"allowedMove", 3}},
                json::object(),
                "VynWinningConditions.allowedMove: unknown field (did you mean allowedMoves?)"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

}  // namespace
