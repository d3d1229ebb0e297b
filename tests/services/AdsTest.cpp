#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progression/RewardVideoButton.h"
#include "services/AdSettings.h"
#include "services/AdmobController.h"
#include "services/LocalAdNetwork.h"

namespace {

// A home scene that brings the controller and the video tab, and empty level scenes 1 … 20.
struct Ads {
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};
    RewardVideoButton* videos = nullptr;
    engine::Label* series2 = nullptr;

    explicit Ads(AdSettings settings = {}) {
        AdSettings::use(settings);
        engine.random().setSeed(3);
        engine.scenes().add("Home", 0, [this](engine::Scene& s) {
            s.createObject("AdmobController")->addComponent<AdmobController>();
            engine::GameObject* tab = s.createObject("Video Menu");
            videos = tab->addComponent<RewardVideoButton>();
            series2 = s.createObject("Video2 Left")->addComponent<engine::Label>();
            videos->textButton2 = series2;
        });
        engine.scenes().addRange(1, 20, [](int n) { return "Level " + std::to_string(n); }, [](engine::Scene&) {});
        engine.scenes().load("Home");
        backend.step(2);
        backend.advance(4);  // the networks initialise and every first load has come back
    }
    ~Ads() { AdSettings::use({}); }

    AdmobController& ads() { return *AdmobController::instance; }
    LocalAdNetwork& net() { return *ads().network; }
    std::string shown() {
        const auto s = net().onScreen();
        return s ? s->name : "";
    }
    void atLevel(int n) {
        engine.scenes().load(n);
        backend.step(2);
    }
    // An end of a level, and the ad it brings watched to its end.
    std::string endLevel() {
        ads().ShowInterstitial();
        backend.advance(1);
        const std::string seen = shown();
        backend.advance(net().settings().adSeconds + 1.5);
        return seen;
    }
    int coins() { return engine.settings().getInt("Coins"); }
};

}  // namespace

TEST(Interstitial, NeverOnTheFirstFourLevelsThenEverySecondEndOfALevel) {
    Ads t;
    for (int level = 1; level <= 4; ++level) {
        t.atLevel(level);
        EXPECT_EQ(t.endLevel(), "") << "level " << level;
        EXPECT_EQ(t.endLevel(), "") << "level " << level;
    }
    EXPECT_EQ(t.ads().numCompleteLevel, 0);
    // Wins and losses both end a level: the offers count alike.
    const char* expected[] = {"", "Interstitial", "", "Interstitial", "", "Interstitial"};
    for (int i = 0; i < 6; ++i) {
        t.atLevel(5 + i);
        EXPECT_EQ(t.endLevel(), expected[i]) << "end " << i + 1 << " from level 5";
    }
    EXPECT_EQ(t.ads().numCompleteLevel, 6);
}

TEST(Interstitial, WithNoneReadyTheBannerHidesAndTheSecondNetworkShowsFrozen) {
    Ads t;
    t.atLevel(7);
    ASSERT_TRUE(t.net().bannerShown());
    t.net().settings().fillRate = 0;  // the first network stops filling; the placements are loaded
    t.ads().interstitialAd = 0;
    t.ads().ShowInterstitial();
    t.ads().ShowInterstitial();
    EXPECT_FALSE(t.net().bannerShown());
    t.backend.advance(0.6);
    EXPECT_EQ(t.shown(), "");
    t.backend.step(12);  // frames, not game time: the game is about to stand still
    EXPECT_EQ(t.shown(), "interstitialVideo");
    EXPECT_EQ(t.engine.clock().timeScale(), 0);
    t.backend.advance(t.net().settings().adSeconds + 0.5);
    EXPECT_EQ(t.shown(), "");
    EXPECT_EQ(t.engine.clock().timeScale(), 1);
    EXPECT_TRUE(t.engine.log().contains("ads: the second network's interstitialVideo ended COMPLETED"));
}

TEST(SecondNetwork, AShowThatFailsAfterItStartedUnfreezesTheGame) {
    // On the main menu, whose shop holds the video buttons.
    Ads t;
    t.net().settings().showFailureRate = 1;
    t.ads().rewardedAd = 0;
    t.videos->ShowRewardVideo("Video1");
    t.backend.step(3);
    EXPECT_EQ(t.engine.clock().timeScale(), 0);
    t.backend.advance(1);
    EXPECT_EQ(t.engine.clock().timeScale(), 1);
    EXPECT_EQ(t.coins(), 0);
}

