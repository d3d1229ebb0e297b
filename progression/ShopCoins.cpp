/*
 * Runs the coin shop: it shows the balance, prices and stocks, sells one booster at a time and
 * flashes each change. The settings store holds the real amounts, while totalCoins is only the
 * value last read for display. Every booster button goes through buy, which flashes the cost or
 * turns to the coin packs, then rereads the labels. AddCoins and SubCoins change the balance
 * through a Wallet, and showCredited only displays a change.
 */
#include "progression/ShopCoins.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "progression/Wallet.h"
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
    // Set on enable and cleared only on destroy, so a shop that has been hidden can still be
    // reached through it.
    instance = this;
    RefreshCoins();
    AdmobController::setBanner(false);
    // A stored value of 300 keeps this hidden; 301 shows it.
    show(displayHex, engine().settings().getInt(keys::TotalLevelOpen) > 300);
    show(ItemMenu, true);
    show(VideoMenu, false);
    show(CoinsMenu, false);
}

void ShopCoins::onDestroy() {
    // The test keeps a shop destroyed late from clearing the pointer of one enabled after it.
    if (instance == this) instance = nullptr;
}

void ShopCoins::RefreshCoins() {
    const engine::SettingsStore& store = engine().settings();
    totalCoins = Wallet::read(store, engine().log(), keys::Coins);
    setText(totalCoinText, totalCoins);
    setText(totalCoinText2, totalCoins);
    const std::pair<engine::Label*, int> prices[] = {
        {neededBuyShovelText, amountNeededBuyShovel}, {neededBuy5Text, amountNeededBuy5}, {neededBuyHText, amountNeededBuyH},
        {neededBuyVText, amountNeededBuyV},           {neededBuyBText, amountNeededBuyB}, {neededBuy6Text, amountNeededBuy6}};
    for (const auto& [label, price] : prices) setText(label, price);
    const std::pair<engine::Label*, std::string_view> stocks[] = {
        {specialShovelCurrent, keys::SpecialShovelBoost}, {special5Current, keys::Special5Boost},
        {specialHCurrent, keys::SpecialHBoost},           {specialVCurrent, keys::SpecialVBoost},
        {specialBCurrent, keys::SpecialBBoost},           {special6Current, keys::Special6Boost}};
    for (const auto& [label, key] : stocks) setText(label, Wallet::read(store, engine().log(), key));
}

void ShopCoins::AddSpecialShovel() { buy(amountNeededBuyShovel, keys::SpecialShovelBoost); }
void ShopCoins::AddSpecial5() { buy(amountNeededBuy5, keys::Special5Boost); }
void ShopCoins::AddSpecialH() { buy(amountNeededBuyH, keys::SpecialHBoost); }
void ShopCoins::AddSpecialV() { buy(amountNeededBuyV, keys::SpecialVBoost); }
void ShopCoins::AddSpecialB() { buy(amountNeededBuyB, keys::SpecialBBoost); }
void ShopCoins::AddSpecial6() { buy(amountNeededBuy6, keys::Special6Boost); }

void ShopCoins::buy(int price, std::string_view stockKey) {
    // The balance as stored now, not as this panel last showed it.
    if (progress::buyOne(engine().settings(), engine().log(), price, stockKey))
        showChange(-price);
    else
        BuyFail();
    // Needed after a sale too, because showChange updates the coin labels but not the booster
    // stocks.
    RefreshCoins();
}

void ShopCoins::AddCoins(int coins) {
    Wallet credit(engine().settings(), engine().log());
    // The flash shows the amount the wallet reports as added, not the amount asked for.
    const int added = credit.credit(keys::Coins, coins);
    // Commits before showChange, which reads the balance back from the store.
    credit.commit();
    showChange(added);
}

void ShopCoins::SubCoins(int coins) {
    Wallet debit(engine().settings(), engine().log());
    // A refused debit leaves before the commit, with no flash and no sound.
    if (!debit.debit(keys::Coins, coins)) return;
    debit.commit();
    showChange(-coins);
}

void ShopCoins::showCredited(int coins) { showChange(coins); }

void ShopCoins::showChange(int by) {
    totalCoins = Wallet::read(engine().settings(), engine().log(), keys::Coins);
    setText(totalCoinText, totalCoins);
    setText(totalCoinText2, totalCoins);
    // The sign is written apart from the size: -500 shows as "-500", and a change of 0 as "+0".
    for (engine::Label* flashed : {addScreenText, packsAddScreenText})
        if (flashed) flashed->text = (by >= 0 ? "+" : "-") + std::to_string(by >= 0 ? by : -by);
    // An earlier flash may still be waiting to hide the labels; left running, it would blank this
    // newer text too soon.
    stopRoutine("flash");
    startRoutine("flash", flash(by >= 0 ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1}));
    // Gains and losses share this sound; only the colour and the sign tell them apart.
    play(buyIapComlete);
}

void ShopCoins::play(const engine::ClipRef& clip) {
    // The menu has no level audio player to honour the effects switch for it.
    if (player && clip && engine().settings().getInt(keys::SoundEffectsOff) != 1) player->playOneShot(clip);
}

// The colour is taken by value because it is used again after the wait, when the caller's
// temporary is long gone. The text vanishes at once after two seconds by its alpha dropping to 0;
// the string itself stays in the label.
engine::Routine ShopCoins::flash(engine::Color colour) {
    const auto paint = [this](engine::Color c) {
        for (engine::Label* flashed : {addScreenText, packsAddScreenText})
            if (flashed) flashed->color = c;
    };
    paint(colour);
    co_await engine::waitSeconds(2);
    colour.a = 0;
    paint(colour);
}

// Swaps the booster list for the coin packs, so a refused purchase leads straight to where coins
// are offered.
void ShopCoins::BuyFail() {
    show(itemGird, false);
    show(coinsGird, true);
    play(buyFail);
}

void ShopCoins::ShowRewardVideo() {
    if (AdmobController::instance) AdmobController::instance->ShowRewardedAd();
}

// Restores the banner that onEnable switched off; hiding the panel is not done here.
void ShopCoins::Close_MenuShop() { AdmobController::setBanner(true); }

void ShopCoins::Back() { engine().scenes().loadAsync("Start"); }
