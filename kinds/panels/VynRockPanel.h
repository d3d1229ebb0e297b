#pragma once
#include "board/VynBoardPanel.h"
#include "board/VynPanelDefinition.h"
#include "kinds/panels/PanelKindFx.h"

// A rock that holds no piece; falling pieces slide around it. Chains beside it wear it down, except
// a rock of durability 10 or more, which only direct hits wear down.
class VynRockPanel : public VynPanelDefinition {
public:
    VynRockPanel() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool splashDamage(VynBoardPanel& bp) override {
        if (bp.durability <= 9) panelkinds::splashAsHit(*this, bp);
        return true;
    }
    bool allowsGravity(VynBoardPanel&) override { return false; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return false; }
    bool isStealable(VynBoardPanel&) override { return false; }
    bool isFillable(VynBoardPanel&) override { return false; }
    bool isSolid(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Rock, VynanimType::ROCKHIT);
    }
};
