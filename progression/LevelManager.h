#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class LevelButton;

// A world's level select: one button per level, unlocked by the progress stored, with the stars
// earned; an unlocked button loads its level.
class LevelManager : public engine::Component {
public:
    // The world of the screen: value k − 1 stands for world k. The last two have no levels.
    enum class Maps {
        Maps1, Maps2, Maps3, Maps4, Maps5, Maps6, Maps7, Maps8, Maps9,
        Maps10, Maps11, Maps12, Maps13, Maps14, Maps15, Maps16, Maps17,
    };
    struct Level {
        std::string LevelLable;
    };

    Maps ChooseMaps = Maps::Maps1;
    std::string levelButton;  // the template each level button is built from
    std::vector<Level> LevelList;
    // Parents of the buttons 1–20, 21–40, 41–60, 61–80 and 81–100.
    engine::GameObject* Spacer1 = nullptr;
    engine::GameObject* Spacer2 = nullptr;
    engine::GameObject* Spacer3 = nullptr;
    engine::GameObject* Spacer4 = nullptr;
    engine::GameObject* Spacer5 = nullptr;
    engine::Label* title = nullptr;

    void start() override;
    void update() override;

    void TitleMaps();
    void FillList();
    void SendMessenger(LevelButton& lv);
    void OpenStar(const std::string& str, LevelButton& lv);
    void LoadLevels(int value);
    // Back to the main menu.
    void Back();

private:
    int world() const { return static_cast<int>(ChooseMaps); }
    bool hasLevels() const { return ChooseMaps <= Maps::Maps15; }
    bool leaving_ = false;  // a load has been asked for; further taps wait for it
};
