/*
 * Turns requested time into fixed-length engine frames and scripted gestures into input events.
 * World points go through toScreen() first, and each pointer call queues its event and then
 * delivers it, without running a frame. The pointer calls share last_, so release() relies on an
 * earlier call having set it.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"

namespace engine {

void HeadlessBackend::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.frame(frameTime);
}

void HeadlessBackend::advance(double seconds) {
    if (seconds <= 0) return;
    // Stopped game time would never reach the target below, so frames are counted instead.
    if (engine_.clock().timeScale() <= 0) {
        // The small slack keeps a rounding error from adding a frame: 0.1 s gives 6 frames, even
        // if the quotient lands just above 6.
        step(static_cast<int>(std::ceil(seconds / frameTime - 1e-9)));
        return;
    }
    const double target = engine_.clock().time() + seconds - 1e-9;
    while (engine_.clock().time() < target) step();
}

Vec2 HeadlessBackend::toScreen(Vec3 world) const {
    if (Camera* camera = engine_.mainCamera()) return camera->worldToScreen(world);
    return {world.x, world.y};
}

void HeadlessBackend::press(Vec3 world) {
    last_ = toScreen(world);
    engine_.input().pointerDown(last_);
    engine_.input().deliverPointerEvents(engine_);
}

void HeadlessBackend::slide(Vec3 world) {
    last_ = toScreen(world);
    engine_.input().pointerMove(last_);
    engine_.input().deliverPointerEvents(engine_);
}

void HeadlessBackend::release() {
    // Lifts where the latest press, slide or touch left the pointer.
    engine_.input().pointerUp(last_);
    engine_.input().deliverPointerEvents(engine_);
}

void HeadlessBackend::tapScreen(Vec2 screen) {
    touch(Input::PointerKind::Down, screen);
    touch(Input::PointerKind::Up, screen);
}

void HeadlessBackend::touch(Input::PointerKind kind, Vec2 screen) {
    last_ = screen;
    Input& input = engine_.input();
    if (kind == Input::PointerKind::Down) input.pointerDown(screen);
    if (kind == Input::PointerKind::Move) input.pointerMove(screen);
    if (kind == Input::PointerKind::Up) input.pointerUp(screen);
    input.deliverPointerEvents(engine_);
}

void HeadlessBackend::keyDown(Key key) { engine_.input().keyDown(key); }

}  // namespace engine
