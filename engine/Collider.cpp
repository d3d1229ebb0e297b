#include "engine/Collider.h"

#include "engine/GameObject.h"

namespace engine {

bool BoxCollider::contains(Vec3 worldPoint) const {
    const Vec3 local = transform().inverseTransformPoint({worldPoint.x, worldPoint.y, transform().position().z});
    return std::abs(local.x - offset.x) <= size.x * 0.5f && std::abs(local.y - offset.y) <= size.y * 0.5f;
}

}  // namespace engine
