/*
 * Sells boosters for coins inside a level. Each Add method passes a price and a stock key to buy,
 * which lets progress::buyOne accept or refuse the trade. Success reloads the bar's boosters;
 * refusal swaps the buy buttons for a question, answered by Yes, which loads the start scene, or
 * No, which returns to the buttons. The figures shown are reread from the store by RefreshCoin,
 * not counted here. Close lifts the locks that Booster::OnClick set, unless the game is paused.
 */
#include "kinds/boosters/MenuItemGame.h"

#include <string>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "kinds/boosters/Booster.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/GameData.h"
#include "progression/Wallet.h"
#include "progression/UIManager.h"

namespace {

void show(engine::Label* text, int value) {
    if (text) text->text = std::to_string(value);
}

void setActive(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void MenuItemGame::awake() {
    instance = this;
    // Without that panel gm keeps its earlier value, which may be null, so later uses check it.
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
    closeButton_ = scene().find("Close Btn");
}

void MenuItemGame::onEnable() {
    RefreshCoin();
    setActive(GirdButton, true);
    setActive(QuestionObj, false);
    setActive(closeButton_, true);
    ShowButton();
}

void MenuItemGame::onDestroy() {
    // Leaves the pointer alone if another menu has since taken it in awake.
    if (instance == this) instance = nullptr;
}

void MenuItemGame::RefreshCoin() {
    const engine::SettingsStore& store = engine().settings();
    const auto amount = [&store, this](std::string_view key) { return Wallet::read(store, engine().log(), key); };
    totalCoins = amount(keys::Coins);
    show(totalCoinText, totalCoins);
    show(neededBuyShovelText, amountNeededBuyShovel);
    show(neededBuy5Text, amountNeededBuy5);
    show(neededBuyHText, amountNeededBuyH);
    show(neededBuyVText, amountNeededBuyV);
    show(neededBuyBText, amountNeededBuyB);
    show(neededBuy6Text, amountNeededBuy6);
    show(specialShovelCurrent, amount(keys::SpecialShovelBoost));
    show(special5Current, amount(keys::Special5Boost));
    show(specialHCurrent, amount(keys::SpecialHBoost));
    show(specialVCurrent, amount(keys::SpecialVBoost));
    show(specialBCurrent, amount(keys::SpecialBBoost));
    show(special6Current, amount(keys::Special6Boost));
}

void MenuItemGame::ShowButton() {
    const int s = scene().buildIndex();
    // The buttons a level offers, by the same limits as the boosters themselves.
    const std::array<int, 6> hiddenUpTo{3, 11, 11, 7, 15, 19};
    // The limits follow girdButton's order, with the bomb fourth, while Booster::kinds() has it
    // second. Both tables must change together. At build index 11 only the shovel and bomb buttons
    // are left as they were; this loop hides buttons but never shows one.
    for (size_t i = 0; i < girdButton.size(); ++i)
        if (s <= hiddenUpTo[i]) setActive(girdButton[i], false);
}

void MenuItemGame::AddSpecialShovel() { buy(amountNeededBuyShovel, keys::SpecialShovelBoost); }
void MenuItemGame::AddSpecial5() { buy(amountNeededBuy5, keys::Special5Boost); }
void MenuItemGame::AddSpecialH() { buy(amountNeededBuyH, keys::SpecialHBoost); }
void MenuItemGame::AddSpecialV() { buy(amountNeededBuyV, keys::SpecialVBoost); }
void MenuItemGame::AddSpecialB() { buy(amountNeededBuyB, keys::SpecialBBoost); }
void MenuItemGame::AddSpecial6() { buy(amountNeededBuy6, keys::Special6Boost); }

void MenuItemGame::buy(int price, std::string_view key) {
    engine::SettingsStore& store = engine().settings();
    VynAudioPlayer* audio = gm ? gm->audioScript : nullptr;
    // The balance is read at the moment of buying: coins earned or spent elsewhere since the menu
    // opened are neither lost nor spent twice.
    if (!progress::buyOne(store, engine().log(), price, key)) {
        // The close button goes too, so the question is left through Yes or No; No brings it back.
        setActive(GirdButton, false);
        setActive(QuestionObj, true);
        setActive(closeButton_, false);
        if (audio) audio->buyFail.play();
    } else {
        if (audio) audio->buyCoinsComplete.play();
        // Runs on its own while buy goes on, so the figures below do not wait for the message to
        // fade.
        startRoutine("HideText", HideText(price));
        // The bar shows the new stock at once.
        for (const Booster::Kind& kind : Booster::kinds())
            if (engine::GameObject* o = scene().find(kind.name))
                if (auto* booster = o->getComponent<Booster>()) booster->LoadBooster();
    }
    // Needed after both outcomes, as a refusal may also rest on a balance that differs from the
    // one shown.
    RefreshCoin();
}

// A price of 800 shows as "-800" for two seconds; alpha hides the label again, and its object
// stays active.
engine::Routine MenuItemGame::HideText(int numSub) {
    if (!subScreenText) co_return;
    subScreenText->color.a = 1;
    subScreenText->text = "-" + std::to_string(numSub);
    co_await engine::waitSeconds(2);
    subScreenText->color.a = 0;
}

void MenuItemGame::Close() {
    UIManager* ui = UIManager::instance;
    // A paused game keeps its locks: closing the shop must not let pieces move under the pause.
    if (ui && ui->isPause) {
        if (gm) gm->canMove = false;
        ui->isBusy = true;
    } else {
        if (ui) {
            ui->isBusy = false;
            ui->isPause = false;
            // Restarts the bar's idle time, as using a booster does.
            ui->timeStartBooster = 0;
            ui->isClickButtonBoosters = true;
        }
        if (gm) gm->canMove = true;
    }
    setActive(MenuBuyBooster, false);
}

void MenuItemGame::Yes() { engine().scenes().loadAsync("Start"); }

void MenuItemGame::No() {
    setActive(QuestionObj, false);
    setActive(GirdButton, true);
    setActive(closeButton_, true);
}
