#pragma once
#include "engine/Component.h"

// Stretches a background picture over the whole view of the camera: when it wakes, after the level
// rules have fitted the camera, and again whenever the camera or the screen changes.
class BgAutoSize : public engine::Component {
public:
    void awake() override { Resize(); }
    void update() override;
    void Resize();

private:
    float fittedSize_ = 0;
    int fittedWidth_ = 0, fittedHeight_ = 0;
};
