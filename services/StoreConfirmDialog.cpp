/*
 * Shows the purchase question of the local store and passes the player's choice back. `build`
 * creates the hidden sheet, `start` registers the dialog with the store, `ask` opens the sheet and
 * keeps the callback, and `Answer` closes it and calls back once.
 */
#include "services/StoreConfirmDialog.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "progression/UiBuilder.h"
#include "services/BuyingConsumablesCoins.h"

namespace {
const engine::Color veilColour{0.02f, 0.01f, 0.08f, 0.7f};
}  // namespace

StoreConfirmDialog& StoreConfirmDialog::build(const progression::UiBuilder& ui, engine::GameObject& canvas) {
    using progression::look::buttonSprite;
    engine::GameObject& veil = ui.stretched("Store Confirm", &canvas)->gameObject();
    ui.image(veil, veilColour);
    engine::GameObject& panel = ui.centred("Store Confirm Frame", &veil, {0, 0}, {500, 380})->gameObject();
    ui.image(panel, progression::look::panelColour, progression::look::panelSprite);
    engine::Label* text = ui.labelObject("Store Confirm Text", &panel, {0.5f, 1}, {0, -50}, {460, 150}, "", 38);
    text->wordWrap = true;
    // Placed on the canvas, not on the veil, so that hiding the sheet does not deactivate the
    // dialog's own object.
    auto& dialog = *canvas.addComponent<StoreConfirmDialog>();
    dialog.sheet = &veil;
    dialog.question = text;
    const std::pair<const char*, bool> choices[] = {{"Buy", true}, {"Cancel", false}};
    // The centres fall at -115 and 115; with a width of 210 that leaves a gap of 20 between the
    // buttons.
    float x = -115;
    for (const auto& [caption, confirmed] : choices) {
        engine::GameObject& face = ui.rect(std::string("Store ") + caption + " Button", &panel, {0.5f, 0}, {x, 40}, {210, 96})->gameObject();
        ui.image(face, confirmed ? progression::look::goColour : progression::look::buttonColour, buttonSprite);
        ui.labelObject("Caption", &face, {0.5f, 0.5f}, {0, 3}, {180, 56}, caption, 40);
        face.addComponent<engine::Button>()->addListener([&dialog, confirmed = confirmed] { dialog.Answer(confirmed); });
        x += 230;
    }
    veil.setActive(false);
    return dialog;
}

void StoreConfirmDialog::start() {
    if (services::LocalStore::instance) services::LocalStore::instance->confirmation = this;
}

void StoreConfirmDialog::onDestroy() {
    if (services::LocalStore::instance && services::LocalStore::instance->confirmation == this)
        services::LocalStore::instance->confirmation = nullptr;
    // A sheet closed with its screen is a cancelled purchase, told to a store that is still there.
    sheet = nullptr;
    // The callback refers to the store, so it is dropped uncalled when the store is gone.
    if (services::LocalStore::instance)
        Answer(false);
    else
        answer_ = nullptr;
}

void StoreConfirmDialog::ask(const services::StoreProduct& product, std::function<void(bool)> answer) {
    answer_ = std::move(answer);
    // Without packs, or for a product that gives no coins, the question names the product id
    // instead.
    const int coins = packs ? packs->coinsOf(product.id) : 0;
    const std::string what = coins > 0 ? std::to_string(coins) + " coins" : product.id;
    if (question) question->text = "Buy " + what + " for " + product.localizedPriceString + "?";
    if (sheet) sheet->setActive(true);
}

void StoreConfirmDialog::Answer(bool confirmed) {
    // A second press, or a close after the answer, finds no callback and does nothing.
    if (!answer_) return;
    if (sheet) sheet->setActive(false);
    // Emptied before the call, so that a new `ask` made from within the callback keeps its own
    // answer.
    std::exchange(answer_, nullptr)(confirmed);
}
