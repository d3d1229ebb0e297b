#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"

namespace engine {

// Plays named states in game time. A state lasts `length` seconds (0: holds until another is
// played); its `onFrame` callback drives the object with the state's normalized time (at once when
// played, then every frame), and `next` names the state to go on to when it ends. A state without
// `next` stays at its end.
class Animator : public Component {
public:
    struct State {
        double length = 0;
        std::function<void(GameObject&, float)> onFrame;
        std::string next;
    };
    std::map<std::string, State> states;

    // Plays a state from its start; an unknown name is logged and ignored.
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float normalizedTime() const;
    bool isPlaying(const std::string& state) const { return current_ == state; }
    void update() override;

private:
    void apply();
    void apply(const State& s);
    float normalizedTime(const State& s) const;
    bool stillMoving() const;  // the current state has time left
    std::string current_;
    double elapsed_ = 0;
    uint64_t plays_ = 0;  // tells update that a callback played another state
};

}  // namespace engine
