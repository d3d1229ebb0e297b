/*
 * Answers update questions from a JSON manifest and hands the update flow to a presenter.
 * GetAppUpdateInfo compares the manifest's version with `currentVersion`, and its result is what
 * StartUpdate expects. Both return an operation shared with the callback that completes it, so the
 * caller polls `done` before it reads the rest.
 */
#include "services/LocalUpdate.h"

#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SmallFile.h"

namespace services {

const char* availabilityName(UpdateAvailability availability) {
    switch (availability) {
        case UpdateAvailability::Unknown: return "Unknown";
        case UpdateAvailability::UpdateNotAvailable: return "UpdateNotAvailable";
        case UpdateAvailability::UpdateAvailable: return "UpdateAvailable";
        case UpdateAvailability::DeveloperTriggeredUpdateInProgress: return "DeveloperTriggeredUpdateInProgress";
    }
    return "Unknown";
}

namespace {

// The parts of a dotted version; empty when it is not one.
std::vector<long> parts(std::string_view v) {
    std::vector<long> out;
    // At most eight parts are accepted. A ninth part or a trailing dot, as in "1.2.", leaves the
    // loop and gives an empty list.
    while (!v.empty() && out.size() < 8) {
        const size_t dot = v.find('.');
        const std::string_view part = v.substr(0, dot);
        long n = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // The whole part must be used up, which rejects "2a"; the sign test is needed because
        // from_chars accepts a minus.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || n < 0) return {};
        out.push_back(n);
        if (dot == std::string_view::npos) return out;
        v.remove_prefix(dot + 1);
    }
    return {};
}

}  // namespace

bool LocalUpdate::isNewer(std::string_view candidate, std::string_view than) {
    std::vector<long> a = parts(candidate), b = parts(than);
    if (a.empty() || b.empty()) return false;
    // The shorter list is padded with zeros, so "1.2" equals "1.2.0". "1.10.2" over "1.9" compares
    // {1,10,2} with {1,9,0} and is newer, since 10 > 9 as numbers.
    a.resize(std::max(a.size(), b.size()));
    b.resize(a.size());
    return a > b;
}

void LocalUpdate::awake() {
    instance = this;
    current = this;
}

void LocalUpdate::onDestroy() {
    if (instance == this) instance = nullptr;
    if (current == this) current = nullptr;
}

std::shared_ptr<const AsyncOperation<AppUpdateInfo>> LocalUpdate::GetAppUpdateInfo() {
    auto op = std::make_shared<AsyncOperation<AppUpdateInfo>>();
    invoke("info", latencySeconds, [this, op] {
        // Set before the checks, so that the early return also ends the caller's wait.
        op->done = true;
        const engine::SmallFile read = engine::readSmallFile(manifest, engine::configFileBytes);
        const nlohmann::json json = read.bytes ? nlohmann::json::parse(*read.bytes, nullptr, false) : nlohmann::json();
        if (!json.is_object() || !json.contains("latestVersion") || !json["latestVersion"].is_string() ||
            !isNewer(json["latestVersion"].get<std::string>(), "0")) {
            engine().log().warning("update: " + manifest.string() + " names no latestVersion; no update information");
            return;
        }
        const std::string latest = json["latestVersion"];
        op->succeeded = true;
        op->result = {isNewer(latest, currentVersion) ? UpdateAvailability::UpdateAvailable : UpdateAvailability::UpdateNotAvailable,
                      latest};
    });
    return op;
}

std::shared_ptr<const AsyncOperation<bool>> LocalUpdate::StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions&) {
    auto op = std::make_shared<AsyncOperation<bool>>();
    if (info.updateAvailability != UpdateAvailability::UpdateAvailable || !presenter) {
        engine().log().info(std::string("update: refused, ") + (presenter ? "no update is available" : "no update screen"));
        // A refusal is complete at once, without the latency, and `succeeded` is not set.
        op->done = true;
        return op;
    }
    engine().log().info("update: version " + info.availableVersion + " offered over " + currentVersion);
    // `succeeded` means that the flow reached an answer; whether the update was taken is in
    // `result`.
    presenter->present(info, [op](bool updated) {
        op->done = true;
        op->succeeded = true;
        op->result = updated;
    });
    return op;
}

}  // namespace services
