#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "services/UpdateService.h"

namespace services {

// The in-app update of this build: the newest version is read from a local manifest (a setting of
// the build, config/update.json) and compared with the game's own; the update flow is the screen
// of the presenter. Answers come after `latencySeconds` on the engine clock.
class LocalUpdate : public engine::Component, public AppUpdateManager {
public:
    static inline LocalUpdate* instance = nullptr;

    std::filesystem::path manifest;
    std::string currentVersion;
    double latencySeconds = 0.3;
    UpdatePresenter* presenter = nullptr;

    void awake() override;
    void onDestroy() override;

    std::shared_ptr<const AsyncOperation<AppUpdateInfo>> GetAppUpdateInfo() override;
    std::shared_ptr<const AsyncOperation<bool>> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) override;

    // Dotted numbers ("1.10.2"), compared part by part; false when either is not one.
    static bool isNewer(std::string_view candidate, std::string_view than);
};

}  // namespace services
