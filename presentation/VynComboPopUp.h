#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class TextRenderer;
}

// The combo pop-up: "Combo\nxN" grows and shrinks back; a new combo restarts it.
class VynComboPopUp : public engine::Component {
public:
    engine::Vec3 oriScale{};
    engine::Vec3 newSize{};
    engine::TextRenderer* combotxt = nullptr;

    void start() override;
    void executeCombo(int currentCombo);

private:
    engine::Routine displayCombo(int num);
};
