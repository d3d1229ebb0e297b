#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/Math.h"
#include "tools/sim/SimScript.h"

namespace engine {
class Engine;
}

namespace tools {

// Plays a script, a recording most of all, in a running game between its frames: at real speed in
// the window, frame for frame as the simulator plays it.
class ScriptPlayer {
public:
    ScriptPlayer(engine::Engine& engine, SimScript script) : engine_(engine), script_(std::move(script)) {}

    // Runs the lines that are due; called between frames. False once the script has ended, or
    // stopped at a line it cannot carry out (logged).
    bool step();

private:
    std::optional<std::string> execute(const SimCommand& cmd);
    void pointer(engine::Input::PointerKind kind, engine::Vec2 screen);
    engine::Vec2 onScreen(engine::Vec3 world) const;

    engine::Engine& engine_;
    SimScript script_;
    size_t next_ = 0;
    int64_t framesLeft_ = 0;
    engine::Vec2 last_{};
    bool ended_ = false;
};

}  // namespace tools
