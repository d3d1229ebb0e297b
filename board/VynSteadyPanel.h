#pragma once
#include "board/VynPanelDefinition.h"

// A panel kind whose gravity answers never change: they are given once, when it is made.
class VynSteadyPanel : public VynPanelDefinition {
public:
    bool allowsGravity(VynBoardPanel&) final { return steadyGravity()->allowsGravity; }
    bool isStealable(VynBoardPanel&) final { return steadyGravity()->isStealable; }
    bool isSolid(VynBoardPanel&) final { return steadyGravity()->isSolid; }

protected:
    explicit VynSteadyPanel(GravityAnswers answers) : VynPanelDefinition(answers) {}
};
