#pragma once
#include "board/VynPanelDefinition.h"

// The exit end of a portal: pieces fed through the entry of equal strength appear here and fall on;
// it never asks for pieces itself.
class VynPortalB : public VynPanelDefinition {
public:
    VynPortalB() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool gotHit(VynBoardPanel&) override { return false; }
    void onPanelCreate(VynBoardPanel& bp) override;
    bool allowsGravity(VynBoardPanel&) override { return false; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return false; }
    bool isSolid(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel&) override {}
};
