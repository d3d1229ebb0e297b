#pragma once
#include "board/VynSteadyPanel.h"
#include "kinds/panels/PanelKindFx.h"

// Ice that holds its piece: the piece can be neither chained, destroyed nor moved until the ice
// breaks, and falling pieces slide around the cell. Chains beside it wear it down.
class VynFrostPanel : public VynSteadyPanel {
public:
    VynFrostPanel() : VynSteadyPanel({.allowsGravity = false, .isStealable = false, .isSolid = true}) {}
    bool splashDamage(VynBoardPanel& bp) override { return panelkinds::splashAsHit(*this, bp); }
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return false; }
    bool isFillable(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Ice, VynanimType::ICEHIT);
    }
};
