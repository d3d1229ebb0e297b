/*
 * Runs whole scripts against level files and checks the outcome through the JSON dumps, the exit
 * code and the error text. The helper simulate loads the level, parses the script, runs it and
 * turns each output line into one dump, so a test sees the board only at the moments its script
 * asks for. Time passes through the waits in the script, and things that happen between dumps are
 * caught by dumping every tenth of a second with watch.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

const std::filesystem::path source = CHAINFALL_SOURCE_DIR;
const std::filesystem::path squareLevel = source / "levels/square-6x6.json";

// A code of 0 means the script ran through; 2 means the level or a script line was refused, with
// the reasons in errors.
struct Run {
    int code;
    std::vector<nlohmann::json> dumps;
    std::string errors;
};

Run simulate(const std::filesystem::path& level, const std::string& script) {
    tools::Simulator sim(7);
    Run run{0, {}, {}};
    // A level that does not load ends the run before the script is read, so dumps stays empty and
    // errors has one line per problem.
    if (auto problems = sim.load(level); !problems.empty()) {
        for (auto& p : problems) run.errors += p + "\n";
        run.code = 2;
        return run;
    }
    std::istringstream in(script);
    const auto parsed = tools::parseSimScript(in);
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a Run.
    EXPECT_FALSE(parsed.error);
    std::ostringstream out, err;
    run.code = sim.run(parsed, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) run.dumps.push_back(nlohmann::json::parse(line));
    return run;
}

// The result points into the given dump, so the dump must outlive it. A missing cell throws, which
// fails the test instead of comparing with nothing.
const nlohmann::json& cell(const nlohmann::json& dump, int x, int y) {
    for (const auto& c : dump["board"]["cells"])
        if (c["x"] == x && c["y"] == y) return c;
    throw std::out_of_range("no such cell");
}

// The sample level lays a ready chain of one colour along its top row.
TEST(SimulatorTest, ASwipeOfThreeIsValidatedOnTheNextTickAndReported) {
    // Rows count from 0 at the bottom, so y 5 is the top row of this board. The second dump is
    // taken at the same moment as the swipe, the third a quarter of a second later.
    const auto run = simulate(squareLevel, "dump\nswipe 0 5 1 5 2 5\ndump\nwait 0.25\ndump\n");
    ASSERT_EQ(run.code, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 3u);
    const auto& before = run.dumps[0];
    EXPECT_EQ(before["gameState"], "GameActive");
    EXPECT_EQ(before["t"], 0.0);
    // The colour number also serves below as the index into matchCount.
    const int colour = cell(before, 0, 5)["colour"];
    EXPECT_EQ(cell(before, 2, 5)["colour"], colour);
    EXPECT_EQ(before["board"]["cells"].size(), 36u);

    EXPECT_EQ(run.dumps[1]["moves"], 0) << "no time passed: the tick has not come";
    const auto& after = run.dumps[2];
    EXPECT_EQ(after["moves"], 1);
    EXPECT_EQ(after["score"], 30);
    EXPECT_EQ(after["matchCount"][colour], 3);
    EXPECT_EQ(after["sounds"], nlohmann::json::array({"matchSoundFx"}));
    EXPECT_EQ(after["effects"].size(), 3u);
}

TEST(SimulatorTest, BadLinesAndBadLevelsStopWithExitCodeTwo) {
    const auto offBoard = simulate(squareLevel, "wait 0.1\ntap 9 9\ndump\n");
    EXPECT_EQ(offBoard.code, 2);
    EXPECT_EQ(offBoard.errors, "line 2: no cell [9, 9] on a 6 x 6 board\n");
    EXPECT_TRUE(offBoard.dumps.empty());

    const auto bad = std::filesystem::temp_directory_path() / "chainfall-sim-bad.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // simulator opens the file.
    std::ofstream(bad) << R"({"VynGameManager": {"boardWidth": 0}})";
    const auto refused = simulate(bad, "dump\n");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.errors.find("VynGameManager.boardWidth"), std::string::npos) << refused.errors;
    std::filesystem::remove(bad);
}

// Every tenth of a second, for `seconds`.
std::string watch(double seconds) {
    std::string script;
    // Adding 0.5 rounds the count, so a product just below a whole number is not cut down by one:
    // 4 seconds give 40.5, hence 40 dumps.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) script += "wait 0.1\ndump\n";
    return script;
}

bool hasPiece(const nlohmann::json& dump, int x, int y) { return !cell(dump, x, y)["piece"].is_null(); }

// A rock over the middle column of a 3 x 3 board; the bottom row is a ready chain.
TEST(SimulatorTest, ColumnsFallAndTheCellUnderARockIsFilledFromTheSide) {
    const auto run = simulate(source / "tests/fixtures/rock-slide-3x3.json", "swipe 0 0 1 0 2 0\n" + watch(4));
    ASSERT_EQ(run.code, 0) << run.errors;
    bool sawFall = false, middleEmptied = false;
    for (const auto& d : run.dumps) {
        // Falling lasts only part of the run, so it is enough that one dump catches it.
        for (const auto& c : d["board"]["cells"]) sawFall |= c["falling"].get<bool>();
        // Cell 1,1 lies right under the rock at 1,2. Once its piece drops into the cleared bottom
        // row nothing can come from above, so the refill has to come from a neighbouring column.
        middleEmptied |= !hasPiece(d, 1, 1);
        EXPECT_FALSE(hasPiece(d, 1, 2)) << "the rock holds no piece";
    }
    EXPECT_TRUE(sawFall);
    EXPECT_TRUE(middleEmptied) << "the middle column fell";
    const auto& settled = run.dumps.back();
    for (const auto& c : settled["board"]["cells"]) {
        // The rock's cell is left out, since it stays empty by rule.
        if (c["panel"] == "VynBasicPanel") {
            EXPECT_FALSE(c["piece"].is_null()) << "cell " << c["x"] << "," << c["y"];
        }
    }
    for (const auto& c : settled["board"]["cells"]) EXPECT_FALSE(c["falling"].get<bool>());
}

TEST(SimulatorTest, AnIdlePlayerIsShownAChainAfterFiveSeconds) {
    // The dumps fall at 4.5 and 5.5 seconds, one on each side of the five-second mark.
    const auto run = simulate(squareLevel, "wait 4.5\ndump\nwait 1\ndump\n");
    ASSERT_EQ(run.code, 0) << run.errors;
    EXPECT_TRUE(run.dumps[0]["hint"].empty());
    const auto& hint = run.dumps[1]["hint"];
    ASSERT_GE(hint.size(), 3u);
    const auto colour = cell(run.dumps[1], hint[0][0], hint[0][1])["colour"];
    for (const auto& at : hint) EXPECT_EQ(cell(run.dumps[1], at[0], at[1])["colour"], colour);
}

// Two colours in a checkerboard, swiped across edges only: no move exists.
TEST(SimulatorTest, ABoardWithNoMoveIsAnnouncedAndReshuffled) {
    const auto run = simulate(source / "tests/fixtures/no-moves-3x3.json", "dump\n" + watch(3));
    ASSERT_EQ(run.code, 0) << run.errors;
    auto colours = [](const nlohmann::json& d) {
        std::vector<int> out;
        for (const auto& c : d["board"]["cells"]) out.push_back(c["colour"]);
        return out;
    };
    const auto before = colours(run.dumps.front());
    bool announced = false;
    // Times in the dumps start at 0, so -1 safely stands for not seen yet.
    double announcedAt = -1, reshuffledAt = -1;
    for (const auto& d : run.dumps) {
        for (const auto& e : d["effects"])
            if (e == "NOMOREMOVES" && !announced) {
                announced = true;
                announcedAt = d["t"];
            }
        // Only the first dump whose colours differ from the start is noted; later changes do not
        // move the time.
        if (reshuffledAt < 0 && colours(d) != before) reshuffledAt = d["t"];
    }
    ASSERT_TRUE(announced);
    ASSERT_GT(reshuffledAt, 0) << "the board was never reshuffled";
    // Both times are known only to the tenth of a second between dumps, so the measured gap can be
    // off by about that much.
    EXPECT_GE(reshuffledAt - announcedAt, 1.9) << "the reshuffle waits after the announcement";
}

}  // namespace

// After a wildcard the chain takes the colour of its first plain piece, also when a special six
// (which joins any chain) comes between: never the colour the previous chain left behind.
TEST(SimulatorTest, AChainFromASpecialFiveThroughASixGoesOnInAnyColour) {
    // The first swipe is one move, and the wait lets its effects finish before the second swipe
    // takes four cells of the bottom row. The move count going from 1 to 2 shows that those four
    // were accepted as a single chain.
    const auto run = simulate(source / "tests/fixtures/five-six-wildcard-5x5.json",
                             "swipe 0 4 1 4 2 4\nwait 3\ndump\nswipe 0 0 1 0 2 0 3 0\nwait 0.3\ndump\n");
    ASSERT_EQ(run.code, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0]["moves"], 1);
    const nlohmann::json& after = run.dumps[1];
    EXPECT_EQ(after["moves"], 2) << "the five, the six and the two pieces of the other colour are one move";
    for (const auto& sound : after["sounds"]) EXPECT_NE(sound, "badMoveSoundFx");
}
