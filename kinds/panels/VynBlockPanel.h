#pragma once
#include "board/VynPanelDefinition.h"
#include "kinds/panels/PanelKindFx.h"

// A block that holds no piece and stops the fall of the column below it; falling pieces do not
// slide around it. Chains beside it wear it down.
class VynBlockPanel : public VynPanelDefinition {
public:
    VynBlockPanel() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool splashDamage(VynBoardPanel& bp) override { return panelkinds::splashAsHit(*this, bp); }
    bool allowsGravity(VynBoardPanel&) override { return false; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return false; }
    bool isSolid(VynBoardPanel&) override { return false; }
    // The block sounds like the lock, with an effect of its own.
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Locked, VynanimType::BLOCKHIT);
    }
};
