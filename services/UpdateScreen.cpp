/*
 * Runs the local update flow as a hidden full-screen panel. The component registers itself as the
 * presenter of the local update service in start, present stores the callback and shows the panel,
 * and either button ends in Finish, which hides it and reports the choice. The registration is
 * withdrawn in onDestroy.
 */
#include "services/UpdateScreen.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "progression/MenuLinks.h"
#include "progression/UiBuilder.h"
#include "services/LocalUpdate.h"

namespace {
const engine::Color backdrop{0.13f, 0.11f, 0.3f, 1};
}  // namespace

UpdateScreen& UpdateScreen::build(const progression::UiBuilder& ui, engine::GameObject& canvas) {
    engine::GameObject& screen = ui.stretched("Update Screen", &canvas)->gameObject();
    ui.image(screen, backdrop);
    ui.labelObject("Update Title", &screen, {0.5f, 0.5f}, {0, 200}, {520, 90}, "Update available", 60);
    // The component sits on the canvas, not on the panel, so hiding the panel does not deactivate
    // the component's own object.
    auto& flow = *canvas.addComponent<UpdateScreen>();
    flow.screen = &screen;
    flow.version = ui.labelObject("Update Version", &screen, {0.5f, 0.5f}, {0, 90}, {520, 60}, "", 40);
    const std::pair<const char*, bool> choices[] = {{"Update", true}, {"Not Now", false}};
    float y = -60;
    for (const auto& [caption, updated] : choices) {
        engine::GameObject& face = ui.rect(std::string(caption) + " Button", &screen, {0.5f, 0.5f}, {0, y}, {320, 100})->gameObject();
        ui.image(face, updated ? progression::look::goColour : progression::look::buttonColour, progression::look::buttonSprite);
        ui.labelObject("Caption", &face, {0.5f, 0.5f}, {0, 3}, {280, 60}, caption, 44);
        // The init-capture copies the flag, as a C++17 lambda cannot portably capture a structured
        // binding by name.
        face.addComponent<engine::Button>()->addListener([&flow, updated = updated] { flow.Finish(updated); });
        y -= 130;
    }
    screen.setActive(false);
    return flow;
}

void UpdateScreen::start() {
    if (services::LocalUpdate::instance) services::LocalUpdate::instance->presenter = this;
}

void UpdateScreen::onDestroy() {
    // Clears the slot only if it still points here; a screen registered later stays in place.
    if (services::LocalUpdate::instance && services::LocalUpdate::instance->presenter == this)
        services::LocalUpdate::instance->presenter = nullptr;
    screen = nullptr;
    finished_ = nullptr;
}

void UpdateScreen::present(const services::AppUpdateInfo& info, std::function<void(bool)> finished) {
    finished_ = std::move(finished);
    if (version) version->text = "Version " + info.availableVersion;
    if (screen) screen->setActive(true);
}

void UpdateScreen::Finish(bool updated) {
    if (screen) screen->setActive(false);
    if (updated) engine().openUrl(MenuLinks::inUse().rateAddress());
    // The member is emptied before the call, so a second press reports nothing and a callback that
    // calls present again keeps its new callback.
    if (finished_) std::exchange(finished_, nullptr)(updated);
}
