#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/UpdateService.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
namespace progression {
struct UiBuilder;
}

// Asks whether a newer version is out when its scene starts and opens the immediate update.
class InAppUpdate : public engine::Component {
public:
    engine::Label* inAppStatus = nullptr;
    services::AppUpdateManager* appUpdateManager = nullptr;

    // The status label and the update screen under `canvas`, with the component.
    static InAppUpdate& build(const progression::UiBuilder& ui, engine::GameObject& canvas);

    void start() override;
    engine::Routine CheckForUpdate();
    engine::Routine StartImmediateUpdate(services::AppUpdateInfo appUpdateInfoOp_i, services::AppUpdateOptions appUpdateOptions_i);
};
