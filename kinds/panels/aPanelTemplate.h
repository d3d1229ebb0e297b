#pragma once
#include "board/VynBoardPanel.h"
#include "board/VynSteadyPanel.h"

// A starting point for new kinds: plain ground, except that a direct hit costs it two durability
// (and sounds twice). Its gravity answers never change; a kind whose answers depend on the panel,
// or that acts when asked, derives from VynPanelDefinition and answers them itself.
class aPanelTemplate : public VynSteadyPanel {
public:
    aPanelTemplate() : VynSteadyPanel({.allowsGravity = true, .isStealable = true, .isSolid = false}) {}
    bool gotHit(VynBoardPanel& bp) override {
        VynPanelDefinition::gotHit(bp);
        playAudioVisuals(bp);
        bp.durability -= 1;
        return true;
    }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel&) override {}
};
