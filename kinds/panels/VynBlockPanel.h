#pragma once
#include "board/VynSteadyPanel.h"
#include "kinds/panels/PanelKindFx.h"

// A block that holds no piece and stops the fall of the column below it; falling pieces do not
// slide around it. Chains beside it wear it down.
class VynBlockPanel : public VynSteadyPanel {
public:
    VynBlockPanel() : VynSteadyPanel({.allowsGravity = false, .isStealable = true, .isSolid = false}) {}
    bool splashDamage(VynBoardPanel& bp) override { return panelkinds::splashAsHit(*this, bp); }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return false; }
    // The block sounds like the lock, with an effect of its own.
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Locked, VynanimType::BLOCKHIT);
    }
};
