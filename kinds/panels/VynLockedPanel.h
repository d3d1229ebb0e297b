#pragma once
#include "board/VynPanelDefinition.h"
#include "kinds/panels/PanelKindFx.h"

// A lock that keeps its piece from falling away; the piece may still be chained and destroyed, and
// each destruction is a hit on the lock.
class VynLockedPanel : public VynPanelDefinition {
public:
    VynLockedPanel() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool allowsGravity(VynBoardPanel&) override { return true; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return false; }
    bool isFillable(VynBoardPanel&) override { return true; }
    bool isSolid(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Locked, VynanimType::LOCKHIT);
    }
};
