#pragma once
#include "board/VynBoardPanel.h"
#include "board/VynPanelDefinition.h"

// A starting point for new kinds: plain ground, except that a direct hit costs it two durability
// (and sounds twice).
class aPanelTemplate : public VynPanelDefinition {
public:
    aPanelTemplate() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool gotHit(VynBoardPanel& bp) override {
        VynPanelDefinition::gotHit(bp);
        playAudioVisuals(bp);
        bp.durability -= 1;
        return true;
    }
    bool allowsGravity(VynBoardPanel&) override { return true; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return true; }
    bool isSolid(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel&) override {}
};
