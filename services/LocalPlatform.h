#pragma once
#include <filesystem>
#include <optional>

#include "services/LocalStore.h"

namespace engine {
class Engine;
}

namespace services {

// Where the local services of a run keep and read their things.
struct LocalPlatform {
    std::filesystem::path configFolder;  // store.json, update.json
    std::filesystem::path dataFolder;    // notifications.json; empty keeps the schedule in memory
    std::optional<LocalStoreMode> storeMode;  // over the catalog's mode
    bool desktopNotifications = false;

    // An object kept across loads, "Platform Services", with the local store, notifications and
    // update service of this run.
    void install(engine::Engine& engine) const;
};

}  // namespace services
