#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Log;
}

// The build's advertising settings (config/ads.json): the ad units and identifiers, and how the
// local ad network behaves — how often it fills, how long a load takes, how often loads and shows
// fail and how often a viewer closes an ad before its end.
struct AdSettings {
    std::string openAppUnit = "local-ads/app-open";
    std::string bannerUnit = "local-ads/banner";
    std::string interstitialUnit = "local-ads/interstitial";
    std::string rewardedInterstitialUnit = "local-ads/rewarded-interstitial";
    std::string rewardedUnit = "local-ads/rewarded";
    std::string secondNetworkGameId = "0000000";
    bool testMode = true;
    std::string testDeviceId = "00000000000000000000000000000000";
    std::string requestKeyword = "puzzle";

    double fillRate = 1;         // share of loads that bring an ad
    double loadLatency = 1;      // seconds from a load to its result
    double loadFailureRate = 0;  // share of loads that fail with a network error
    double showFailureRate = 0;  // share of shows that fail once started
    double earlyCloseRate = 0;   // share of shown ads the viewer closes half-way
    double adSeconds = 5;        // how long a full-screen ad runs

    // The fields of `json` that are valid replace these; each refused one is described in the result.
    std::vector<std::string> apply(const nlohmann::json& json);

    // From a file; a missing file keeps the built-in values, and every refused value is logged.
    static AdSettings read(const std::filesystem::path& file, engine::Log& log);
    static void use(AdSettings settings);
    static const AdSettings& inUse();
};
