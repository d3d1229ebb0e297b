/*
 * Runs the update check as a chain of two routines. start() takes the current update manager and
 * begins CheckForUpdate, which polls the query once per frame, writes the label and hands the
 * result to StartImmediateUpdate, which polls the started update in the same way.
 */
#include "services/InAppUpdate.h"


#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "progression/UiBuilder.h"
#include "services/UpdateScreen.h"

InAppUpdate& InAppUpdate::build(const progression::UiBuilder& ui, engine::GameObject& canvas) {
    auto& update = *canvas.addComponent<InAppUpdate>();
    update.inAppStatus = ui.labelObject("In App Status", &canvas, {0.5f, 1}, {0, -2}, {300, 24}, "", 20);
    UpdateScreen::build(ui, canvas);
    return update;
}

void InAppUpdate::start() {
    appUpdateManager = services::AppUpdateManager::current;
    // Without a manager no routine starts, so the routines may use the pointer unchecked.
    if (appUpdateManager) startRoutine("check", CheckForUpdate());
}

engine::Routine InAppUpdate::CheckForUpdate() {
    const auto info = appUpdateManager->GetAppUpdateInfo();
    while (!info->done) co_await engine::nextFrame();
    // A failed query ends the chain here, with the label left as it was.
    if (!info->succeeded) co_return;
    const bool available = info->result.updateAvailability == services::UpdateAvailability::UpdateAvailable;
    if (inAppStatus) inAppStatus->text = available ? services::availabilityName(info->result.updateAvailability) : "...";
    startRoutine("update", StartImmediateUpdate(info->result, services::AppUpdateOptions{true, false}));
}

// Both parameters are taken by value: they live in this routine's own frame, while the `info` they
// come from is released when CheckForUpdate ends.
engine::Routine InAppUpdate::StartImmediateUpdate(services::AppUpdateInfo appUpdateInfoOp_i,
                                                  services::AppUpdateOptions appUpdateOptions_i) {
    const auto started = appUpdateManager->StartUpdate(appUpdateInfoOp_i, appUpdateOptions_i);
    while (!started->done) co_await engine::nextFrame();
}
