#pragma once
#include "engine/Component.h"

namespace engine {
class Transform;
}

// Pins its object to a corner, an edge or the centre of the screen, in the camera's view, once when
// it starts.
class WyxAnchorMultiResolution : public engine::Component {
public:
    enum class ScreenAnchor {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        CenterLeft = 3,
        Center = 4,
        CenterRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    float screenY = 0, screenX = 0;  // pixels
    float orthoSize = 1;
    engine::Transform* mainCamera = nullptr;  // the camera's position object
    float pixelInsetX = 0, pixelInsetY = 0;  // from the anchored edge, in pixels
    float privInsetX = 0, privInsetY = 0;    // the same in scene units
    float pixelFactor = 1;                   // scene units per pixel
    ScreenAnchor anchor = ScreenAnchor::Center;
    float xTransform = 0, yTransform = 0;  // a further offset in scene units

    void start() override { setAnchor(); }
    void setAnchor();
};
