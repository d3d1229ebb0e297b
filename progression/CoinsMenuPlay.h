#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class UIManager;
class VynGameManager;
class VynWinningConditions;

// The offer of a lost level, on its game-over menu: 5 or 15 more moves (33 or 93 more seconds in a
// timed level), each once per level, or skipping the level, for coins.
class CoinsMenuPlay : public engine::Component {
public:
    engine::Label* coinsCurrentText = nullptr;
    engine::Label* coinsTextAds = nullptr;
    engine::Label* buyTitleText1 = nullptr;
    engine::Label* buyTitleText2 = nullptr;
    engine::GameObject* outOfCoinsMenu = nullptr;
    int totalCoins = 0;
    int coinsBuy1 = 59;
    int coinsBuy2 = 199;
    int coinsBuyNextLevel = 1000;
    VynGameManager* gm = nullptr;
    VynWinningConditions* wc = nullptr;
    UIManager* ui = nullptr;
    static inline CoinsMenuPlay* instance = nullptr;

    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void BuyMovesOrSecons1();
    void BuyMovesOrSecons2();
    void NextLevelButton();
    void No_OutOfCoinsMenu();
    void Yes_OutOfCoinsMenu();

private:
    void readCoins();
    void showOutOfCoins();
    // Gives the moves or seconds of the offer that costs `price`, when the balance allows.
    void buy(int price, int moves, int seconds);
    void BuySuccessfully(int price);
    bool skipping_ = false;  // a second tap must not pay twice for the same skip
};
