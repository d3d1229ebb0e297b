// The move search on full 12 × 12 boards of nine colours, with a move and with none (every start cell
// is tried), and the settle of a full board after a chain of ten: its CPU time and, as the counter
// `game_s`, the game time it takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace {

// A level on its own engine, through the same loader and scene builder as the game.
struct Level {
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};
    VynGameManager* gm = nullptr;

    Level(bool hexagon, bool falling, uint64_t seed) {
        engine.random().setSeed(seed);
        const std::string text = std::string(R"({"VynGameManager": {"boardWidth": 12, "boardHeight": 12, "NumOfActiveType": 9,)") +
                                 R"("boardType": ")" + (hexagon ? "Hexagon" : "Square") + R"(", "newPieceMode": ")" +
                                 (falling ? "FallByGravity" : "Appear") + R"("}})";
        const content::LevelLoad load = content::parseLevel(text, "bench");
        if (!load.ok()) return;
        content::loadLevelScene(engine.activeScene(), *load.level, content::playAtOnce);
        gm = VynUtils::gm;
    }
    // Runs the scene's start (visuals, then play starts).
    void start() { backend.step(); }
    // Frames until a chain drawn is validated and the board rests and has been examined; the game
    // time it took.
    double settle() {
        const double from = engine.clock().time();
        for (int frames = 0; frames < 60 * 120; ++frames) {
            backend.step();
            if (VynSwipeManager::isSwiping || !gm->checkedPossibleMove) continue;
            bool moving = false;
            gm->forEachCell([&](const VynBoard& c) { moving = moving || c.isBeingDelayed || c.isFalling; });
            if (!moving) break;
        }
        return engine.clock().time() - from;
    }
};

// Colour by position: pairs side by side, and nothing else of the pair's colour within one step on
// either board type, so no chain of three exists anywhere.
int pairsOnlyColour(int x, int y) { return (x / 2) % 3 + 3 * (y % 3); }

void BM_FindSuggestionMove(benchmark::State& state) {
    const bool hexagon = state.range(0) == 1, withMove = state.range(1) == 1;
    Level level(hexagon, false, 7);
    if (!level.gm) {
        state.SkipWithError("the level did not load");
        return;
    }
    level.gm->forEachCell([&](VynBoard& c) {
        if (!withMove) c.piece()->slotNum = pairsOnlyColour(c.x(), c.y());
    });
    // One chain of three in the bottom row, whatever the random colours around it.
    if (withMove)
        for (int x = 4; x < 7; ++x) level.gm->iBoard(x, 0)->piece()->slotNum = 0;
    level.start();
    size_t found = 0;
    for (auto _ : state) {
        auto chain = level.gm->findSuggestionMove();
        found += chain.empty() ? 0 : 1;
        benchmark::DoNotOptimize(chain);
    }
    if (withMove != (static_cast<benchmark::IterationCount>(found) == state.iterations())) state.SkipWithError("the board is not the one meant");
}
BENCHMARK(BM_FindSuggestionMove)
    ->ArgNames({"hexagon", "move"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_SettleAfterChainOfTen(benchmark::State& state) {
    const bool hexagon = state.range(0) == 1, falling = state.range(1) == 1;
    double gameTime = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>(hexagon, falling, seed++);
        if (!level->gm) {
            state.SkipWithError("the level did not load");
            return;
        }
        // Ten of one colour along the bottom row: a chain on both board types.
        for (int x = 0; x < 10; ++x) level->gm->iBoard(x, 0)->piece()->slotNum = 0;
        level->start();
        level->settle();
        VynSwipeManager::swipeStart(level->gm->iBoard(0, 0));
        for (int x = 1; x < 10; ++x) VynSwipeManager::swipeCall(level->gm->iBoard(x, 0));
        state.ResumeTiming();
        gameTime += level->settle();
        state.PauseTiming();
        if (level->gm->moves != 1) {
            state.SkipWithError("the chain was not accepted");
            break;
        }
        level.reset();
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(gameTime, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SettleAfterChainOfTen)
    ->ArgNames({"hexagon", "falling"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
