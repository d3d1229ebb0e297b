// A script's inputs with no wait between them, all in one frame of the simulator on a 6 × 6 level:
// the cost per tap must not grow with the number of taps (Complexity reports the fit).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

void BM_TapsInOneFrame(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "tap 1 1\n";
    std::istringstream in(text);
    const tools::SimScript script = tools::parseSimScript(in);
    for (auto _ : state) {
        tools::Simulator sim(1);
        if (!sim.load(CHAINFALL_SOURCE_DIR "/levels/square-6x6.json").empty()) state.SkipWithError("no level");
        std::ostringstream out, err;
        benchmark::DoNotOptimize(sim.run(script, out, err));
    }
    state.SetComplexityN(state.range(0));
    state.counters["taps/s"] = benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TapsInOneFrame)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
