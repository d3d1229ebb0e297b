#pragma once
#include "board/VynPanelDefinition.h"

// Plain ground: takes part in everything, ignores hits, blocks nothing. Element 0 of a level's panel
// kinds, which a broken panel turns into.
class VynBasicPanel : public VynPanelDefinition {
public:
    VynBasicPanel() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool gotHit(VynBoardPanel&) override { return false; }
    bool allowsGravity(VynBoardPanel&) override { return true; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return true; }
    bool isSolid(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel&) override {}
};
