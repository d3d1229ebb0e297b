#include "engine/Collider.h"

#include "engine/GameObject.h"

namespace engine {

bool BoxCollider::contains(Vec3 worldPoint) const { return contains(worldPoint, transform().placement()); }

bool BoxCollider::contains(Vec3 worldPoint, const WorldPlacement& place) const {
    const Vec3 local = place.inverseTransformPoint({worldPoint.x, worldPoint.y, place.position.z});
    return std::abs(local.x - offset.x) <= size.x * 0.5f && std::abs(local.y - offset.y) <= size.y * 0.5f;
}

}  // namespace engine
