#pragma once
#include "board/VynSteadyPanel.h"
#include "kinds/panels/PanelKindFx.h"

// Shade under a piece: plain ground that wears off as pieces on it are destroyed.
class VynShadedPanel : public VynSteadyPanel {
public:
    VynShadedPanel() : VynSteadyPanel({.allowsGravity = true, .isStealable = true, .isSolid = false}) {}
    bool allowsAppearReplacement(VynBoardPanel&) override { return true; }
    bool isSwippable(VynBoardPanel&) override { return true; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isFillable(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel& bp) override {
        panelkinds::playHitFx(bp, panelkinds::HitSound::Shaded, VynanimType::SHADEHIT);
    }
};
