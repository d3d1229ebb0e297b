#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// The level's visual templates (ids), on "GameManagerPanel". (The running score on screen joins it
// with the in-level screen.)
class VynVisualManager : public engine::Component {
public:
    std::string defaultSquareBackPanel;
    std::string defaultAltSquareBackPanel;
    std::string defaultHexBackPanel;
    std::string defaultAltHexBackPanel;
    bool displayScoreHUD = false;
    std::string scoreHUD;
    engine::GameObject* comboTxtObject = nullptr;
    std::string swipeIndicatorObj;
    std::string swipeLineObj;

    void start() override { SyncReferences(); }
    // Hands the combo pop-up of `comboTxtObject` to the game manager.
    void SyncReferences();
};
