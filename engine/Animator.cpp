#include "engine/Animator.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
// Bounds the states passed through in one frame when lengths are tiny and the frame is long.
constexpr int maxHopsPerFrame = 64;
}  // namespace

void Animator::play(const std::string& state) {
    if (!states.count(state)) {
        engine().log().warning("Animator: no state '" + state + "' on " + gameObject().name());
        return;
    }
    current_ = state;
    elapsed_ = 0;
    ++plays_;
    apply();
}

float Animator::normalizedTime() const {
    const auto it = states.find(current_);
    if (it == states.end() || it->second.length <= 0) return 0;
    return static_cast<float>(std::min(1.0, elapsed_ / it->second.length));
}

void Animator::apply() {
    const auto it = states.find(current_);
    if (it != states.end() && it->second.onFrame) it->second.onFrame(gameObject(), normalizedTime());
}

void Animator::update() {
    if (!states.count(current_)) return;
    const double before = elapsed_;
    elapsed_ += engine().clock().deltaTime();
    for (int hop = 0; hop < maxHopsPerFrame; ++hop) {
        const auto it = states.find(current_);
        if (it == states.end()) return;  // a callback removed it
        const State& s = it->second;
        if (s.length <= 0 || s.next.empty() || elapsed_ < s.length) break;
        if (!states.count(s.next)) {
            // play() logs the unknown name; only once, when the state first reaches its end.
            if (hop > 0 || before < s.length) play(s.next);
            break;
        }
        const std::string next = s.next;
        const double rest = elapsed_ - s.length;
        const uint64_t plays = plays_;
        apply();  // the state's last pose, for the next state may not drive the same things
        if (plays_ != plays) return;
        current_ = next;
        elapsed_ = rest;
    }
    apply();
    // A timed state moves its object on every frame until it ends.
    if (const auto it = states.find(current_); it != states.end() && it->second.length > elapsed_)
        engine().requestFrames();
}

}  // namespace engine
