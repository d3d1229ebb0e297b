#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

// Stretches a background picture over the whole view of the camera, once the camera is fitted.
class BgAutoSize : public engine::Component {
public:
    void start() override { startRoutine("Resize", Resize()); }
    engine::Routine Resize();
};
