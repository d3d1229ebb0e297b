#pragma once
#include <array>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class VynGameManager;

// The in-level booster shop, opened by an empty booster: the balance, the six prices and stocks,
// and one booster bought for coins per tap. Short of coins it asks whether to leave for the start
// screen, where coins are sold.
class MenuItemGame : public engine::Component {
public:
    static inline MenuItemGame* instance = nullptr;
    int amountNeededBuyShovel = 800;
    int amountNeededBuy5 = 800;
    int amountNeededBuyH = 500;
    int amountNeededBuyV = 500;
    int amountNeededBuyB = 500;
    int amountNeededBuy6 = 1000;
    int totalCoins = 0;
    engine::Label* totalCoinText = nullptr;
    engine::Label *neededBuyShovelText = nullptr, *neededBuy5Text = nullptr, *neededBuyHText = nullptr,
                  *neededBuyVText = nullptr, *neededBuyBText = nullptr, *neededBuy6Text = nullptr;
    engine::Label *specialShovelCurrent = nullptr, *special5Current = nullptr, *specialHCurrent = nullptr,
                  *specialVCurrent = nullptr, *specialBCurrent = nullptr, *special6Current = nullptr;
    engine::Label* subScreenText = nullptr;
    engine::GameObject* GirdButton = nullptr;
    engine::GameObject* QuestionObj = nullptr;
    engine::GameObject* MenuBuyBooster = nullptr;
    // Shovel, horizontal line, vertical line, bomb, colour clear, board clear.
    std::array<engine::GameObject*, 6> girdButton{};
    VynGameManager* gm = nullptr;

    // Set up on the menu's first showing, since it starts hidden.
    void awake() override;
    // Every showing reads the balance and stocks afresh and starts on the buy buttons.
    void onEnable() override;
    void onDestroy() override;

    void RefreshCoin();
    void ShowButton();
    void AddSpecialShovel();
    void AddSpecial5();
    void AddSpecialH();
    void AddSpecialV();
    void AddSpecialB();
    void AddSpecial6();
    void Close();
    void Yes();
    // The question's other answer: back to the buy buttons.
    void No();

private:
    void buy(int price, std::string_view key);
    // "Close Btn", kept from the first showing: hidden, it can no longer be found by name.
    engine::GameObject* closeButton_ = nullptr;
    engine::Routine HideText(int numSub);
};
