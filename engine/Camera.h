#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Orthographic camera looking down the z axis. Its object's z rotation rolls the view.
class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height, in world units
    Color background{0.08f, 0.09f, 0.14f, 1};

    float roll() const;
    void setRoll(float degrees);
    // Screen pixels have y down from the top-left corner.
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    float pixelsPerUnit() const;
};

}  // namespace engine
