/*
 * Runs the game's ads over two networks that share one object. Awake copies the settings and makes
 * the network, start registers the listeners and begins the first loads, and update drives network
 * time. Each load fills an id slot, the Show methods use what the slot holds, and the second
 * network steps in when an interstitial or rewarded video is not there. Network callbacks pass
 * through onMain, which drops their work once the controller is gone.
 */
#include "services/AdmobController.h"

#include <chrono>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Ui.h"
#include "progression/PauseMenu.h"
#include "progression/RewardVideoButton.h"
#include "progression/UIManager.h"
#include "services/AdScreen.h"
#include "services/AdSettings.h"
#include "services/LocalAdNetwork.h"

namespace {

// The loop walks the hook's own vector, so a hook must not add to or remove from that list while
// it runs. Empty functions are skipped.
void raise(const AdmobController::Hook& hook) {
    for (const auto& fn : hook)
        if (fn) fn();
}

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void AdmobController::awake() {
    // Another controller already lives, so this one goes. The flag makes start, update and
    // fixedUpdate return early if they still run, and keeps onDestroy from touching a network.
    if (instance && instance != this) {
        duplicate_ = true;
        scene().destroy(&gameObject());
        return;
    }
    const AdSettings& settings = AdSettings::inUse();
    OpenApp_ID = settings.openAppUnit;
    Banner_ID = settings.bannerUnit;
    Interstitial_ID = settings.interstitialUnit;
    Interstitial_Reward_ID = settings.rewardedInterstitialUnit;
    VideoReward_ID = settings.rewardedUnit;
    AndroidSecondAdsId = settings.secondNetworkGameId;
    TestMode = settings.testMode;
    requestKeyword_ = settings.requestKeyword;
    testDeviceId_ = settings.testDeviceId;
    // A network given beforehand is kept; otherwise one is made with a seed from the engine's
    // random numbers.
    if (!network)
        network = std::make_shared<LocalAdNetwork>(settings, static_cast<uint64_t>(engine().random().range(0, 1 << 30)));
    // The network now holds a raw pointer to this listener, which is why onDestroy makes it forget
    // its callers.
    second().initialize(AndroidSecondAdsId, TestMode, this);
    invoke("LoadInitializationSecondAds", 2, [this] { second().load(interstitialVideo); });
    invoke("LoadSecondAdsVideo", 2, [this] { second().load(rewardedVideo); });
}

void AdmobController::start() {
    if (duplicate_) return;
    engine().scenes().keepAcrossLoads(gameObject());
    instance = this;
    // The screen is optional; it can be built here because awake has already made the network.
    if (auto* screen = gameObject().getComponent<AdScreen>()) screen->build(*network);
    // The lambda holds the network by shared pointer and not the controller, so the network lives
    // as long as the listener. The state comes back through the network's subscription as
    // OnAppStateChanged.
    foregroundListener_ = engine().addForegroundListener([network = network](bool foreground) {
        network->setAppState(foreground ? AppState::Foreground : AppState::Background);
    });
    InitAdmob();
    invoke("ShowBanner", 2, [this] { ShowBanner(); });
}

void AdmobController::onDestroy() {
    *alive_ = false;
    // Zero means start never registered a listener, as with a duplicate.
    if (foregroundListener_) engine().removeForegroundListener(foregroundListener_);
    if (instance == this) instance = nullptr;
    // The network may outlive this controller: nothing it still holds may call back into it.
    if (network && !duplicate_) network->forgetCallers();
}

void AdmobController::update() {
    if (!network || duplicate_) return;
    // Unscaled time keeps ads running while the game is frozen. A second-network video sets the
    // time scale to 0, and with scaled time it would never reach its end.
    network->advance(engine().clock().unscaledDeltaTime());
    // Network time is real time: the game sleeps no longer than until the network's next event.
    if (const auto next = network->nextEventIn()) engine().wakeIn(*next);
}

void AdmobController::onMain(std::function<void()> work) {
    // The work usually captures a raw this. The shared flag outlives the controller, and it is
    // read when the work runs, not when it is posted, so a controller destroyed in between is
    // noticed.
    engine().mainThread().post([alive = alive_, work = std::move(work)] {
        if (*alive) work();
    });
}

double AdmobController::now() const {
    return std::chrono::duration<double>(engine().wallClock().now().time_since_epoch()).count();
}

AdEvents AdmobController::fullScreenEvents(std::function<void()> closed) {
    AdEvents events;
    events.opened = [this] { onMain([this] { raise(OnAdOpeningEvent); }); };
    // The general hooks are raised before the caller's own step, both in the same piece of
    // main-thread work.
    events.closed = [this, closed = std::move(closed)] {
        onMain([this, closed] {
            raise(OnAdClosedEvent);
            if (closed) closed();
        });
    };
    return events;
}

AdEvents AdmobController::rewardEvents(std::function<void()> reward, std::function<void()> closedUnpaid) {
    // Shared by the reward and close callbacks, which are copied separately. The reward is
    // reported before the close, so by the time the close runs this tells whether the ad paid.
    auto paid = std::make_shared<bool>(false);
    // An ad closed before its end is spent and pays nothing: the next one is asked for at once.
    AdEvents events = fullScreenEvents([paid, closedUnpaid = std::move(closedUnpaid)] {
        if (!*paid) closedUnpaid();
    });
    events.earnedReward = [this, paid, reward = std::move(reward)] {
        onMain([paid, reward] {
            // A repeated reward report pays nothing more.
            if (*paid) return;
            *paid = true;
            reward();
        });
    };
    return events;
}

// The slot is taken by reference and written later, so it must be a field of this controller. If
// it holds 7 and ad 9 arrives, 7 is destroyed and 9 kept; a failed load brings 0 and leaves 7 in
// place. The follow-up runs in both cases.
AdSdk::LoadCallback AdmobController::keepIn(AdId& slot, std::function<void(AdId)> then) {
    return [this, &slot, then = std::move(then)](AdId ad, const std::string&) {
        onMain([this, &slot, then, ad] {
            if (ad) {
                if (slot) network->destroy(slot);
                slot = ad;
            }
            if (then) then(ad);
        });
    };
}

// Start-up and recovery.

void AdmobController::InitAdmob() {
    // Called at start and again whenever an interstitial or rewarded video is missing, so
    // everything here must bear repeating.
    network->setTestDevices({"SIMULATOR", testDeviceId_});
    sdk().initialize([this] { onMain([this] { HandleInitCompleteAction(); }); });
    // Once: a recovery run subscribing again would answer each return to the foreground twice.
    if (!appStateSubscribed_) {
        appStateSubscribed_ = true;
        network->subscribeAppState([this](AppState state) { onMain([this, state] { OnAppStateChanged(state); }); });
    }
    // These loads do not wait for the initialization to finish; only the banner does. The app-open
    // and interstitial requests drop the ad they hold, while the rewarded one returns if a load is
    // already under way.
    RequestAndLoadAppOpenAd();
    RequestAndLoadRewardedAd();
    RequestInterstitial();
}

void AdmobController::HandleInitCompleteAction() {
    engine().log().info("Initialization complete.");
    RequestBannerAd();
}

// Banner.

void AdmobController::RequestBannerAd() {
    if (bannerView) network->destroy(bannerView);
    // Cleared at once, so ShowBanner and HideBanner do nothing until the new banner arrives, and
    // the load callback does not destroy the old id a second time.
    bannerView = 0;
    network->load(AdFormat::Banner, Banner_ID, requestKeyword_,
                  keepIn(bannerView, [this](AdId ad) { raise(ad ? OnAdLoadedEvent : OnAdFailedToLoadEvent); }));
}

void AdmobController::setBanner(bool shown) {
    if (!instance) return;
    if (shown) instance->ShowBanner();
    else instance->HideBanner();
}

void AdmobController::ShowBanner() {
    if (bannerView) network->setBannerVisible(bannerView, true);
}

void AdmobController::HideBanner() {
    if (bannerView) network->setBannerVisible(bannerView, false);
}

// App-open ad.

void AdmobController::RequestAndLoadAppOpenAd() {
    if (appOpenAd) network->destroy(appOpenAd);
    appOpenAd = 0;
    network->load(AdFormat::AppOpen, OpenApp_ID, requestKeyword_, keepIn(appOpenAd, [this](AdId ad) {
                      // Four hours are 14400 seconds: an ad that arrives at 1000 can be shown
                      // until just before 15400. A failed load leaves the old time, which does not
                      // matter because the slot is already 0.
                      if (ad) appOpenExpireTime = now() + APPOPEN_TIMEOUT;
                  }));
}

bool AdmobController::IsAppOpenAdAvailable() const {
    return appOpenAd && network->canShow(appOpenAd) && now() < appOpenExpireTime;
}

void AdmobController::OnAppStateChanged(AppState state) {
    engine().log().info(std::string("App State is ") + appStateName(state));
    // Going to the background is only logged.
    if (state != AppState::Foreground) return;
    if (IsAppOpenAdAvailable()) network->show(appOpenAd, fullScreenEvents());
    // Asked for whether or not an ad was shown, so a missing or expired one is replaced too.
    invoke("RequestAndLoadAppOpenAd", 2, [this] { RequestAndLoadAppOpenAd(); });
}

// Interstitial.

void AdmobController::RequestInterstitial() {
    if (interstitialAd) network->destroy(interstitialAd);
    interstitialAd = 0;
    network->load(AdFormat::Interstitial, Interstitial_ID, requestKeyword_, keepIn(interstitialAd));
}

void AdmobController::ShowInterstitial() {
    // Returns before counting, so the ends of earlier levels do not shift the rhythm below.
    if (engine().scenes().activeBuildIndex() < firstLevelWithInterstitial) return;
    // The count before the increment decides: 0 returns, 1 shows, 2 returns, 3 shows, so the
    // second, fourth and later even calls get an ad.
    const int c = numCompleteLevel++;
    if (c % 2 == 0) return;
    if (interstitialAd && network->canShow(interstitialAd)) {
        network->show(interstitialAd, fullScreenEvents());
        invoke("LoadInterstitial", 1, [this] { RequestInterstitial(); });
        return;
    }
    // Nothing is ready: the first network is started afresh for the next time, and after 0.7
    // seconds the second network's video fills this turn.
    HideBanner();
    InitAdmob();
    invoke("DelayShowInterSecond", 0.7, [this] { ShowInterstitialSecond(); });
}

void AdmobController::ShowInterstitialSecond() {
    second().show(interstitialVideo);
    // The interstitial is reloaded by time, because onShowComplete reloads only the rewarded
    // video.
    invoke("LoadInitializationSecondAds", 1, [this] { second().load(interstitialVideo); });
}

// Rewarded video.

void AdmobController::RequestAndLoadRewardedAd() {
    // One load at a time: every failure asks again at once, and recovery runs must not multiply that.
    if (rewardedLoading_) return;
    // Set before the load and cleared first in its callback; if it were still set there, the retry
    // after a failure would return at once and no rewarded ad would ever come.
    rewardedLoading_ = true;
    network->load(AdFormat::Rewarded, VideoReward_ID, requestKeyword_, keepIn(rewardedAd, [this](AdId ad) {
                      rewardedLoading_ = false;
                      if (!ad) RequestAndLoadRewardedAd();
                  }));
}

void AdmobController::ShowRewardedAd() {
    // InitAdmob already asks for a rewarded ad, so the request after it stops at the loading flag
    // while that load runs. The player gets the second network's video meanwhile.
    if (!rewardedAd) {
        InitAdmob();
        RequestAndLoadRewardedAd();
        second().show(rewardedVideo);
        return;
    }
    // Either ending asks for the next ad: one second after a reward, or at once when the ad closed
    // unpaid.
    network->show(rewardedAd, rewardEvents(
                                  [this] {
                                      engine().log().info("ads: the rewarded video paid");
                                      if (RewardVideoButton::instance) RewardVideoButton::instance->FinishedVideoAds();
                                      invoke("LoadVideoReward", 1, [this] { RequestAndLoadRewardedAd(); });
                                  },
                                  [this] { RequestAndLoadRewardedAd(); }));
}

// Rewarded interstitial.

void AdmobController::RequestAndLoadRewardedInterstitialAd() {
    network->load(AdFormat::RewardedInterstitial, Interstitial_Reward_ID, requestKeyword_, keepIn(rewardedInterstitialAd));
}

void AdmobController::ShowRewardedInterstitialAd() {
    // With no ad held, this call only starts a load; a later one can show it.
    if (!rewardedInterstitialAd) {
        RequestAndLoadRewardedInterstitialAd();
        return;
    }
    network->show(rewardedInterstitialAd, rewardEvents(
                                              [this] {
                                                  // The coins need a living pause menu, but the next
                                                  // ad is requested either way.
                                                  if (PauseMenu::instance) PauseMenu::instance->AddCoins();
                                                  RequestAndLoadRewardedInterstitialAd();
                                              },
                                              [this] { RequestAndLoadRewardedInterstitialAd(); }));
}

// The pause menu's ad button.

void AdmobController::fixedUpdate() {
    if (duplicate_) return;
    // Counts whether or not the game is paused, so time spent playing shortens the wait seen in
    // the pause menu.
    timeShowBtnAdsPause += static_cast<float>(engine::Clock::fixedDelta);
    const UIManager* ui = UIManager::instance;
    const bool paused = ui && ui->isPause;
    if (timeShowBtnAdsPause > timeMaxShow && paused) {
        ActiveButtonAdsInterstitial();
    } else if (paused && PauseMenu::instance && PauseMenu::instance->timeDownText) {
        // The cast cuts off the fraction: with a limit of 100 and 37.5 counted, 62.5 left reads
        // "62s". Once the limit is passed, the branch above takes over and this text is no longer
        // written.
        const int left = static_cast<int>(timeMaxShow - timeShowBtnAdsPause);
        PauseMenu::instance->timeDownText->text = std::to_string(std::max(left, 0)) + "s";
    }
}

// Starts the wait over: the countdown takes the icon's place and runs from the full timeMaxShow
// again.
void AdmobController::DisableButtonAdsInterstitial() {
    showAdButton(false);
    timeShowBtnAdsPause = 0;
}

void AdmobController::ActiveButtonAdsInterstitial() { showAdButton(true); }

// Usable: the button taps and shows its icon; resting: its countdown shows instead.
void AdmobController::showAdButton(bool usable) {
    // Looked up by name on every call, because the controller outlives scenes and a kept pointer
    // would go stale. Without such a button only the menu's parts change.
    if (auto* o = engine().activeScene().find("Ads Button"))
        if (auto* button = o->getComponent<engine::Button>()) button->interactable = usable;
    if (PauseMenu* menu = PauseMenu::instance) {
        if (menu->timeDownText) show(&menu->timeDownText->gameObject(), !usable);
        show(menu->image, usable);
    }
}

void AdmobController::OpenAdInspector() {
    network->openAdInspector([] {});
}

// The second network's listener: called on the network's thread.

void AdmobController::onInitializationComplete() {
    // Loading is moved to the main thread like everything else that touches the controller.
    onMain([this] {
        second().load(interstitialVideo);
        second().load(rewardedVideo);
    });
}

// These four reports change nothing here; they exist because the listener interface asks for them.
void AdmobController::onInitializationFailed(const std::string&) {}
void AdmobController::onAdLoaded(const std::string&) {}
void AdmobController::onAdFailedToLoad(const std::string&, const std::string&) {}
void AdmobController::onShowClick(const std::string&) {}

void AdmobController::onShowStart(const std::string&) {
    onMain([this] {
        // Remembers that this video stopped the clock, so that onShowFailure can tell a failure in
        // mid-video from one before the start.
        frozenBySecondNetwork_ = true;
        engine().clock().setTimeScale(0);
    });
}

void AdmobController::onShowFailure(const std::string& placement, const std::string&) {
    onMain([this, placement] {
        // A video that fails after it started must not leave the game frozen, nor the placement spent.
        if (!frozenBySecondNetwork_) return;
        // A failure before any start has already returned above, which leaves the time scale alone
        // and keeps a pause set elsewhere in force.
        frozenBySecondNetwork_ = false;
        engine().clock().setTimeScale(1);
        second().load(placement);
    });
}

void AdmobController::onShowComplete(const std::string& placement, ShowCompletion state) {
    onMain([this, placement, state] {
        engine().log().info("ads: the second network's " + placement + " ended " + showCompletionName(state));
        if (placement == rewardedVideo) {
            // Only a completed video pays; skipped and unknown endings just lead to the reload.
            if (state == ShowCompletion::Completed) {
                engine().log().info("ads: the second network's rewarded video paid");
                if (RewardVideoButton::instance) RewardVideoButton::instance->FinishedVideoAds();
            }
            // A skipped video is spent too: without a new one the fallback would stay empty.
            second().load(rewardedVideo);
        }
        // Every ending of either placement lets the game run again, and clearing the flag makes a
        // late failure report do nothing.
        frozenBySecondNetwork_ = false;
        engine().clock().setTimeScale(1);
    });
}
