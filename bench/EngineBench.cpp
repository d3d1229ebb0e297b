// Cost of the engine's frame with many live routines and tweens: the per-frame overhead a busy
// board pays before any game logic runs.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    engine::Routine run() {
        for (;;) {
            ++ticks;
            co_await engine::waitSeconds(0.05 * (1 + ticks % 4));
        }
    }
};

void BM_FrameWithRoutinesAndTweens(benchmark::State& state) {
    engine::Engine eng;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto* obj = eng.activeScene().createObject("piece");
        auto* t = obj->addComponent<Ticker>();
        t->startRoutine(t->run());
        const auto id = eng.tweens().scale(*obj, {1.25f, 1.25f, 1}, 0.5);
        eng.tweens().setLoop(id, engine::LoopMode::PingPong);
    }
    for (auto _ : state) eng.frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameWithRoutinesAndTweens)->Arg(144)->Arg(400);

}  // namespace
