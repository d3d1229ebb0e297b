#pragma once
#include "board/VynBoardPanel.h"
#include "board/VynSteadyPanel.h"
#include "kinds/panels/PanelKindFx.h"

// A rock that holds no piece; falling pieces slide around it. Chains beside it wear it down, except
// a rock of durability 10 or more, which only direct hits wear down.
class VynRockPanel : public VynSteadyPanel {
public:
    VynRockPanel() : VynSteadyPanel({.allowsGravity = false, .isStealable = false, .isSolid = true}) {}
    bool splashDamage(VynBoardPanel& bp) override {
        if (bp.durability <= 9) panelkinds::splashAsHit(*this, bp);
        return true;
    }
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return false; }
    bool isFillable(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Rock, VynanimType::ROCKHIT);
    }
};
