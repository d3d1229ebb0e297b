#pragma once
#include "engine/Component.h"

// On an effect template: each time the copy is shown it goes away once its particles have played
// out (the longest burst's start lifetime plus duration), back to the pool "Particles" when pooling.
class VynLifespan : public engine::Component {
public:
    void onEnable() override;
    // The seconds a copy shows: 0 without any particle burst.
    float lifetime() const;
};
