#include "engine/Collider.h"

#include "engine/GameObject.h"

namespace engine {

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    ++placementWrites;
}

void BoxCollider::setOffset(Vec2 offset) {
    offset_ = offset;
    ++placementWrites;
}

bool BoxCollider::contains(Vec3 worldPoint) const { return contains(worldPoint, transform().placement()); }

namespace {
// A point whose offset along an axis, still scaled, lies beyond twice the box's reach from the
// centre is outside however the division rounds; a box of no reach or no scale is always measured.
bool farOutside(float offsetScaled, float boxOffset, float half, float scale) {
    const float reach = std::abs(boxOffset) + half;
    return scale != 0 && reach > 1e-20f && std::abs(offsetScaled) > 2 * reach * std::abs(scale);
}
}  // namespace

bool BoxCollider::contains(Vec3 worldPoint, const WorldPlacement& place) const {
    const Vec2 r = place.unturned(worldPoint.xy());
    const Vec3 s = place.scale;
    const float halfX = size_.x * 0.5f, halfY = size_.y * 0.5f;
    // Most boxes are far from the point: they are told apart without dividing.
    if (farOutside(r.x, offset_.x, halfX, s.x) || farOutside(r.y, offset_.y, halfY, s.y)) return false;
    const float x = s.x != 0 ? r.x / s.x : 0, y = s.y != 0 ? r.y / s.y : 0;
    return std::abs(x - offset_.x) <= halfX && std::abs(y - offset_.y) <= halfY;
}

}  // namespace engine
