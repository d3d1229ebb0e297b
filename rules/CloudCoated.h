#pragma once
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Animator;
}

// A cloud that covers one corner of the board, on the in-level screen: it slides in over its corner
// and back out, with the animation states named after its object.
class CloudCoated : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    bool goInside = false;  // the cover is in

    struct States {
        std::string_view in, out;
    };
    // The move-in and move-out states of the cover named `objectName`; empty names for any other.
    static States statesFor(std::string_view objectName);

    void awake() override;
    void GoInsideAnim();
    void GoOutAnim();
};
