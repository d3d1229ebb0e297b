/*
 * Converts between screen pixels and world units around the camera's position, with one scale for
 * both directions.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

float Camera::roll() const { return transform().localEuler().z; }
void Camera::setRoll(float degrees) { transform().setLocalRotationZ(degrees); }

float Camera::pixelsPerUnit() const {
    // A height of 1080 and a size of 5 give 108; a size of 0 or less falls back to 1.
    return orthographicSize > 0 ? engine().screenHeight() / (2.0f * orthographicSize) : 1.0f;
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    const float ppu = pixelsPerUnit();
    const Vec2 view{(screen.x - engine().screenWidth() * 0.5f) / ppu, (engine().screenHeight() * 0.5f - screen.y) / ppu};
    const Vec2 w = rotated(view, transform().rotationZ());
    const Vec3 p = transform().position();
    return {p.x + w.x, p.y + w.y, 0};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    const float ppu = pixelsPerUnit();
    const Vec3 p = transform().position();
    // Undoes screenToWorld in reverse order: the position is taken off first, then the roll.
    const Vec2 view = rotated({world.x - p.x, world.y - p.y}, -transform().rotationZ());
    return {engine().screenWidth() * 0.5f + view.x * ppu, engine().screenHeight() * 0.5f - view.y * ppu};
}

}  // namespace engine
