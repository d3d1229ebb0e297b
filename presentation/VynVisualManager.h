#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}
class UIManager;

// The level's visual templates (ids), on "GameManagerPanel"; keeps the score on the in-level
// screen fresh, one game tick behind at most.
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
    // False when nobody watches the play: no score pop-ups and no swipe markers or lines are made,
    // and their templates are not missed.
    bool presentation = true;
    UIManager* ui = nullptr;

    void start() override;
    // Hands the combo pop-up of `comboTxtObject` to the game manager.
    void SyncReferences();
    void txtUpdate();

private:
    engine::Routine GUIUpdate();
};
