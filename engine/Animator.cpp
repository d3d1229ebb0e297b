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
    return it == states.end() ? 0 : normalizedTime(it->second);
}

float Animator::normalizedTime(const State& s) const {
    if (s.length <= 0) return 0;
    return static_cast<float>(std::min(1.0, elapsed_ / s.length));
}

void Animator::apply() {
    if (const auto it = states.find(current_); it != states.end()) apply(it->second);
}

void Animator::apply(const State& s) {
    if (s.onFrame) s.onFrame(gameObject(), normalizedTime(s));
}

void Animator::update() {
    // Runs every frame: the current state is looked up once, and again only after a callback.
    auto it = states.find(current_);
    if (it == states.end()) return;
    const double before = elapsed_;
    elapsed_ += engine().clock().deltaTime();
    for (int hop = 0; hop < maxHopsPerFrame; ++hop) {
        if (hop > 0) it = states.find(current_);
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
        it = states.end();  // looked up again at the next hop
    }
    // A timed state moves its object on every frame until it ends. Known before the pose is applied,
    // unless its callback plays another state or adds or removes one.
    bool moving = false;
    if (it == states.end()) {
        apply();
        moving = stillMoving();
    } else {
        const uint64_t plays = plays_;
        const size_t count = states.size();
        moving = it->second.length > elapsed_;
        apply(it->second);
        if (plays_ != plays || states.size() != count) moving = stillMoving();
    }
    if (moving) engine().requestFrames();
}

bool Animator::stillMoving() const {
    const auto now = states.find(current_);
    return now != states.end() && now->second.length > elapsed_;
}

}  // namespace engine
