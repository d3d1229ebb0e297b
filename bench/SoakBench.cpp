// Memory over many levels in one process: the game's scenes, level after level of the campaign,
// each played by the greedy bot to its end menu (or for a minute of game time), then the next one
// loaded, as a player going on would. Reported: the resident memory after the first level, at the
// end and the difference (MiB), and the peak of the process.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "content/GameScenes.h"
#include "engine/DataFolder.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/Policy.h"

namespace {

double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LevelsInOneProcess(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    double first = 0, last = 0;
    size_t logged = 0, heard = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine::HeadlessBackend backend(engine);
        engine.random().setSeed(1);
        content::GameSceneSettings scenes;
        scenes.levelsFolder = engine::shippedFolder("levels");
        scenes.levelScene = content::playAtOnce;
        content::registerGameScenes(engine.scenes(), std::move(scenes));
        auto policy = tools::bot::makePolicy("greedy");
        std::mt19937_64 choices(1);
        tools::bot::PlayOptions options;
        options.maxSeconds = 60;
        for (int level = 1; level <= levels; ++level) {
            engine.scenes().load(level);
            backend.step(2);  // the load takes effect and the scene starts
            tools::bot::playRunningLevel(engine, backend, *policy, options, choices);
            if (level == 1) first = residentMiB();
        }
        last = residentMiB();
        logged = engine.log().entries().size();
        heard = engine.audio().played().size();
    }
    state.counters["first_level_MiB"] = first;
    state.counters["last_level_MiB"] = last;
    state.counters["growth_MiB"] = last - first;
    state.counters["peak_MiB"] = peakMiB();
    // What the engine keeps of what happened, for tests and tools to read back.
    state.counters["log_lines_kept"] = static_cast<double>(logged);
    state.counters["sounds_kept"] = static_cast<double>(heard);
}
BENCHMARK(BM_LevelsInOneProcess)->Arg(1000)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