TEST(RewardVideo, TheSeriesPayOnlyForVideosWatchedToTheEnd) {
    Ads t;
    t.engine.settings().setInt("NumShowVideo2", 2);
    t.engine.settings().setInt("NumShowVideo5", 0);  // never set up: pays at the next video
    const double length = t.net().settings().adSeconds;
    auto watch = [&](const std::string& id, bool toTheEnd) {
        t.videos->ShowRewardVideo(id);
        t.backend.advance(toTheEnd ? length + 0.5 : length / 4);
        if (!toTheEnd) t.net().closeShown();
        t.backend.advance(3);  // the closing reaches the game; the next video loads
    };
    watch("Video2", true);
    EXPECT_EQ(t.series2->text, "1 Watch Video");
    EXPECT_EQ(t.coins(), 0);
    watch("Video2", false);
    EXPECT_EQ(t.engine.settings().getInt("NumShowVideo2"), 1);
    EXPECT_EQ(t.coins(), 0);
    watch("Video2", true);
    EXPECT_EQ(t.coins(), 70);
    EXPECT_EQ(t.series2->text, "2 Watch Video");
    EXPECT_EQ(t.engine.settings().getInt("NumShowVideo2"), 2);
    watch("Video5", true);
    EXPECT_EQ(t.coins(), 270);
    EXPECT_EQ(t.engine.settings().getInt("NumShowVideo5"), 5);
    watch("Video1", true);
    EXPECT_EQ(t.coins(), 300);
    t.videos->typeButton.clear();
    watch("", true);
    EXPECT_EQ(t.coins(), 300);
}

TEST(RewardVideo, AViewerWhoClosesEarlyIsNeverPaidOnEitherNetwork) {
    AdSettings s;
    s.earlyCloseRate = 1;
    Ads t(s);
    t.videos->ShowRewardVideo("Video1");
    EXPECT_EQ(t.shown(), "Rewarded");
    t.backend.advance(s.adSeconds + 2);
    EXPECT_EQ(t.shown(), "");
    EXPECT_EQ(t.coins(), 0);
    // The spent video was replaced at once, and that one too is closed early.
    ASSERT_NE(t.ads().rewardedAd, 0u);
    t.ads().rewardedAd = 0;
    t.videos->ShowRewardVideo("Video1");
    EXPECT_EQ(t.shown(), "rewardedVideo");
    t.backend.advance(s.adSeconds + 2);
    EXPECT_EQ(t.coins(), 0);
    EXPECT_EQ(t.engine.clock().timeScale(), 1);
    EXPECT_TRUE(t.engine.log().contains("ads: the second network's rewardedVideo ended SKIPPED"));
}

TEST(RewardVideo, WithNoRewardedAdTheSecondNetworkPaysOnce) {
    Ads t;
    t.ads().rewardedAd = 0;
    t.videos->ShowRewardVideo("Video1");
    EXPECT_EQ(t.shown(), "rewardedVideo");
    t.backend.advance(t.net().settings().adSeconds + 1);
    EXPECT_EQ(t.coins(), 30);
    EXPECT_TRUE(t.engine.log().contains("ads: the second network's rewarded video paid"));
    // It asked for a new rewarded ad too: the next video is the first network's again.
    t.videos->ShowRewardVideo("Video1");
    EXPECT_EQ(t.shown(), "Rewarded");
}

TEST(AppOpen, ShownOnReturnOnlyWhenLoadedLessThanFourHoursAgoAndAnsweredOnce) {
    Ads t;
    t.ads().InitAdmob();  // a recovery run: it must not subscribe a second time
    t.backend.advance(2);
    t.net().setAppState(AppState::Background);
    t.net().setAppState(AppState::Foreground);
    t.backend.step();
    EXPECT_EQ(t.shown(), "AppOpen");
    int returns = 0;
    for (const auto& e : t.engine.log().entries()) returns += e.text == "App State is Foreground";
    EXPECT_EQ(returns, 1);
    t.net().closeShown();
    t.backend.advance(4);  // a new one was asked for 2 s after the return
    ASSERT_TRUE(t.ads().IsAppOpenAdAvailable());
    t.ads().appOpenExpireTime =  // as if loaded four hours ago
        std::chrono::duration<double>(t.engine.wallClock().now().time_since_epoch()).count();
    t.net().setAppState(AppState::Foreground);
    t.backend.step();
    EXPECT_EQ(t.shown(), "");
}

TEST(LocalAdNetwork, ResultsArriveOnAnotherThreadAfterTheLatency) {
    AdSettings s;
    s.loadLatency = 2;
    s.fillRate = 0;
    LocalAdNetwork net(s, 1);
    std::thread::id seenOn;
    std::string error;
    net.load(AdFormat::Interstitial, "unit", "word", [&](AdSdk::AdId ad, const std::string& e) {
        seenOn = std::this_thread::get_id();
        error = ad ? "" : e;
    });
    EXPECT_EQ(net.loading(), std::vector<std::string>{"Interstitial"});
    net.advance(1.9);
    EXPECT_EQ(error, "");
    net.advance(0.2);
    EXPECT_EQ(error, "no fill");
    EXPECT_NE(seenOn, std::this_thread::get_id());
    EXPECT_TRUE(net.loading().empty());
}
