#include "progression/DailyRewards.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "progression/Wallet.h"

namespace DailyRewardSystem {

namespace {

void show(engine::GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}

}  // namespace

std::string DailyRewards::HoursText(double hours) {
    const long long tenths = std::llrint(hours * 10);  // the default rounding: ties to even
    const std::string whole = std::to_string(std::llabs(tenths) / 10);
    const std::string sign = tenths < 0 ? "-" : "";
    if (tenths % 10 == 0) return sign + whole;
    return sign + whole + "." + std::to_string(std::llabs(tenths) % 10);
}

void DailyRewards::start() {
    Initialize();
    stopAllRoutines();
    startRoutine("CheckForRewards", CheckForRewards());
}

void DailyRewards::Initialize() {
    UpdateCoinsTextUI();
    engine::SettingsStore& store = engine().settings();
    nextRewardIndex = store.getInt(keys::NextRewardIndex);
    if (nextRewardIndex < 0 || nextRewardIndex >= rewardsDB.rewardsCount()) {
        // After the list was shortened, say: the list starts again.
        if (nextRewardIndex != 0)
            engine().log().warning("Daily rewards: no reward at index " + std::to_string(nextRewardIndex) +
                                   "; the list starts again");
        nextRewardIndex = 0;
    }
    // Exactly one action per button, however often the panel is set up.
    const std::pair<engine::Button*, void (DailyRewards::*)()> actions[] = {
        {openButton, &DailyRewards::OnOpenButtonClick},
        {closeButton, &DailyRewards::OnCloseButtonClick},
        {claimButton, &DailyRewards::OnClaimButtonClick}};
    for (const auto& [button, action] : actions) {
        if (!button) continue;
        button->onClick.clear();
        button->addListener([this, action = action] { (this->*action)(); });
    }
    if (store.getString(keys::RewardClaimDatetime).empty()) StoreClaimTime();
    MarkOffered();
}

engine::Routine DailyRewards::CheckForRewards() {
    for (;;) {
        double nextStep = std::numeric_limits<double>::infinity();
        if (!isRewardReady) nextStep = secondsToNextStep(Check());
        // Between the countdown's steps a check changes nothing: a sleeping window wakes only for
        // the next step, and not at all while the reward waits to be claimed.
        co_await engine::pollSeconds(checkForRewardDelay, [] { return true; }, nextStep);
    }
}

// The countdown shows tenths of an hour, rounded to the nearest: it changes when the hours left
// pass the next half tenth below, and the reward is ready at none left.
double DailyRewards::secondsToNextStep(double hoursLeft) {
    const double tenths = hoursLeft * 10;
    if (tenths <= 0) return 0;
    const double nextText = tenths - (std::ceil(tenths - 0.5) - 0.5);
    // A second past the step, so the text has surely turned.
    return std::min(nextText, tenths) * 360 + 1;
}

double DailyRewards::Check() {
    const double elapsed = std::chrono::duration<double, std::ratio<3600>>(engine().wallClock().now() - LastClaim()).count();
    const std::string left = HoursText(nextRewardDelay - elapsed);
    if (timeDownRewardText) timeDownRewardText->text = "Please return " + left + " hours to claim your bonus!";
    if (elapsed >= nextRewardDelay)
        ActivateReward();
    else {
        DesactivateReward();
        if (giftStatusText) giftStatusText->text = left + "h";
    }
    return nextRewardDelay - elapsed;
}

engine::WallClock::LocalTime DailyRewards::LastClaim() {
    engine::SettingsStore& store = engine().settings();
    const std::string stored = store.getString(keys::RewardClaimDatetime);
    if (stored.empty()) return engine().wallClock().now();
    if (auto last = engine::WallClock::parseIso(stored)) return *last;
    // Written in another form (or damaged): counted as a claim made now, and kept so from here on.
    engine().log().warning("Daily rewards: the claim time \"" + stored + "\" cannot be read; it counts as a claim made now");
    StoreClaimTime();
    return engine().wallClock().now();
}

void DailyRewards::StoreClaimTime() {
    engine().settings().setString(keys::RewardClaimDatetime, engine::WallClock::toIso(engine().wallClock().now()));
}

void DailyRewards::ActivateReward() {
    isRewardReady = true;
    show(noMoreRewardsPanel, false);
    show(rewardsNotification, true);
    show(readyPanel, true);
    if (giftStatusText) giftStatusText->text = "Ready!";
    if (nextRewardIndex >= rewardsDB.rewardsCount()) return;
    const Reward& reward = rewardsDB.GetReward(nextRewardIndex);
    if (rewardImage && static_cast<int>(reward.Type) >= 0 && static_cast<int>(reward.Type) <= 6) {
        const RewardIcon& icon = IconOf(reward.Type);
        rewardImage->sprite = icon.sprite;
        rewardImage->color = icon.colour;
    }
    if (rewardAmountText) rewardAmountText->text = "+" + std::to_string(reward.Amount);
}

void DailyRewards::DesactivateReward() {
    isRewardReady = false;
    show(noMoreRewardsPanel, true);
    show(rewardsNotification, false);
    show(readyPanel, false);
}

void DailyRewards::OnClaimButtonClick() {
    // A reward is credited once: a second press before the panel closes finds nothing ready.
    if (!isRewardReady || nextRewardIndex >= rewardsDB.rewardsCount()) return;
    const Reward& reward = rewardsDB.GetReward(nextRewardIndex);
    if (player && ClaimComplete && engine().settings().getInt(keys::SoundEffectsOff) != 1)
        player->playOneShot(ClaimComplete);
    // The reward, the next index and the claim time are one commit: a close at any moment leaves
    // the reward claimed whole or still to claim.
    Wallet claim(engine().settings(), engine().log());
    const int missing = reward.Type == RewardType::Coins ? GameData::coinsWhenMissing : GameData::stockWhenMissing;
    claim.credit(storeKeyOf(reward.Type), reward.Amount, missing);
    nextRewardIndex = nextRewardIndex + 1 >= rewardsDB.rewardsCount() ? 0 : nextRewardIndex + 1;
    claim.setInt(keys::NextRewardIndex, nextRewardIndex);
    claim.setString(keys::RewardClaimDatetime, engine::WallClock::toIso(engine().wallClock().now()));
    claim.commit();
    if (reward.Type == RewardType::Coins) UpdateCoinsTextUI();
    MarkOffered();
    // Straight back to waiting, with the full wait shown at once rather than at the next check.
    Check();
}

void DailyRewards::OnOpenButtonClick() { show(rewardsCanvas, true); }

void DailyRewards::OnCloseButtonClick() { show(rewardsCanvas, false); }

void DailyRewards::UpdateCoinsTextUI() {
    if (coinsText) coinsText->text = std::to_string(GameData::Coins());
}

const RewardIcon& DailyRewards::IconOf(RewardType type) const {
    switch (type) {
        case RewardType::Coins: return iconCoinsSprite;
        case RewardType::Shovel: return iconShovelSprite;
        case RewardType::BomVetical: return iconBomVeticalSprite;
        case RewardType::BomHorizontal: return iconBomHorizontalSprite;
        case RewardType::BomBoomb: return iconBomBoombSprite;
        case RewardType::BomSpecialFive: return iconBomSpecialFiveSprite;
        case RewardType::BomSpecialSix: break;
    }
    return iconBomSpecialSixSprite;
}

void DailyRewards::MarkOffered() {
    for (size_t i = 0; i < rewardMarkers.size(); ++i) show(rewardMarkers[i], static_cast<int>(i) == nextRewardIndex);
}

}  // namespace DailyRewardSystem
