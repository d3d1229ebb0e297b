#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class RectTransform;
}
class UIManager;
class VynWinningConditions;

// A small cloud drifting across the in-level screen at its own height, size and speed; when it has
// crossed, it starts its successor and goes. Positions are anchored positions on the screen, x
// measured from its centre.
class Cloud : public engine::Component {
public:
    float speed = 0;
    float yRan = 0;
    float xyScaleRan = 1;
    bool positivePosition = false;  // travels from "Position Cloud 2" towards "Position Cloud 1"
    UIManager* ui = nullptr;
    VynWinningConditions* wc = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    engine::RectTransform* rectTransformPos1 = nullptr;
    engine::RectTransform* rectTransformPos2 = nullptr;

    void awake() override;
    void start() override;
    void fixedUpdate() override { MoveCloud(); }
    engine::Routine CreatCloud();
    void MoveCloud();
};
