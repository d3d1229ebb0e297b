// What the player's device pays for the look of the game: a frame of a busy 12 × 12 board (game
// logic plus drawing with the software renderer, with the spread of frame times), a second of the
// same board at rest as the window runs it (sleeping until the game has something to do, painting
// only a changed picture), the start-up until the first frame is drawn, and the peak memory of the
// process (reported as the counter maxRSS_MB on every benchmark).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"
#include "content/GameScenes.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/Renderer.h"
#include "kinds/effects/VynDefaultAnimations.h"

namespace {

// Twelve by twelve, six colours, with ground to wear away and frost scattered over it.
constexpr const char* busyLevel = R"({
  "VynGameManager": { "boardWidth": 12, "boardHeight": 12, "NumOfActiveType": 6, "newPieceMode": "FallByGravity",
                      "usingSpawnery": true },
  "pieceTypes": [ { "class": "VynNormalPiece", "scorePerPiece": 10 } ],
  "panelTypes": [ { "class": "VynBasicPanel", "hasNoSkin": true },
                  { "class": "VynShadedPanel", "defaultStrength": 3 },
                  { "class": "VynFrostPanel", "isInFront": true, "defaultStrength": 2 } ],
  "VynBoardLayout": { "randomOnStart": true,
                      "randomPanelLimit": [ { "name": "plain", "randomLimit": 0 }, { "name": "shaded", "randomLimit": 40 },
                                            { "name": "frost", "randomLimit": 12 } ] }
})";

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["maxRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The spread of frame times: percentiles, the longest, and how many took over 50 ms.
void reportFrameTimes(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["over50ms"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 50; }));
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A level scene drawn by a software renderer of its own, kept from frame to frame as a window's is.
struct Screen {
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Renderer> renderer;

    Screen(int width, int height) {
        engine.setScreenSize(width, height);
        auto loaded = content::parseLevel(busyLevel, "busy.json");
        content::registerLevelScene(engine.scenes(), "Busy", 1, std::make_shared<const content::LevelData>(*loaded.level), content::playAtOnce);
        engine.scenes().load(1);
        backend.step(2);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::Renderer>(sdl);
    }
    ~Screen() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    bool draw() { return renderer->draw(engine); }
};

// Keeps the board busy: a chain whenever the board offers one, and now and then a power's effect.
void playOneFrame(Screen& s, int frame) {
    VynGameManager* gm = VynUtils::gm;
    if (gm && frame % 20 == 0 && !VynSwipeManager::isSwiping) {
        const std::vector<VynBoard*> chain = gm->findSuggestionMove();
        if (!chain.empty() && chain.front()->piece() && chain.front()->piece()->thisPiece) {
            s.backend.press(chain.back()->piece()->thisPiece->transform().position());
            for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
                if ((*it)->piece() && (*it)->piece()->thisPiece) s.backend.slide((*it)->piece()->thisPiece->transform().position());
            s.backend.release();
        }
    }
    if (gm && gm->animScript && frame % 45 == 0) {
        const VynanimType powers[] = {VynanimType::BOMB, VynanimType::ARROWVH, VynanimType::Special5, VynanimType::ICEHIT};
        gm->animScript->doAnim(powers[(frame / 45) % 4], (frame / 7) % gm->boardWidth, (frame / 11) % gm->boardHeight);
    }
    s.backend.step();
    s.draw();
}

// First, while nothing is cached yet: a fresh engine, the art, the level, its sound and music, and
// the first frame drawn.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Screen s(540, 960);
        s.draw();
        benchmark::DoNotOptimize(s.surface->pixels);
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameOfABusyBoard(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int frame = 0;
    for (int i = 0; i < 120; ++i) playOneFrame(s, frame++);  // past the first paint of every picture
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        playOneFrame(s, frame++);
        ms.push_back(millisecondsSince(start));
    }
    reportFrameTimes(state, ms);
    reportPeakMemory(state);
}
BENCHMARK(BM_FrameOfABusyBoard)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// One second of game time on the board at rest (settled, before its hint shows), run as the window
// runs it: after each frame the loop sleeps for as long as the game has nothing to do (a third of a
// second at most, or one display frame), and a frame paints only a changed picture. The time is
// the CPU that second costs; `frames` and `painted` count what it ran and drew.
void BM_SecondOfAStillBoard(benchmark::State& state) {
    Screen s(540, 960);
    s.draw();
    for (int i = 0; i < 60; ++i) {  // the board settles
        s.backend.step();
        s.draw();
    }
    int frames = 0, painted = 0;
    for (auto _ : state) {
        for (double t = 0; t < 1;) {
            const double step = std::clamp(s.engine.idleSeconds(), 1.0 / 60, 0.3);
            s.engine.frame(step);
            painted += s.draw();
            ++frames;
            t += step;
        }
    }
    const auto seconds = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / seconds;
    state.counters["painted"] = painted / seconds;
    reportPeakMemory(state);
}
BENCHMARK(BM_SecondOfAStillBoard)->Iterations(3)->Unit(benchmark::kMillisecond);

// The frame in which the next campaign level's scene is made and first drawn, level after level
// from level 91 on, across the first world's end into the second: the longest a player waits
// between two levels.
void BM_FrameThatOpensTheNextLevel(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    engine.setScreenSize(540, 960);
    content::GameSceneSettings scenes;
    scenes.levelsFolder = engine::shippedFolder("levels");
    content::registerGameScenes(engine.scenes(), std::move(scenes));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        engine::Renderer renderer(sdl);
        int level = 90;
        engine.scenes().load(level);
        backend.step(2);
        renderer.draw(engine);
        std::vector<double> ms;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            engine.scenes().load(++level);
            backend.step();
            renderer.draw(engine);
            ms.push_back(millisecondsSince(start));
        }
        reportFrameTimes(state, ms);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    reportPeakMemory(state);
}
BENCHMARK(BM_FrameThatOpensTheNextLevel)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
