/*
 * Turns the ad enums into fixed text for log lines and messages.
 */
#include "services/AdSdk.h"

#include "services/SecondAdNetwork.h"

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
        case AdFormat::AppOpen: return "AppOpen";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new format lacks its case.
    return "?";
}

const char* appStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

// These spellings go into the controller's log line when a second-network video ends.
const char* showCompletionName(ShowCompletion state) {
    switch (state) {
        case ShowCompletion::Completed: return "COMPLETED";
        case ShowCompletion::Skipped: return "SKIPPED";
        case ShowCompletion::Unknown: return "UNKNOWN";
    }
    return "?";
}
