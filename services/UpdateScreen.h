#pragma once
#include <functional>

#include "engine/Component.h"
#include "services/UpdateService.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
namespace progression {
struct UiBuilder;
}

// The local update flow: a full-screen "Update available" with the new version, "Update" (opens
// the game's page in the store, where the new version is installed) and "Not Now" (the game goes
// on). While it is there the local update service shows it.
class UpdateScreen : public engine::Component, public services::UpdatePresenter {
public:
    engine::GameObject* screen = nullptr;
    engine::Label* version = nullptr;

    static UpdateScreen& build(const progression::UiBuilder& ui, engine::GameObject& canvas);

    void start() override;
    void onDestroy() override;
    void present(const services::AppUpdateInfo& info, std::function<void(bool updated)> finished) override;
    void Finish(bool updated);

private:
    std::function<void(bool)> finished_;
};
