#pragma once
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

// Drives an engine without a window: frames of 1/60 s of real time, as fast as the CPU allows, and
// a pointer that code presses, slides and releases on world points or objects. Pointer events are
// routed at once, so a whole swipe can happen with no time passing.
class HeadlessBackend {
public:
    static constexpr double frameTime = 1.0 / 60.0;

    explicit HeadlessBackend(Engine& engine) : engine_(engine) {}

    void step(int frames = 1);
    // Runs frames until `seconds` of game time have passed (of real time when time stands still).
    void advance(double seconds);

    void press(Vec3 world);
    void slide(Vec3 world);
    void release();
    void press(GameObject& object) { press(object.transform().position()); }
    void slide(GameObject& object) { slide(object.transform().position()); }
    void tap(Vec3 world) {
        press(world);
        release();
    }
    // A press and release at a screen point, in pixels (y down): a tap on the user interface.
    void tapScreen(Vec2 screen);
    // One pointer event at a screen point, delivered at once.
    void touch(Input::PointerKind kind, Vec2 screen);
    void keyDown(Key key);

    const std::deque<Audio::Played>& sounds() const { return engine_.audio().played(); }

private:
    Vec2 toScreen(Vec3 world) const;
    Engine& engine_;
    Vec2 last_{};
};

}  // namespace engine
