// Whole bot plays of a typical level: a 7 × 7 square board of four colours with shaded ground to
// clear in 25 moves, every special kind. Each play builds its scene on a fresh engine, draws chains
// until the level ends and, on a win, runs the finale; `plays/s` is per core. The second argument
// stops at the win (what the tuner does) instead of playing the finale; the third sets a goal out of
// reach, so that every play makes all 25 moves. BM_CampaignPlay plays campaign levels as the tuner
// does (to the win): level 50, of the first world's median cost; level 1222, of the campaign's
// dearest plays (a 9 × 10 board locked three deep at its edges, two treasures to bring down, 39
// moves); and level 1460, measured since before the campaign was retuned. `scripts/slowest-level`
// counts them: the dearest five, 1212, 1222, 1235, 1292 and 0350, lie within 5 % of one another
// (their order changes with the rules' costs), 1460 some 40 % below them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "content/LevelFile.h"
#include "engine/DataFolder.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/Policy.h"

namespace {

std::shared_ptr<const content::LevelData> typicalLevel(bool allMoves) {
    nlohmann::json panels = nlohmann::json::array();
    for (int i = 0; i < 49; ++i) panels.push_back((i / 7 + i % 7) % 3 == 0 ? 1 : 0);
    const nlohmann::json level = {
        {"VynGameManager", {{"boardWidth", 7}, {"boardHeight", 7}, {"NumOfActiveType", 4}, {"newPieceMode", "FallByGravity"}}},
        {"pieceTypes",
         {{{"class", "VynNormalPiece"}, {"scorePerPiece", 60}},
          {{"class", "VynHorizontalPiece"}, {"scorePerPiece", 60}},
          {{"class", "VynVerticalPiece"}, {"scorePerPiece", 60}},
          {{"class", "VynBombPiece"}, {"scorePerPiece", 60}},
          {{"class", "VynSpecialFive"}, {"isSpecial", true}, {"scorePerPiece", 60}},
          {{"class", "VynSpecialSix"}, {"isSpecial", true}, {"scorePerPiece", 60}}}},
        {"panelTypes", {{{"class", "VynBasicPanel"}, {"hasNoSkin", true}}, {{"class", "VynShadedPanel"}, {"defaultStrength", 2}}}},
        {"VynBoardLayout", {{"panelArray", panels}}},
        {"VynWinningConditions", {{"isScoreGame", allMoves}, {"scoreToReach", 1000000000}, {"clearShaded", true},
                                  {"isMaxMovesGame", true}, {"allowedMoves", 25}}},
    };
    content::LevelLoad load = content::parseLevel(level.dump(), "bench");
    return load.ok() ? std::make_shared<const content::LevelData>(std::move(*load.level)) : nullptr;
}

void BM_BotPlay(benchmark::State& state) {
    const tools::bot::BotGame game(typicalLevel(state.range(2) == 1));
    auto policy = tools::bot::makePolicy(state.range(0) == 0 ? "greedy" : "planner");
    tools::bot::PlayOptions options;
    options.stopAtWin = state.range(1) == 1;
    uint64_t seed = 1;
    int64_t moves = 0, wins = 0;
    for (auto _ : state) {
        const tools::bot::PlayResult r = game.play(seed++, *policy, options);
        moves += r.movesMade;
        wins += r.won;
    }
    state.counters["plays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves/play"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
    state.counters["win_rate"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
}

void BM_CampaignPlay(benchmark::State& state) {
    const int number = static_cast<int>(state.range(1));
    char file[16];
    std::snprintf(file, sizeof file, "%04d.json", number);
    content::LevelLoad load = content::loadLevelFile(engine::shippedFolder("levels") / "campaign" / file);
    if (!load.ok()) {
        state.SkipWithError("the campaign level does not load");
        return;
    }
    const tools::bot::BotGame game(std::make_shared<const content::LevelData>(std::move(*load.level)));
    auto policy = tools::bot::makePolicy(state.range(0) == 0 ? "greedy" : "planner");
    tools::bot::PlayOptions options;
    options.stopAtWin = true;
    uint64_t seed = 1;
    int64_t wins = 0;
    for (auto _ : state) wins += game.play(seed++, *policy, options).won;
    state.counters["plays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["win_rate"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_CampaignPlay)
    ->ArgNames({"planner", "level"})
    ->Args({0, 50})
    ->Args({1, 50})
    ->Args({0, 1222})
    ->Args({1, 1222})
    ->Args({0, 1460})
    ->Args({1, 1460})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BotPlay)
    ->ArgNames({"planner", "stopAtWin", "allMoves"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond);
