#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/WallClock.h"
#include "progression/RewardsDatabase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace DailyRewardSystem {

// A reward kind's picture: a sprite and its tint.
struct RewardIcon {
    std::string sprite;
    engine::Color colour{1, 1, 1, 1};
};

// The main menu's recurring gift: 23 hours after the last claim the next reward of the list can be
// claimed. The position in the list and the time of the last claim live in the store; the time is
// the engine's wall clock, written in one fixed form.
class DailyRewards : public engine::Component {
public:
    engine::Label* coinsText = nullptr;
    engine::GameObject* rewardsCanvas = nullptr;
    engine::Button* openButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Image* rewardImage = nullptr;
    engine::Label* rewardAmountText = nullptr;
    engine::Button* claimButton = nullptr;
    engine::GameObject* rewardsNotification = nullptr;
    engine::GameObject* noMoreRewardsPanel = nullptr;
    engine::Label* timeDownRewardText = nullptr;
    RewardIcon iconCoinsSprite, iconShovelSprite, iconBomVeticalSprite, iconBomHorizontalSprite, iconBomBoombSprite,
        iconBomSpecialFiveSprite, iconBomSpecialSixSprite;
    RewardsDatabase rewardsDB;
    double nextRewardDelay = 23;     // hours
    float checkForRewardDelay = 5;   // seconds
    engine::AudioSource* player = nullptr;
    engine::ClipRef ClaimComplete;
    int nextRewardIndex = 0;
    bool isRewardReady = false;

    // The panel's wiring: the part shown while a reward is ready (the offered reward and the claim
    // button), the gift button's short status ("5.5h", "Ready!"), and one marker per list entry,
    // shown on the entry offered next.
    engine::GameObject* readyPanel = nullptr;
    engine::Label* giftStatusText = nullptr;
    std::vector<engine::GameObject*> rewardMarkers;

    void start() override;

    void Initialize();
    engine::Routine CheckForRewards();
    void ActivateReward();
    void DesactivateReward();
    void OnClaimButtonClick();
    void OnOpenButtonClick();
    void OnCloseButtonClick();
    void UpdateCoinsTextUI();

    // The hours left as the waiting text gives them: one decimal, ties to the even digit, in the
    // shortest form with a decimal point (23 → "23", 0.04 → "0", 5.25 → "5.2").
    static std::string HoursText(double hours);

private:
    // One readiness check: the waiting texts, then ready or waiting; returns the hours left.
    double Check();
    static double secondsToNextStep(double hoursLeft);
    // The time of the last claim; a stored text that cannot be read counts as a claim made now.
    engine::WallClock::LocalTime LastClaim();
    void StoreClaimTime();
    const RewardIcon& IconOf(RewardType type) const;
    void MarkOffered();
};

}  // namespace DailyRewardSystem
