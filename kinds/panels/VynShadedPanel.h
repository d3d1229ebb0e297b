#pragma once
#include "board/VynPanelDefinition.h"
#include "kinds/panels/PanelKindFx.h"

// Shade under a piece: plain ground that wears off as pieces on it are destroyed.
class VynShadedPanel : public VynPanelDefinition {
public:
    VynShadedPanel() : VynPanelDefinition(GravityQuestion::OnlyAnswers) {}
    bool allowsGravity(VynBoardPanel&) override { return true; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return true; }
    bool isSolid(VynBoardPanel&) override { return false; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Shaded, VynanimType::SHADEHIT);
    }
};
