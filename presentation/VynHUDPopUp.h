#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class TextRenderer;
}

// A cell's score pop-up: shows "+gain" for 0.4 s, sized so that six digits span one cell.
class VynHUDPopUp : public engine::Component {
public:
    engine::TextRenderer* myLabel = nullptr;
    engine::Vec3 showSize{};
    engine::Vec3 hideSize{};

    void awake() override;
    void display(int score);

private:
    engine::Routine showMe();
};
