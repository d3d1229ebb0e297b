#pragma once
#include "board/VynSteadyPanel.h"
#include "kinds/panels/PanelKindFx.h"

// A lock that keeps its piece from falling away; the piece may still be chained and destroyed, and
// each destruction is a hit on the lock.
class VynLockedPanel : public VynSteadyPanel {
public:
    VynLockedPanel() : VynSteadyPanel({.allowsGravity = true, .isStealable = false, .isSolid = false}) {}
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Locked, VynanimType::LOCKHIT);
    }
};
