/*
 * Sells a way on from a lost level: extra moves or seconds, or a skip to the next level, paid from
 * the stored coins. Each purchase reads the balance afresh and either stops at the out-of-coins
 * menu or takes the price. `buy` hands over the moves or seconds first, then `BuySuccessfully`
 * takes the coins and puts the game, the UI and the win conditions back into play. A skip pays and
 * unlocks in one commit, then loads the next scene.
 */
#include "progression/CoinsMenuPlay.h"

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "progression/Wallet.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"
#include "services/AdmobController.h"

void CoinsMenuPlay::start() {
    readCoins();
    if (auto* panel = scene().find(VynUtils::gmPanelName)) {
        gm = panel->getComponent<VynGameManager>();
        wc = panel->getComponent<VynWinningConditions>();
    }
    if (auto* gui = scene().find("GUI")) ui = gui->getComponent<UIManager>();
    const bool moves = wc && wc->isMaxMovesGame;
    // Without win conditions `moves` is false and the titles offer seconds.
    if (buyTitleText1) buyTitleText1->text = moves ? "Buy 5 Moves" : "Buy 30 Secons";
    if (buyTitleText2) buyTitleText2->text = moves ? "Buy 15 Moves" : "Buy 90 Secons";
    instance = this;
}

void CoinsMenuPlay::onDestroy() {
    // Only the current holder clears the pointer, so destroying an older menu does not drop a
    // newer one.
    if (instance == this) instance = nullptr;
}

void CoinsMenuPlay::fixedUpdate() { readCoins(); }

void CoinsMenuPlay::readCoins() {
    totalCoins = Wallet::read(engine().settings(), engine().log(), keys::Coins);
    if (coinsCurrentText) coinsCurrentText->text = std::to_string(totalCoins);
}

void CoinsMenuPlay::showOutOfCoins() {
    if (outOfCoinsMenu) outOfCoinsMenu->setActive(true);
    if (coinsTextAds) coinsTextAds->text = std::to_string(Wallet::read(engine().settings(), engine().log(), keys::Coins));
}

void CoinsMenuPlay::BuyMovesOrSecons1() { buy(coinsBuy1, 5, 33); }
void CoinsMenuPlay::BuyMovesOrSecons2() { buy(coinsBuy2, 15, 93); }

void CoinsMenuPlay::buy(int price, int moves, int seconds) {
    // The balance as stored now: another screen may have spent coins since the last step.
    readCoins();
    if (totalCoins < price) {
        showOutOfCoins();
        return;
    }
    // Seconds are added to the time given, while moves are given by lowering the count in `gm`:
    // after buying 5, a count of 20 becomes 15.
    if (wc && wc->isTimerGame)
        wc->TimeGiven += static_cast<float>(seconds);
    else if (gm)
        gm->moves -= moves;
    BuySuccessfully(price);
}

void CoinsMenuPlay::BuySuccessfully(int price) {
    AdmobController::setBanner(false);
    // A level that offers no booster keeps its empty bar down.
    if (ui && ui->boostersAnim && ui->offersBoosters()) ui->boostersAnim->play("Boosters Move Up");
    Wallet payment(engine().settings(), engine().log());
    // The debit is only staged until the commit, so a refused one leaves the stored coins as they
    // were.
    if (payment.debit(keys::Coins, price)) payment.commit();
    readCoins();
    if (gm) {
        gm->gameState = VynGameState::GameActive;
        gm->canMove = true;
    }
    if (ui) {
        ui->isBusy = false;
        ui->isProcessing = false;
        ui->menuOpened = UIManager::Menu::None;
    }
    if (wc) {
        // Cleared before `GamePlay` runs, so that play resumes with the level no longer marked as
        // lost.
        wc->isGameOver = false;
        wc->GamePlay();
        // A clock that only a control starts is not started again by GamePlay; bought seconds need it.
        if (wc->isTimerGame && !wc->isRoutineRunning("timer")) wc->startThisGame();
    }
    // The price tells which offer was bought, so the two prices must differ. The used button is
    // hidden, which limits each offer to one purchase.
    const char* used = price == coinsBuy1 ? "BuyMoves Button1" : price == coinsBuy2 ? "BuyMoves Button2" : nullptr;
    if (used)
        if (auto* button = scene().find(used)) button->setActive(false);
    gameObject().setActive(false);
    if (ui && ui->shadowMenu) ui->shadowMenu->setActive(false);
}

void CoinsMenuPlay::NextLevelButton() {
    if (skipping_) return;
    readCoins();
    if (totalCoins < coinsBuyNextLevel) {
        showOutOfCoins();
        return;
    }
    // The price and the level it opens are one commit.
    Wallet skip(engine().settings(), engine().log());
    // Returning here drops the wallet uncommitted, so neither the coins nor the open level change.
    if (!skip.debit(keys::Coins, coinsBuyNextLevel)) return showOutOfCoins();
    const int level = scene().buildIndex();
    // The open level never goes down: skipping level 12 with 12 open stores 13, but with 20 open
    // it stays 20.
    skip.setInt(keys::TotalLevelOpen, progress::openAfter(engine().settings().getInt(keys::TotalLevelOpen), level));
    skip.commit();
    readCoins();
    // Set only once the skip is paid, so a refused attempt can be tried again; from here on
    // further taps are ignored while the scene loads.
    skipping_ = true;
    engine().scenes().loadAsync(level + 1);
}

void CoinsMenuPlay::No_OutOfCoinsMenu() {
    if (outOfCoinsMenu) outOfCoinsMenu->setActive(false);
}

void CoinsMenuPlay::Yes_OutOfCoinsMenu() {
    AdmobController::setBanner(true);
    engine().scenes().loadAsync("Start");
}
