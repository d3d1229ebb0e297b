#pragma once
#include <array>

#include "engine/Component.h"
#include "progression/GameData.h"

namespace engine {
class Button;
class GameObject;
class Label;
class Toggle;
}  // namespace engine

// The main menu: coin balance, the privacy-policy gate, play, the booster shop and coin menu, the
// store links, and the world selection with a lock and a progress label per world.
class StartGame : public engine::Component {
public:
    engine::GameObject* startObject = nullptr;
    engine::GameObject* selectMapsObject = nullptr;
    engine::GameObject* menuBuyBooster = nullptr;
    engine::GameObject* menuPrivacyPolicy = nullptr;
    // Shown in the place of closing where the game cannot close itself (a web page).
    engine::GameObject* quitCard = nullptr;
    engine::Toggle* toggle1 = nullptr;  // the acceptance of the privacy panel
    engine::Toggle* toggle2 = nullptr;  // not used by the logic
    engine::Button* startGame_Button = nullptr;
    std::array<engine::Label*, progress::worldCount> numCounts{};
    std::array<engine::GameObject*, progress::worldCount> lockMaps{};
    engine::Label* totalCoins = nullptr;
    bool isChooseMaps = false;
    bool isBuyMenu = false;
    bool isBonusMenu = false;
    int totalLevelOpen = 0;
    int createCoins = 500;
    int setSpecial5 = 5, setSpecialH = 5, setSpecialV = 5, setSpecialB = 5, setSpecial6 = 5, setSpecialXeng = 5;

    static StartGame* instance;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;

    void StartGame_Button();
    void Privacy_Policy();
    void Play_Button();
    void Back_Button();
    void Shop_Button();
    void Rate_Game();
    void More_Game();
    // The buttons of worlds 1 … 15 (`Maps1_Button` … `Maps15_Button`): an open world's level select.
    void Maps_Button(int world);
    // Locks and progress labels of the worlds, from `totalLevelOpen`.
    void CheckOnMaps();

private:
    bool privacyAccepted() const;
};
