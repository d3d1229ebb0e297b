#pragma once
#include "board/VynSteadyPanel.h"

// The exit end of a portal: pieces fed through the entry of equal strength appear here and fall on;
// it never asks for pieces itself.
class VynPortalB : public VynSteadyPanel {
public:
    VynPortalB() : VynSteadyPanel({.allowsGravity = false, .isStealable = true, .isSolid = false}) {}
    bool gotHit(VynBoardPanel&) override { return false; }
    void onPanelCreate(VynBoardPanel& bp) override;
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel&) override {}
};
