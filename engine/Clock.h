#pragma once
#include <cstdint>

namespace engine {

// Virtual time. Game time advances by the frame's real time multiplied by the time scale; fixed
// steps are taken from it at `fixedDelta` intervals.
class Clock {
public:
    static constexpr double fixedDelta = 1.0 / 50.0;
    static constexpr double maximumDelta = 1.0 / 3.0;  // a long stall is not replayed in full

    double time() const { return time_; }
    double deltaTime() const { return delta_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double fixedTime() const { return fixedTime_; }
    uint64_t frameCount() const { return frame_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Starts a frame of `realDelta` seconds; returns how many fixed steps fall due in it. Of that
    // time, `idleSpan` seconds were a wait the game said it could sleep through (nothing fell due):
    // that part is kept in full, only a stall beyond it is cut to `maximumDelta`.
    int beginFrame(double realDelta, double idleSpan = 0);
    void takeFixedStep() { fixedTime_ += fixedDelta; }

private:
    double time_ = 0, delta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0, fixedTime_ = 0;
    uint64_t frame_ = 0;
    float timeScale_ = 1;
};

}  // namespace engine
