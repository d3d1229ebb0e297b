/*
 * Simulates two ad services on one clock, `now_`, which moves only in advance(). Loads,
 * initializations and late show failures wait in `timed_` until the clock reaches them; an ad on
 * screen sits in `showing_` and is counted down by the same call. Every result goes through
 * deliver(), which runs it on the worker thread and blocks until it is done. Both services share
 * the random generator, the settings and the single screen slot, so an ad of one keeps the other
 * from showing.
 */
#include "services/LocalAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace {
constexpr double failAfterStart = 0.5;  // a show that fails, fails this long after it started
}

LocalAdNetwork::LocalAdNetwork(AdSettings settings, uint64_t seed) : settings_(std::move(settings)), random_(seed) {
    try {
        // Started in the body, when all members exist. If it fails, worker_ stays unjoinable,
        // which is how deliver() and the destructor know that there is no thread.
        worker_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // A platform without threads (the browser): results come on the caller's thread instead,
        // at the same moment.
    }
}

LocalAdNetwork::~LocalAdNetwork() {
    if (!worker_.joinable()) return;
    {
        // Set under the mutex, so the worker cannot test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void LocalAdNetwork::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || finished_ != posted_; });
        // A job posted before the stop is still run, as this returns only when both counters
        // agree.
        if (finished_ == posted_) return;  // stopping, nothing left
        auto job = std::move(job_);
        // The job runs without the mutex, so a slow callback does not hold it.
        lock.unlock();
        job();
        lock.lock();
        // Counted only after the job has returned; this is what releases the caller waiting in
        // deliver().
        ++finished_;
        wake_.notify_all();
    }
}

void LocalAdNetwork::deliver(std::function<void()> callback) {
    if (!callback) return;
    if (!worker_.joinable()) {
        callback();
        return;
    }
    std::unique_lock lock(mutex_);
    job_ = std::move(callback);
    ++posted_;
    wake_.notify_all();
    // Waiting here keeps the single `job_` slot free for the next call: with posted_ at 3 and
    // finished_ at 2, it sleeps until the worker makes it 3. A callback that called deliver() from
    // the worker would wait for itself.
    wake_.wait(lock, [this] { return finished_ == posted_; });
}

