#pragma once
#include <array>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class VynGameManager;

// The level-complete menu: the final score, the longest combo and the stars, with the way on.
class WinMenu : public engine::Component {
public:
    engine::Label* maxComboText = nullptr;
    engine::Label* scoreWin = nullptr;
    int maxCombo = 0;
    // Stars 2 and 3 are hidden when the score did not earn them.
    std::array<engine::GameObject*, 3> star{};
    VynGameManager* gm = nullptr;

    void onEnable() override;
    // The next build index: the next level, and after the last level the main menu.
    void Next_Button();
    void Home_Button();
    // Keeps the best stars of this level and unlocks the next.
    void SaveLevel(int stars);
};
