#pragma once
#include "board/VynPanelDefinition.h"

// A hole in the board: it holds nothing of its own, takes no hit, and lets falling pieces pass
// through whenever a cell beyond it still needs one.
class VynEmptyPanel : public VynPanelDefinition {
public:
    bool gotHit(VynBoardPanel&) override { return false; }
    bool allowsGravity(VynBoardPanel& bp) override;
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return false; }
    bool isSolid(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel&) override {}
};