bool LocalAdNetwork::chance(double share) {
    // Shares of 0 and 1 are settled without drawing a number, so they leave the random sequence
    // where it was.
    if (share <= 0) return false;
    if (share >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(random_) < share;
}

std::string LocalAdNetwork::loadOutcome() {
    // Failure is drawn first and fill only among the rest: with a failure rate of 0.1 and a fill
    // rate of 0.8, 10% are errors, 18% have no fill and 72% load.
    if (chance(settings_.loadFailureRate)) return "network error";
    if (!chance(settings_.fillRate)) return "no fill";
    return {};
}

void LocalAdNetwork::after(double delay, std::string loadName, std::function<void()> work) {
    timed_.emplace(now_ + delay, Timed{now_ + delay, std::move(loadName), std::move(work)});
}

void LocalAdNetwork::advance(double seconds) {
    const double end = now_ + std::max(0.0, seconds);
    while (!timed_.empty() && timed_.begin()->first <= end) {
        // Taken out of the map before it runs, so the work may add entries or clear the map
        // without destroying itself.
        auto node = timed_.extract(timed_.begin());
        // The clock stops at each entry's own time. In advance(3) from 0, work due at 1 that asks
        // for something 0.5 later gets 1.5, still within this call.
        now_ = std::max(now_, node.key());
        node.mapped().work();
    }
    now_ = end;
    if (!showing_) return;
    showing_->shown.secondsLeft -= std::max(0.0, seconds);
    // Length minus what is left is the time played: 10 seconds with 4 left is 6 played.
    if (showing_->length - showing_->shown.secondsLeft >= showing_->closeAt)
        endShowing(false);
    else if (showing_->shown.secondsLeft <= 0)
        endShowing(true);
}

void LocalAdNetwork::putOnScreen(std::string name, bool rewarded, std::function<void(bool completed)> finish) {
    Showing s;
    s.shown = {std::move(name), rewarded, settings_.adSeconds};
    s.length = settings_.adSeconds;
    // A viewer who gives up does so half-way.
    s.closeAt = chance(settings_.earlyCloseRate) ? settings_.adSeconds / 2 : settings_.adSeconds + 1;
    s.finish = std::move(finish);
    showing_ = std::move(s);
}

void LocalAdNetwork::endShowing(bool completed) {
    if (!showing_) return;
    auto finish = std::move(showing_->finish);
    // The screen is freed before `finish` is called, so its callbacks find no ad showing; `finish`
    // was moved out first because the reset destroys it.
    showing_.reset();
    finish(completed);
}

void LocalAdNetwork::forgetCallers() {
    // Pending work is dropped without being run, so loads under way never answer. Ads already
    // loaded stay in `ads_`.
    timed_.clear();
    showing_.reset();
    appStateListeners_.clear();
    listener_ = nullptr;
}

void LocalAdNetwork::closeShown() { endShowing(false); }

std::optional<LocalAdNetwork::OnScreen> LocalAdNetwork::onScreen() const {
    if (!showing_) return std::nullopt;
    OnScreen s = showing_->shown;
    s.secondsLeft = std::max(0.0, s.secondsLeft);
    return s;
}

std::optional<double> LocalAdNetwork::nextEventIn() const {
    if (showing_) return 0;  // its countdown shows every second
    if (timed_.empty()) return std::nullopt;
    return std::max(0.0, timed_.begin()->first - now_);
}

bool LocalAdNetwork::bannerShown() const {
    return std::any_of(ads_.begin(), ads_.end(), [](const auto& a) {
        return a.second.format == AdFormat::Banner && a.second.loaded && a.second.visible;
    });
}

std::vector<std::string> LocalAdNetwork::loading() const {
    std::vector<std::string> names;
    for (const auto& [at, t] : timed_)
        if (!t.loadName.empty()) names.push_back(t.loadName);
    return names;
}

// The mobile-ads service.

void LocalAdNetwork::setTestDevices(std::vector<std::string> deviceIds) { testDevices_ = std::move(deviceIds); }

void LocalAdNetwork::initialize(std::function<void()> onComplete) {
    after(settings_.loadLatency, {}, [this, onComplete = std::move(onComplete)] { deliver(onComplete); });
}

void LocalAdNetwork::load(AdFormat format, const std::string&, const std::string&, LoadCallback done) {
    const AdId id = nextAd_++;
    ads_[id] = Ad{format};
    after(settings_.loadLatency, adFormatName(format), [this, id, done = std::move(done)] {
        auto ad = ads_.find(id);
        if (ad == ads_.end()) return;  // destroyed while loading: no result
        const std::string error = loadOutcome();
        // A failed load loses its entry, and its callback gets 0, which is never a real id because
        // nextAd_ starts at 1.
        if (error.empty()) ad->second.loaded = true;
        else ads_.erase(ad);
        deliver([done, id, error] { done(error.empty() ? id : 0, error); });
    });
}

bool LocalAdNetwork::canShow(AdId ad) const {
    auto a = ads_.find(ad);
    return a != ads_.end() && a->second.loaded && !a->second.used && a->second.format != AdFormat::Banner;
}

void LocalAdNetwork::show(AdId ad, AdEvents events) {
    // The failure chance is drawn last, only for an ad that could be shown. An ad that fails here
    // is not marked used and can be tried again.
    if (!canShow(ad) || showing_ || chance(settings_.showFailureRate)) {
        deliver(events.failedToShow);
        return;
    }
    Ad& a = ads_[ad];
    a.used = true;
    const bool rewarded = a.format == AdFormat::Rewarded || a.format == AdFormat::RewardedInterstitial;
    deliver(events.opened);
    // `events` is captured by copy, since the ad ends in a later advance() or closeShown(), long
    // after this call.
    putOnScreen(adFormatName(a.format), rewarded, [this, rewarded, events](bool completed) {
        // The reward is reported before the closing, and only for a rewarded format that ran to
        // its end.
        if (completed && rewarded) deliver(events.earnedReward);
        deliver(events.closed);
    });
}

void LocalAdNetwork::destroy(AdId ad) { ads_.erase(ad); }

void LocalAdNetwork::setBannerVisible(AdId banner, bool visible) {
    if (auto a = ads_.find(banner); a != ads_.end() && a->second.format == AdFormat::Banner) a->second.visible = visible;
}

void LocalAdNetwork::subscribeAppState(std::function<void(AppState)> changed) {
    appStateListeners_.push_back(std::move(changed));
}

void LocalAdNetwork::setAppState(AppState state) {
    // Capturing the listener by reference works because deliver() returns only after the callback
    // has run.
    for (const auto& listener : appStateListeners_) deliver([&listener, state] { listener(state); });
}

void LocalAdNetwork::openAdInspector(std::function<void()> closed) {
    if (showing_) return;
    putOnScreen("Ad Inspector", false, [this, closed = std::move(closed)](bool) { deliver(closed); });
}

// The second network.

void LocalAdNetwork::initialize(const std::string& gameId, bool, SecondAdsListener* listener) {
    listener_ = listener;
    after(settings_.loadLatency, {}, [this, gameId] {
        // Exactly seven digits are accepted: "1234567" is valid, "12345a7" is not. The cast to
        // unsigned char keeps isdigit defined for every byte.
        const bool valid = gameId.size() == 7 && std::all_of(gameId.begin(), gameId.end(), [](unsigned char c) { return std::isdigit(c); });
        secondReady_ = valid;
        if (!listener_) return;
        if (valid) deliver([l = listener_] { l->onInitializationComplete(); });
        else deliver([l = listener_, gameId] { l->onInitializationFailed("not a game identifier: " + gameId); });
    });
}

void LocalAdNetwork::load(const std::string& placement) {
    after(settings_.loadLatency, placement, [this, placement] {
        // Before a successful initialization no outcome is drawn; the load fails with "not
        // initialised".
        const std::string error = secondReady_ ? loadOutcome() : "not initialised";
        if (error.empty()) placementsLoaded_.insert(placement);
        if (!listener_) return;
        if (error.empty()) deliver([l = listener_, placement] { l->onAdLoaded(placement); });
        else deliver([l = listener_, placement, error] { l->onAdFailedToLoad(placement, error); });
    });
}

void LocalAdNetwork::show(const std::string& placement) {
    if (!listener_) return;
    SecondAdsListener* l = listener_;
    if (!placementsLoaded_.count(placement) || showing_) {
        deliver([l, placement] { l->onShowFailure(placement, "not ready"); });
        return;
    }
    // Used up before the failure chance is drawn, so even a failed show needs a new load.
    placementsLoaded_.erase(placement);
    deliver([l, placement] { l->onShowStart(placement); });
    if (chance(settings_.showFailureRate)) {
        // The start has already been reported, so this failure follows half a second later on the
        // network clock.
        after(failAfterStart, {}, [this, l, placement] { deliver([l, placement] { l->onShowFailure(placement, "video player error"); }); });
        return;
    }
    putOnScreen(placement, placement == "rewardedVideo", [this, l, placement](bool completed) {
        const ShowCompletion state = completed ? ShowCompletion::Completed : ShowCompletion::Skipped;
        deliver([l, placement, state] { l->onShowComplete(placement, state); });
    });
}
