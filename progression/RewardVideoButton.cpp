/*
 * Pays coins for watched videos, either at once or when a series is complete. ShowRewardVideo
 * records the requested id, and FinishedVideoAds later looks that id up in the series table to
 * decide between paying and counting down. Every payout ends in credit, which commits the wallet
 * and refreshes the labels.
 */
#include "progression/RewardVideoButton.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "progression/Wallet.h"
#include "services/AdmobController.h"

// Columns are the id, the counter key, the number of videos, the coins and the label that shows
// the videos left. The single video has neither counter nor label.
const std::array<RewardVideoButton::Series, 6> RewardVideoButton::series{{
    {"Video1", "", 1, 30, nullptr},
    {"Video2", keys::NumShowVideo2, 2, 70, &RewardVideoButton::textButton2},
    {"Video5", keys::NumShowVideo5, 5, 200, &RewardVideoButton::textButton5},
    {"Video10", keys::NumShowVideo10, 10, 450, &RewardVideoButton::textButton10},
    {"Video20", keys::NumShowVideo20, 20, 1000, &RewardVideoButton::textButton20},
    {"Video50", keys::NumShowVideo50, 50, 3000, &RewardVideoButton::textButton50},
}};

void RewardVideoButton::onEnable() {
    instance = this;
    const engine::SettingsStore& store = engine().settings();
    for (const Series& s : series)
        if (!s.counterKey.empty())
            if (const int left = store.getInt(s.counterKey); left > 0) showLeft(s, left);
}

void RewardVideoButton::onDestroy() {
    if (instance == this) instance = nullptr;
}

void RewardVideoButton::showLeft(const Series& s, int left) {
    // The label is a pointer to member, so both the table entry and this object's label behind it
    // can be null.
    if (s.label && this->*s.label) (this->*s.label)->text = std::to_string(left) + " Watch Video";
}

void RewardVideoButton::ShowRewardVideo(const std::string& typeStr) {
    typeButton = typeStr;
    if (AdmobController::instance) AdmobController::instance->ShowRewardedAd();
}

void RewardVideoButton::FinishedVideoAds() {
    const auto* s = std::find_if(series.begin(), series.end(), [this](const Series& x) { return x.id == typeButton; });
    // An id that is not in the table pays nothing.
    if (s == series.end()) return;
    if (s->counterKey.empty()) {
        AddCoins(typeButton, s->coins);
        return;
    }
    // The payout and the counter it resets are one commit, so a close between them neither loses
    // the coins nor pays the series twice.
    Wallet watched(engine().settings(), engine().log());
    // The counter holds the videos still to watch. For Video5 a stored 3 becomes 2 and is only
    // saved; a stored 1 becomes 0, which pays 200 coins and sets the counter back to 5.
    const int left = std::max(0, engine().settings().getInt(s->counterKey)) - 1;
    if (left <= 0) {
        watched.setInt(s->counterKey, s->videos);
        credit(watched, s->coins);
        showLeft(*s, s->videos);
    } else {
        watched.setInt(s->counterKey, left);
        watched.commit();
        showLeft(*s, left);
    }
}

void RewardVideoButton::AddCoins(const std::string&, int coins) {
    Wallet watched(engine().settings(), engine().log());
    credit(watched, coins);
}

void RewardVideoButton::credit(Wallet& change, int coins) {
    change.credit(keys::Coins, coins);
    change.commit();
    if (totalCoinText) totalCoinText->text = std::to_string(change.balance(keys::Coins));
    if (addScreenText) addScreenText->text = "+" + std::to_string(coins);
    // Stops a flash still running, whose two-second wait would otherwise hide the new amount too
    // early.
    stopRoutine("flash");
    startRoutine("flash", flash());
    if (player && buyIapComlete && engine().settings().getInt(keys::SoundEffectsOff) != 1) player->playOneShot(buyIapComlete);
}

engine::Routine RewardVideoButton::flash() {
    if (addScreenText) addScreenText->color = {0, 1, 0, 1};
    co_await engine::waitSeconds(2);
    // Zero alpha hides the text.
    if (addScreenText) addScreenText->color = {0, 1, 0, 0};
}
