// The bot plays through the real level scene: a play replays from its seed, every chain it draws is
// one the game takes, and a level nobody can win is reported as lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "content/LevelFile.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/ParallelRunner.h"
#include "tools/bot/PlayStats.h"
#include "tools/bot/Policy.h"

using namespace tools::bot;

namespace {

std::shared_ptr<const content::LevelData> sample(const std::string& name) {
    content::LevelLoad load = content::loadLevelFile(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name);
    EXPECT_TRUE(load.ok()) << name;
    return load.ok() ? std::make_shared<const content::LevelData>(std::move(*load.level)) : nullptr;
}

std::shared_ptr<const content::LevelData> parsed(const nlohmann::json& level) {
    content::LevelLoad load = content::parseLevel(level.dump(), "test.json");
    for (const auto& p : load.problems) ADD_FAILURE() << p;
    return load.ok() ? std::make_shared<const content::LevelData>(std::move(*load.level)) : nullptr;
}

}  // namespace

TEST(Bot, APlayReplaysExactlyFromItsSeed) {
    const struct {
        const char* level;
        const char* policy;
        uint64_t seed;
    } cases[] = {{"rules-goal-obstacles-7x7.json", "planner", 5},
                 {"rules-timed-6x6.json", "greedy", 9},
                 {"rules-turning-7x7.json", "planner", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const BotGame game(sample(c.level));
        auto policy = makePolicy(c.policy);
        const PlayResult first = game.play(c.seed, *policy);
        // Another play in between: nothing of it may leak into the replay.
        (void)game.play(c.seed + 1, *policy);
        const PlayResult again = game.play(c.seed, *makePolicy(c.policy));
        EXPECT_GT(first.movesMade, 0);
        EXPECT_EQ(first.won, again.won);
        EXPECT_EQ(first.score, again.score);
        EXPECT_EQ(first.movesMade, again.movesMade);
        EXPECT_EQ(first.movesLeft, again.movesLeft);
        EXPECT_EQ(first.secondsLeft, again.secondsLeft);
        EXPECT_EQ(first.stars, again.stars);
    }
}

TEST(Bot, EveryChainItDrawsIsTakenByTheGame) {
    // Specials and every merge, a hexagon board, treasures that cannot be chained, turning gravity.
    for (const char* level : {"square-specials-9x9.json", "hexagon-specials-9x9.json", "rules-goal-treasures-6x7.json",
                              "rules-turning-7x7.json", "rules-goal-specials-6x6.json"})
        for (const char* policy : {"greedy", "planner"}) {
            SCOPED_TRACE(std::string(level) + " " + policy);
            const BotGame game(sample(level));
            PlayOptions options;
            options.maxSeconds = 120;
            const PlayResult r = game.play(21, *makePolicy(policy), options);
            EXPECT_EQ(r.refused, 0);
            EXPECT_GT(r.movesMade, 0);
        }
}

TEST(Bot, ChainsAreDrawnOnlyWhereTheGameTakesThem) {
    // Two plays that once drew chains the game refused: under the screen's top panel before the
    // board was fitted, and through a five and a six in a colour the swipe did not hold.
    const struct {
        const char* fixture;
        uint64_t seed;
    } cases[] = {{"bot-hexagon-tall-8x9.json", 10200000},
                 {"bot-five-six-8x8.json", 15000004},
                 {"bot-hexagon-under-counter-9x10.json", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        content::LevelLoad load =
            content::loadLevelFile(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "tests" / "fixtures" / c.fixture);
        ASSERT_TRUE(load.ok());
        const BotGame game(std::make_shared<const content::LevelData>(std::move(*load.level)));
        PlayOptions options;
        options.checkReach = true;
        options.maxSeconds = 300;
        const PlayResult r = game.play(c.seed, *makePolicy("planner"), options);
        EXPECT_EQ(r.refused, 0);
        // The fitted board lies wholly below the top bar and its goal counters, however tall.
        EXPECT_EQ(r.unreachable, 0);
    }
}

TEST(Bot, ALevelThatCannotBeWonIsReportedAsLost) {
    // Rocks of strength 30 do not wear down, and clearing them is the only goal.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 36; ++i) rows.push_back(i == 14 || i == 15 ? 1 : 0);
    nlohmann::json strength = nlohmann::json::array();
    for (int i = 0; i < 36; ++i) strength.push_back(i == 14 || i == 15 ? 30 : 1);
    const BotGame game(parsed({
        {"VynGameManager", {{"boardWidth", 6}, {"boardHeight", 6}, {"NumOfActiveType", 4}, {"newPieceMode", "FallByGravity"}}},
        {"pieceTypes", {{{"class", "VynNormalPiece"}, {"scorePerPiece", 10}}}},
        {"panelTypes",
         {{{"class", "VynBasicPanel"}, {"hasNoSkin", true}}, {{"class", "VynRockPanel"}, {"hasStartingPiece", false}}}},
        {"VynBoardLayout", {{"panelArray", rows}, {"pStrength", strength}}},
        {"VynWinningConditions", {{"isScoreGame", false}, {"clearRock", true}, {"isMaxMovesGame", true}, {"allowedMoves", 6}}},
    }));
    std::vector<PlayResult> plays;
    for (uint64_t seed = 1; seed <= 3; ++seed) plays.push_back(game.play(seed, *makePolicy("planner")));
    for (const PlayResult& r : plays) {
        EXPECT_FALSE(r.won);
        EXPECT_FALSE(r.stuck);
        EXPECT_EQ(r.movesMade, 6);
        EXPECT_EQ(r.movesLeft, 0);
    }
    const PlayStats s = PlayStats::of(plays);
    EXPECT_EQ(s.wins, 0);
    EXPECT_EQ(s.starShares[0], 1.0);
    EXPECT_LT(s.high, 1.0);
}

TEST(Bot, WilsonIntervalAndMedian) {
    const struct {
        int wins, plays;
        double low, high;
    } cases[] = {{0, 10, 0.0, 0.278}, {10, 10, 0.722, 1.0}, {5, 10, 0.237, 0.763}, {60, 100, 0.502, 0.691}};
    for (const auto& c : cases) {
        const auto [low, high] = wilsonInterval(c.wins, c.plays);
        EXPECT_NEAR(low, c.low, 0.002) << c.wins << "/" << c.plays;
        EXPECT_NEAR(high, c.high, 0.002) << c.wins << "/" << c.plays;
    }
    EXPECT_EQ(median({}), 0);
    EXPECT_EQ(median({3, 1, 2}), 2);
    EXPECT_EQ(median({4, 1, 3, 2}), 2.5);
}

// The check interval is where an independent run lands: drawn runs of both sizes from known rates
// (the edges, where a normal interval breaks down, included) land inside at least as often as asked.
TEST(Bot, AnIndependentRunLandsInsideTheCheckIntervalAsOftenAsItSays) {
    std::mt19937_64 rng(20261225);
    const int reported = 800, next = 400;
    for (const double p : {0.02, 0.3, 0.5, 0.85, 0.995, 1.0}) {
        std::binomial_distribution<int> first(reported, p), second(next, p);
        int inside = 0;
        const int runs = 3000;
        for (int i = 0; i < runs; ++i) {
            const auto [low, high] = checkInterval(first(rng), reported, next, 0.99);
            const double rate = static_cast<double>(second(rng)) / next;
            inside += rate >= low && rate <= high;
        }
        EXPECT_GE(static_cast<double>(inside) / runs, 0.985) << "rate " << p;
    }
    // Wider than the rate's own 95 % interval, since both runs draw; never outside 0 to 1.
    const auto check = checkInterval(400, 800, 400, 0.99);
    const auto ci = wilsonInterval(400, 800);
    EXPECT_LT(check[0], ci[0]);
    EXPECT_GT(check[1], ci[1]);
    EXPECT_NEAR(check[0] + check[1], 1.0, 0.003);
    const auto all = checkInterval(800, 800, 400, 0.99);
    EXPECT_EQ(all[1], 1.0);
    EXPECT_LT(all[0], 1.0);
}

TEST(Bot, WorkerProcessesReturnResultsInTaskOrder) {
    const std::function<int(int)> square = [](int i) { return i * i; };
    const auto one = ParallelRunner(1).run<int>(25, square);
    const auto three = ParallelRunner(3).run<int>(25, square);
    ASSERT_EQ(one.size(), 25u);
    EXPECT_EQ(one, three);
    EXPECT_EQ(three[24], 576);
}
