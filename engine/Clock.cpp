#include "engine/Clock.h"

#include <algorithm>

namespace engine {

int Clock::beginFrame(double realDelta, double idleSpan) {
    realDelta = std::clamp(realDelta, 0.0, maximumDelta + std::max(0.0, idleSpan));
    ++frame_;
    unscaledDelta_ = realDelta;
    unscaledTime_ += realDelta;
    delta_ = realDelta * timeScale_;
    time_ += delta_;
    // A tiny tolerance so that 50 steps fit exactly in a second of 60 frames despite rounding.
    int steps = 0;
    for (double t = fixedTime_ + fixedDelta; t <= time_ + 1e-9; t += fixedDelta) ++steps;
    return steps;
}

}  // namespace engine
