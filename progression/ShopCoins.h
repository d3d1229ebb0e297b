#pragma once
#include <array>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Math.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

// The booster shop of the main menu: the six boosters for coins, the balance and the stocks; short
// of coins it turns to the coin packs. Coins bought in the store are credited through it.
class ShopCoins : public engine::Component {
public:
    static inline ShopCoins* instance = nullptr;
    int amountNeededBuyShovel = 800;
    int amountNeededBuy5 = 800;
    int amountNeededBuyH = 500;
    int amountNeededBuyV = 500;
    int amountNeededBuyB = 500;
    int amountNeededBuy6 = 1000;
    engine::Label *neededBuyShovelText = nullptr, *neededBuy5Text = nullptr, *neededBuyHText = nullptr,
                  *neededBuyVText = nullptr, *neededBuyBText = nullptr, *neededBuy6Text = nullptr;
    engine::Label *specialShovelCurrent = nullptr, *special5Current = nullptr, *specialHCurrent = nullptr,
                  *specialVCurrent = nullptr, *specialBCurrent = nullptr, *special6Current = nullptr;
    engine::Label* totalCoinText = nullptr;
    engine::Label* totalCoinText2 = nullptr;
    engine::Label* addScreenText = nullptr;
    // The same flash on the coin packs, which stand in front of the shop while coins are bought.
    engine::Label* packsAddScreenText = nullptr;
    int totalCoins = 0;
    engine::AudioSource* player = nullptr;
    engine::ClipRef buyIapComlete, buyFail;
    engine::GameObject* itemGird = nullptr;
    engine::GameObject* coinsGird = nullptr;
    engine::GameObject* displayHex = nullptr;
    engine::GameObject *ItemMenu = nullptr, *VideoMenu = nullptr, *CoinsMenu = nullptr;

    void onEnable() override;
    void onDestroy() override;

    void RefreshCoins();
    void AddSpecialShovel();
    void AddSpecial5();
    void AddSpecialH();
    void AddSpecialV();
    void AddSpecialB();
    void AddSpecial6();
    void AddCoins(int coins);
    // Takes the coins when the balance holds them; a short balance is left as it is.
    void SubCoins(int coins);
    // Shows a credit already written with the rest of its change (a purchase and its record).
    void showCredited(int coins);
    void BuyFail();
    // A rewarded video; what it pays is decided by the video tab's buttons.
    void ShowRewardVideo();
    void Close_MenuShop();
    void Back();

private:
    // One more of the booster stored under `stockKey`, when the balance allows.
    void buy(int price, std::string_view stockKey);
    // The balance as it now stands, and the flash of what it just gained or lost.
    void showChange(int by);
    void play(const engine::ClipRef& clip);
    engine::Routine flash(engine::Color colour);
};
