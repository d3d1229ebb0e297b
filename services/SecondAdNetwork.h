/*
 * Splits an ad network into requests and answers: initialize, load and show return nothing, so
 * their outcome reaches the caller only through the listener given to `initialize`.
 */
#pragma once
#include <string>

// The fallback network: placements loaded and shown by name, results through one listener, which
// may be called on another thread.
enum class ShowCompletion { Completed, Skipped, Unknown };

const char* showCompletionName(ShowCompletion state);

class SecondAdsListener {
public:
    virtual ~SecondAdsListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(const std::string& error) = 0;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdFailedToLoad(const std::string& placement, const std::string& error) = 0;
    virtual void onShowFailure(const std::string& placement, const std::string& error) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    // Its arrival alone does not mean that the ad was watched to the end; `state` has to be
    // checked for Completed.
    virtual void onShowComplete(const std::string& placement, ShowCompletion state) = 0;
};

class SecondAdNetwork {
public:
    // Virtual, so that an implementation can be destroyed through this interface.
    virtual ~SecondAdNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode, SecondAdsListener* listener) = 0;
    virtual void load(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
};
