/*
 * Builds the platform object and its three service components, then copies the paths and options
 * held in LocalPlatform into their public fields.
 */
#include "services/LocalPlatform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "services/LocalNotifications.h"
#include "services/LocalUpdate.h"

#ifndef CHAINFALL_VERSION
#error "the build names the game's version in CHAINFALL_VERSION"
#endif

namespace services {

void LocalPlatform::install(engine::Engine& engine) const {
    engine::GameObject& object = *engine.persistentScene().createObject("Platform Services");
    auto& store = *object.addComponent<LocalStore>();
    store.settings = LocalStoreSettings::read(configFolder / "store.json", engine.log());
    // Applied after the read, which replaces the settings as a whole and would undo an earlier
    // override.
    if (storeMode) store.settings.mode = *storeMode;
    auto& notifications = *object.addComponent<LocalNotifications>();
    // Without a data folder `file` stays empty, which keeps the schedule in memory.
    if (!dataFolder.empty()) notifications.file = dataFolder / "notifications.json";
    notifications.desktop = desktopNotifications;
    auto& update = *object.addComponent<LocalUpdate>();
    update.manifest = configFolder / "update.json";
    update.currentVersion = CHAINFALL_VERSION;
}

}  // namespace services
