/*
 * Carries a booster tile through loading its stock, arming, firing on a board tap, spending and
 * repainting. The static selected pointer is shared by all boosters: OnClick sets it, and
 * useBooster fires only the booster it points to. Subclasses supply performPower, whose answer
 * decides whether SaveBoost takes one from the wallet. autoBGColor clears selected whichever tile
 * it paints, so arming has to come after it.
 */
#include "kinds/boosters/Booster.h"

#include <algorithm>
#include <string>

#include "board/VynEnums.h"
#include "board/VynGameManager.h"
#include "board/VynRelay.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "kinds/pieces/PiecePowers.h"
#include "progression/GameData.h"
#include "progression/Wallet.h"
#include "progression/UIManager.h"

const std::array<Booster::Kind, 6>& Booster::kinds() {
    static const std::array<Kind, 6> table{{{"ShovelBoost", keys::SpecialShovelBoost, 3},
                                            {"BombBoost", keys::SpecialBBoost, 7},
                                            {"HBoost", keys::SpecialHBoost, 11},
                                            {"VBoost", keys::SpecialVBoost, 11},
                                            {"Special5Boost", keys::Special5Boost, 15},
                                            {"Special6Boost", keys::Special6Boost, 19}}};
    return table;
}

const Booster::Kind* Booster::kindNamed(std::string_view name) {
    for (const Kind& k : kinds())
        if (k.name == name) return &k;
    return nullptr;
}

VynGameManager* Booster::sgm() const { return VynUtils::gm; }

namespace {

bool playing(const VynGameManager* gm) { return !gm || gm->gameState == VynGameState::GameActive; }

// The bar was just used: its idle time starts again.
void touchBar() {
    if (UIManager* ui = UIManager::instance) {
        ui->timeStartBooster = 0;
        ui->isClickButtonBoosters = true;
    }
}

}  // namespace

void Booster::start() {
    // Held weakly, so the subscription does not keep the token alive: the reset in onDestroy
    // expires it, and later taps never touch the dead booster.
    std::weak_ptr<bool> token = alive_;
    VynRelay::dlgOnPanelClick.subscribe([this, token](int x, int y) {
        if (!token.expired()) useBooster(x, y);
    });
    LoadBooster();
}

void Booster::onDestroy() {
    alive_.reset();
    // Another booster may be the armed one; it stays armed.
    if (selected == this) selected = nullptr;
}

void Booster::LoadBooster() {
    const Kind* kind = kindNamed(gameObject().name());
    if (!kind) return;
    numAvailable = Wallet::read(engine().settings(), engine().log(), kind->key);
    // The limit is inclusive: with 7, BombBoost is hidden at build index 7 and offered from 8.
    if (scene().buildIndex() <= kind->hiddenUpTo) gameObject().setActive(false);
    addQty(numAvailable);
}

void Booster::addQty(int num) {
    quantity = num;
    if (txt) txt->text = std::to_string(num);
    // Comes after the text is set, because it may replace the number: a stock of 0 turns into a
    // blank with the add mark.
    autoBGColor(*this);
}

void Booster::OnClick() {
    if (!playing(sgm())) return;
    if (selected == this) {
        selected = nullptr;
        autoBGColor(*this);
        return;
    }
    if (selected) {
        Booster* previous = selected;
        autoBGColor(*previous);
        selected = nullptr;
    }
    // With the default limit of 1, a booster used once with 3 left takes neither branch: it is not
    // armed and the menu stays shut.
    if (quantity > 0 && (useLimitPerGame == 0 || timesUsed < useLimitPerGame)) {
        selected = this;
        if (bg) bg->color = armedColour;
    } else if (quantity <= 0) {
        UIManager* ui = UIManager::instance;
        if (ui && ui->menuItem) ui->menuItem->setActive(true);
        if (ui) ui->isBusy = true;
        if (VynGameManager* gm = sgm()) gm->canMove = false;
    }
    if (UIManager* ui = UIManager::instance) ui->isClickButtonBoosters = false;
}

void Booster::useBooster(int x, int y) {
    VynGameManager* gm = sgm();
    if (playing(gm)) {
        // Every live booster hears each tap. The others must return here, since the repaint below
        // would clear selected and disarm the right one.
        if (selected != this || quantity <= 0 || (useLimitPerGame != 0 && timesUsed >= useLimitPerGame)) return;
        if (performPower(x, y)) {
            timesUsed += 1;
            quantity = SaveBoost();
            touchBar();
            if (txt) txt->text = std::to_string(quantity);
        } else if (gm) {
            piecekinds::playSound(piecekinds::PowerSound::BadMove);
        }
    }
    // Also reached by a refused power and by a tap outside active play: both disarm without
    // spending.
    autoBGColor(*this);
    selected = nullptr;
}

int Booster::SaveBoost() {
    const Kind* kind = kindNamed(gameObject().name());
    // A name without a row has no stored stock, so only the count in memory drops.
    if (!kind) return std::max(0, quantity - 1);
    // Read at the moment of spending, so a stock credited elsewhere since the level began stays.
    Wallet use(engine().settings(), engine().log());
    use.debit(kind->key, 1);
    use.commit();
    return use.balance(kind->key);
}

void Booster::autoBGColor(Booster& bstr) {
    // A used-up limit wins over the stock: limit 1 and one use show "Max", even with 3 left.
    const bool withinLimit = bstr.useLimitPerGame <= 0 || bstr.timesUsed < bstr.useLimitPerGame;
    if (bstr.quantity != 0 && withinLimit) {
        if (bstr.add) bstr.add->setActive(false);
        if (bstr.bg) bstr.bg->color = usableColour;
        touchBar();
    } else {
        if (bstr.bg) bstr.bg->color = emptyColour;
        if (withinLimit) {
            if (bstr.txt) bstr.txt->text = " ";
            if (bstr.add) bstr.add->setActive(true);
        } else if (bstr.txt) {
            bstr.txt->text = "Max";
        }
    }
    selected = nullptr;
}
