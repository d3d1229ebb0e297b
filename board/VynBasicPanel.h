#pragma once
#include "board/VynSteadyPanel.h"

// Plain ground: takes part in everything, ignores hits, blocks nothing. Element 0 of a level's panel
// kinds, which a broken panel turns into.
class VynBasicPanel : public VynSteadyPanel {
public:
    VynBasicPanel() : VynSteadyPanel({.allowsGravity = true, .isStealable = true, .isSolid = false}) {}
    bool gotHit(VynBoardPanel&) override { return false; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel&) override {}
};
