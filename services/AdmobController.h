#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/AdSdk.h"
#include "services/LocalAdNetwork.h"
#include "services/SecondAdNetwork.h"


// Every advertisement of the game: the banner, an interstitial at every second end of a level from
// level 5 on, rewarded videos, the pause menu's rewarded interstitial with its countdown, app-open
// ads on a return to the foreground, and the second network when the first has nothing ready. It
// lives from the first scene that has it to the end of the game; callers reach it through
// `instance` and go on without it. Results of the networks arrive on other threads and are handed
// to the main thread before they touch anything.
class AdmobController : public engine::Component, private SecondAdsListener {
public:
    using AdId = AdSdk::AdId;
    using Hook = std::vector<std::function<void()>>;

    std::string Android_ID, IOS_ID;
    std::string OpenApp_ID, Banner_ID, Interstitial_ID, Interstitial_Reward_ID, VideoReward_ID;
    std::string AndroidSecondAdsId;
    bool TestMode = true;
    static constexpr double APPOPEN_TIMEOUT = 4 * 60 * 60;
    // In seconds of the wall clock: a game in the background counts no game time, and the ad it
    // loaded ages all the same.
    double appOpenExpireTime = 0;
    AdId appOpenAd = 0, bannerView = 0, interstitialAd = 0, rewardedInterstitialAd = 0, rewardedAd = 0;
    Hook OnAdLoadedEvent, OnAdFailedToLoadEvent, OnAdOpeningEvent, OnAdFailedToShowEvent, OnUserEarnedRewardEvent,
        OnAdClosedEvent;
    static inline AdmobController* instance = nullptr;
    float timeShowBtnAdsPause = 0;
    float timeMaxShow = 100;
    int numCompleteLevel = 0;
    // The networks; made from the build's settings when none was given before the controller woke.
    std::shared_ptr<LocalAdNetwork> network;

    static constexpr int firstLevelWithInterstitial = 5;
    static constexpr const char* interstitialVideo = "interstitialVideo";
    static constexpr const char* rewardedVideo = "rewardedVideo";

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    // The banner shown or hidden by the living controller; nothing without one.
    static void setBanner(bool shown);
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();
    void DisableButtonAdsInterstitial();
    void ActiveButtonAdsInterstitial();
    void OpenAdInspector();

    void InitAdmob();
    bool IsAppOpenAdAvailable() const;
    void OnAppStateChanged(AppState state);

private:
    void HandleInitCompleteAction();
    void RequestBannerAd();
    void RequestAndLoadAppOpenAd();
    void RequestInterstitial();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadRewardedInterstitialAd();
    void ShowInterstitialSecond();
    void showAdButton(bool usable);
    // The opened and closed hooks for a full-screen ad, with more to do on close.
    AdEvents fullScreenEvents(std::function<void()> closed = {});
    // A rewarded ad's events: `reward` once, and only for an ad watched to its end.
    AdEvents rewardEvents(std::function<void()> reward, std::function<void()> closedUnpaid);
    // A load whose ad, when one comes, replaces the one in `slot`; `then` follows with the ad, or 0.
    AdSdk::LoadCallback keepIn(AdId& slot, std::function<void(AdId)> then = {});
    // Runs `work` on the main thread in a coming frame, unless this controller is gone by then.
    void onMain(std::function<void()> work);
    // The wall clock, in seconds.
    double now() const;
    AdSdk& sdk() { return *network; }
    SecondAdNetwork& second() { return *network; }

    void onInitializationComplete() override;
    void onInitializationFailed(const std::string& error) override;
    void onAdLoaded(const std::string& placement) override;
    void onAdFailedToLoad(const std::string& placement, const std::string& error) override;
    void onShowFailure(const std::string& placement, const std::string& error) override;
    void onShowStart(const std::string& placement) override;
    void onShowClick(const std::string& placement) override;
    void onShowComplete(const std::string& placement, ShowCompletion state) override;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool duplicate_ = false;
    bool appStateSubscribed_ = false;
    uint64_t foregroundListener_ = 0;  // the engine's word of the application's state, passed to the network
    bool rewardedLoading_ = false;
    bool frozenBySecondNetwork_ = false;
    std::string requestKeyword_;
    std::string testDeviceId_;
};
