#pragma once
#include <functional>
#include <memory>
#include <string>

// The in-app-update service, as the game calls it; a phone build puts the platform's behind it,
// this build the local one.
namespace services {

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, DeveloperTriggeredUpdateInProgress };
const char* availabilityName(UpdateAvailability availability);

struct AppUpdateInfo {
    UpdateAvailability updateAvailability = UpdateAvailability::Unknown;
    std::string availableVersion;
};

struct AppUpdateOptions {
    bool immediate = true;
    bool allowAssetPackDeletion = false;
};

// An asynchronous operation: `done` once the service has answered; awaited by polling each frame.
template <class Result>
struct AsyncOperation {
    bool done = false;
    bool succeeded = false;
    Result result{};
};

class AppUpdateManager {
public:
    // The service of this run; null while there is none.
    static inline AppUpdateManager* current = nullptr;

    virtual ~AppUpdateManager() = default;
    virtual std::shared_ptr<const AsyncOperation<AppUpdateInfo>> GetAppUpdateInfo() = 0;
    // Succeeds once the update flow has run; an update that is not available is refused.
    virtual std::shared_ptr<const AsyncOperation<bool>> StartUpdate(const AppUpdateInfo& info,
                                                                    const AppUpdateOptions& options) = 0;
};

// Shows the platform's full-screen update flow; `finished` hears whether the player took the update.
class UpdatePresenter {
public:
    virtual ~UpdatePresenter() = default;
    virtual void present(const AppUpdateInfo& info, std::function<void(bool updated)> finished) = 0;
};

}  // namespace services
