#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The mobile-ads service as the game uses it. Every callback may arrive on another thread; the
// caller hands it to the main thread before touching the game.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
enum class AppState { Foreground, Background };

const char* adFormatName(AdFormat format);
const char* appStateName(AppState state);

// What a shown full-screen ad reports: opened, then at most one reward (only for an ad watched to
// its end), then closed. An ad that cannot show reports only `failedToShow`.
struct AdEvents {
    std::function<void()> opened, closed, earnedReward, failedToShow;
};

class AdSdk {
public:
    using AdId = uint64_t;  // 0: none
    // `ad` is 0 when the load failed, with `error` saying why.
    using LoadCallback = std::function<void(AdId ad, const std::string& error)>;

    virtual ~AdSdk() = default;
    virtual void setTestDevices(std::vector<std::string> deviceIds) = 0;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual void load(AdFormat format, const std::string& unit, const std::string& keyword, LoadCallback done) = 0;
    virtual bool canShow(AdId ad) const = 0;
    virtual void show(AdId ad, AdEvents events) = 0;
    virtual void destroy(AdId ad) = 0;
    virtual void setBannerVisible(AdId banner, bool visible) = 0;
    virtual void subscribeAppState(std::function<void(AppState)> changed) = 0;
    virtual void openAdInspector(std::function<void()> closed) = 0;
};
