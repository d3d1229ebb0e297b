// Whole levels played through the simulator to their end, and what its dumps say of the level rules.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

// Plays sample level files through the simulator and checks the JSON that its dump commands print.
// Each case hands a level file name and a script to play, which loads the level, parses and runs
// the script and returns one JSON value for each printed line. The values come back in script
// order, so a case finds a dump by the position of its dump line. Each call builds its own
// simulator from the same seed, so the cases share no state.
std::filesystem::path level(const std::string& name) { return std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name; }

// The dumps of a script run on a sample level.
std::vector<nlohmann::json> play(const std::string& levelFile, const std::string& script) {
    tools::Simulator sim(5);
    std::vector<nlohmann::json> dumps;
    const auto problems = sim.load(level(levelFile));
    // This function returns a value, so the fatal ASSERT macros, which need a void function,
    // cannot be used. A failed check is recorded and the run goes on, which is why callers assert
    // the number of dumps before they index them.
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    std::istringstream in(script);
    const auto parsed = tools::parseSimScript(in);
    EXPECT_FALSE(parsed.error);
    std::ostringstream out, err;
    EXPECT_EQ(sim.run(parsed, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

// Four ready chains reach the score in four moves; the eight moves left buy two specials, which
// go off before the completion menu.
TEST(LevelRulesSim, AMoveLevelIsPlayedToAWin) {
    const auto dumps = play("rules-moves-6x6.json",
                            "wait 0.5\ndump\n"
                            "swipe 0 5 1 5 2 5\nwait 2\nswipe 3 5 4 5 5 5\nwait 2\n"
                            "swipe 0 4 1 4 2 4\nwait 2\nswipe 3 4 4 4 5 4\nwait 30\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    const auto& start = dumps[0];
    EXPECT_EQ(start["allowedMoves"], 12);
    EXPECT_EQ(start["isGameOver"], false);
    EXPECT_EQ(start["menu"], nullptr);
    EXPECT_EQ(start["currentGravity"], "DOWN");
    EXPECT_EQ(start["camera"]["roll"], 0);
    EXPECT_EQ(start["camera"]["orthographicSize"], 33) << "a 6-wide square board on a 9:16 screen, once fitted";
    EXPECT_EQ(start["numBoom"], nlohmann::json::array({0, 0, 0, 0, 0}));

    const auto& end = dumps[1];
    EXPECT_EQ(end["moves"], 4);
    EXPECT_EQ(end["menu"], "CompleteMenu");
    EXPECT_EQ(end["stars"], 1);
    EXPECT_EQ(end["gameState"], "GameOver");
    EXPECT_EQ(end["isGameOver"], true);
    EXPECT_EQ(end["collectedAll"], true);
    // By the end allowedMoves no longer holds the level's 12. The division rounds up: five of the
    // 8 moves buy one special and the remaining three buy the second. The CONVERTSPEC effects
    // counted below must agree.
    EXPECT_EQ(end["allowedMoves"], 2) << "12 − 4 = 8 moves left, at 5 per special: two";
    EXPECT_GT(end["score"].get<int>(), 120) << "the specials scored";
    EXPECT_EQ(end["totalProcessing"], 0);
    int converted = 0;
    for (const auto& e : end["effects"]) converted += e == "CONVERTSPEC";
    EXPECT_EQ(converted, 2);
    for (const auto& c : end["board"]["cells"]) EXPECT_EQ(c["piece"], "VynNormalPiece") << "every special went off";
}

TEST(LevelRulesSim, ATimedLevelIsPlayedToALoss) {
    const auto dumps = play("rules-timed-6x6.json", "wait 20\ndump\nwait 15\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["menu"], nullptr);
    // timeKeeper counts up, so 14 and 12 seconds left of 30 are readings of 16 and 18, both before
    // this dump at 20.
    EXPECT_EQ(dumps[0]["timeKeeper"], 20);
    int ticks = 0;
    for (const auto& s : dumps[0]["sounds"]) ticks += s == "timeOff";
    EXPECT_EQ(ticks, 2) << "at 14 and 12 seconds left";
    const auto& end = dumps[1];
    EXPECT_EQ(end["menu"], "GameOverMenu");
    EXPECT_EQ(end["stars"], nullptr);
    // 35 seconds were waited in all, but the clock stops at the level's 30 when it is lost.
    EXPECT_EQ(end["timeKeeper"], 30);
    EXPECT_EQ(end["isGameOver"], true);
    EXPECT_EQ(end["collectedAll"], false);
    // Unlike a win, a loss leaves gameState at GameActive, so isGameOver and the menu are what
    // tell that play has ended.
    EXPECT_EQ(end["gameState"], "GameActive");
    EXPECT_EQ(end["canMove"], false);
}

TEST(LevelRulesSim, ATurningLevelTurnsTheCameraAndGravityAfterAMove) {
    const auto dumps = play("rules-turning-7x7.json", "wait 0.5\ndump\nswipe 0 6 1 6 2 6\nwait 4\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    // The same 33 that the 6-wide board of the move level gets.
    EXPECT_EQ(dumps[0]["camera"]["orthographicSize"], 33 + 0) << "7 wide: no room added for the turns";
    EXPECT_EQ(dumps[1]["moves"], 1);
    EXPECT_EQ(dumps[1]["camera"]["roll"], 90);
    EXPECT_EQ(dumps[1]["currentGravity"], "LEFT");
    EXPECT_EQ(dumps[1]["iceLeft"], 2) << "the move wore no frost down: it spread after the turn";
}

}  // namespace
