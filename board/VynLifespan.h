#pragma once
#include "engine/Component.h"

// On an effect template: each time the copy is shown it goes away after `lifetime` seconds, back to
// the pool "Particles" when pooling.
class VynLifespan : public engine::Component {
public:
    float lifetime = 1;
    void onEnable() override;
};
