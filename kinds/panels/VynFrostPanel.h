#pragma once
#include "board/VynPanelDefinition.h"
#include "kinds/panels/PanelKindFx.h"

// Ice that holds its piece: the piece can be neither chained, destroyed nor moved until the ice
// breaks, and falling pieces slide around the cell. Chains beside it wear it down.
class VynFrostPanel : public VynPanelDefinition {
public:
    VynFrostPanel() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool splashDamage(VynBoardPanel& bp) override { return panelkinds::splashAsHit(*this, bp); }
    bool allowsGravity(VynBoardPanel&) override { return false; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return false; }
    bool isStealable(VynBoardPanel&) override { return false; }
    bool isFillable(VynBoardPanel&) override { return true; }
    bool isSolid(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Ice, VynanimType::ICEHIT);
    }
};
