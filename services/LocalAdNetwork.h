#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "services/AdSdk.h"
#include "services/AdSettings.h"
#include "services/SecondAdNetwork.h"

// Both ad networks, played on this machine: loads take `loadLatency` seconds of network time and
// fill, fail or come back empty as the settings say; a shown ad runs `adSeconds` unless it fails to
// show or is closed first, and pays only when it ran to its end. Network time passes through
// `advance` (the game passes its unscaled frame time, so ads run while the game is frozen).
// Results are delivered from a worker thread, one at a time, while the caller of `advance` waits:
// off the main thread as a real service delivers them, yet at a deterministic moment; where no
// thread can be started (the browser) they come on the caller's thread at that moment. A callback
// must hand its work on (to the main-thread executor) rather than call back into the network.
class LocalAdNetwork final : public AdSdk, public SecondAdNetwork {
public:
    LocalAdNetwork(AdSettings settings, uint64_t seed);
    ~LocalAdNetwork() override;

    void setTestDevices(std::vector<std::string> deviceIds) override;
    void initialize(std::function<void()> onComplete) override;
    void load(AdFormat format, const std::string& unit, const std::string& keyword, LoadCallback done) override;
    bool canShow(AdId ad) const override;
    void show(AdId ad, AdEvents events) override;
    void destroy(AdId ad) override;
    void setBannerVisible(AdId banner, bool visible) override;
    void subscribeAppState(std::function<void(AppState)> changed) override;
    void openAdInspector(std::function<void()> closed) override;

    void initialize(const std::string& gameId, bool testMode, SecondAdsListener* listener) override;
    void load(const std::string& placement) override;
    void show(const std::string& placement) override;

    // The platform's side, called on the main thread.
    void advance(double seconds);
    void setAppState(AppState state);
    // Drops every callback and listener it holds, and what is on screen: its caller is going away.
    void forgetCallers();
    // The viewer closes the ad on screen; before its end it pays nothing.
    void closeShown();

    struct OnScreen {
        std::string name;  // the ad format, the placement or "Ad Inspector"
        bool rewarded = false;
        double secondsLeft = 0;
    };
    std::optional<OnScreen> onScreen() const;
    // Network seconds until something happens by itself: a load answers, an ad on screen counts
    // down or ends; none when it waits for the game.
    std::optional<double> nextEventIn() const;
    bool bannerShown() const;
    // What is being loaded, by format or placement name, in the order asked.
    std::vector<std::string> loading() const;
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    AdSettings& settings() { return settings_; }

private:
    struct Ad {
        AdFormat format;
        bool loaded = false, used = false, visible = true;
    };
    struct Timed {
        double at;
        std::string loadName;  // empty for other work
        std::function<void()> work;
    };
    struct Showing {
        OnScreen shown;
        double length = 0, closeAt = 0;
        std::function<void(bool completed)> finish;
    };

    void after(double delay, std::string loadName, std::function<void()> work);
    // Runs `callback` on the worker thread and waits for it.
    void deliver(std::function<void()> callback);
    bool chance(double share);
    // The load's outcome: empty when it filled, else the error.
    std::string loadOutcome();
    void putOnScreen(std::string name, bool rewarded, std::function<void(bool completed)> finish);
    void endShowing(bool completed);
    void work();

    AdSettings settings_;
    std::mt19937_64 random_;
    double now_ = 0;
    uint64_t nextAd_ = 1;
    std::map<AdId, Ad> ads_;
    std::multimap<double, Timed> timed_;  // equal times keep the order they were asked in
    std::optional<Showing> showing_;
    std::vector<std::function<void(AppState)>> appStateListeners_;
    std::vector<std::string> testDevices_;
    SecondAdsListener* listener_ = nullptr;
    bool secondReady_ = false;
    std::set<std::string> placementsLoaded_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
    uint64_t posted_ = 0, finished_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};
