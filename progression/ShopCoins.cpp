#include "progression/ShopCoins.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "services/AdmobController.h"

namespace {

void setText(engine::Label* label, int value) {
    if (label) label->text = std::to_string(value);
}

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void ShopCoins::onEnable() {
    instance = this;
    RefreshCoins();
    AdmobController::setBanner(false);
    show(displayHex, engine().settings().getInt(keys::TotalLevelOpen) > 300);
    show(ItemMenu, true);
    show(VideoMenu, false);
    show(CoinsMenu, false);
}

void ShopCoins::onDestroy() {
    if (instance == this) instance = nullptr;
}

void ShopCoins::RefreshCoins() {
    const engine::SettingsStore& store = engine().settings();
    totalCoins = store.getInt(keys::Coins);
    setText(totalCoinText, totalCoins);
    setText(totalCoinText2, totalCoins);
    const std::pair<engine::Label*, int> prices[] = {
        {neededBuyShovelText, amountNeededBuyShovel}, {neededBuy5Text, amountNeededBuy5}, {neededBuyHText, amountNeededBuyH},
        {neededBuyVText, amountNeededBuyV},           {neededBuyBText, amountNeededBuyB}, {neededBuy6Text, amountNeededBuy6}};
    for (const auto& [label, price] : prices) setText(label, price);
    const std::pair<engine::Label*, int> stocks[] = {
        {specialShovelCurrent, GameData::Shovel()},  {special5Current, GameData::BomSpecialFive()},
        {specialHCurrent, GameData::BomHorizontal()}, {specialVCurrent, GameData::BomVetical()},
        {specialBCurrent, GameData::BomBoomb()},      {special6Current, GameData::BomSpecialSix()}};
    for (const auto& [label, stock] : stocks) setText(label, stock);
}

void ShopCoins::AddSpecialShovel() { buy(amountNeededBuyShovel, GameData::Shovel, GameData::SetShovel); }
void ShopCoins::AddSpecial5() { buy(amountNeededBuy5, GameData::BomSpecialFive, GameData::SetBomSpecialFive); }
void ShopCoins::AddSpecialH() { buy(amountNeededBuyH, GameData::BomHorizontal, GameData::SetBomHorizontal); }
void ShopCoins::AddSpecialV() { buy(amountNeededBuyV, GameData::BomVetical, GameData::SetBomVetical); }
void ShopCoins::AddSpecialB() { buy(amountNeededBuyB, GameData::BomBoomb, GameData::SetBomBoomb); }
void ShopCoins::AddSpecial6() { buy(amountNeededBuy6, GameData::BomSpecialSix, GameData::SetBomSpecialSix); }

void ShopCoins::buy(int price, int (*stock)(), void (*setStock)(int)) {
    // The balance as stored now, not as this panel last showed it.
    totalCoins = engine().settings().getInt(keys::Coins);
    if (totalCoins < price) {
        BuyFail();
    } else {
        setStock(stock() + 1);
        SubCoins(price);
    }
    RefreshCoins();
}

void ShopCoins::AddCoins(int coins) { changeCoins(coins); }
void ShopCoins::SubCoins(int coins) { changeCoins(-coins); }

void ShopCoins::changeCoins(int by) {
    engine::SettingsStore& store = engine().settings();
    totalCoins = store.getInt(keys::Coins) + by;
    setText(totalCoinText, totalCoins);
    setText(totalCoinText2, totalCoins);
    store.setInt(keys::Coins, totalCoins);
    if (addScreenText) addScreenText->text = (by >= 0 ? "+" : "-") + std::to_string(by >= 0 ? by : -by);
    stopRoutine("flash");
    startRoutine("flash", flash(by >= 0 ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1}));
    if (player && buyIapComlete) player->playOneShot(buyIapComlete);
}

engine::Routine ShopCoins::flash(engine::Color colour) {
    if (addScreenText) addScreenText->color = colour;
    co_await engine::waitSeconds(2);
    colour.a = 0;
    if (addScreenText) addScreenText->color = colour;
}

void ShopCoins::BuyFail() {
    show(itemGird, false);
    show(coinsGird, true);
    if (player && buyFail) player->playOneShot(buyFail);
}

void ShopCoins::ShowRewardVideo() {
    if (AdmobController::instance) AdmobController::instance->ShowRewardedAd();
}

void ShopCoins::Close_MenuShop() { AdmobController::setBanner(true); }

void ShopCoins::Back() { engine().scenes().loadAsync("Start"); }
