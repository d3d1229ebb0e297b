#pragma once
#include "engine/Component.h"

class VynGameManager;

// The menu of a level lost for want of moves or time.
class LoseMenu : public engine::Component {
public:
    VynGameManager* gm = nullptr;

    void awake() override;
    void onEnable() override;
    // Plays the level again from the start.
    void Restry_Button();
    void Home_Button();
};
