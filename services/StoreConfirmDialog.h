#pragma once
#include <functional>

#include "engine/Component.h"
#include "services/LocalStore.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

class BuyingConsumablesCoins;

namespace progression {
struct UiBuilder;
}

// The local store's purchase sheet: "Buy 200 coins for <price>?" (the product's own code when it
// is no coin pack) with a buy and a cancel button, over everything of the screen it is built on.
// While it is there the local store asks through it.
class StoreConfirmDialog : public engine::Component, public services::PurchaseConfirmation {
public:
    engine::GameObject* sheet = nullptr;
    engine::Label* question = nullptr;
    const BuyingConsumablesCoins* packs = nullptr;  // names the coins of a pack

    // Builds the sheet, hidden, under `canvas`.
    static StoreConfirmDialog& build(const progression::UiBuilder& ui, engine::GameObject& canvas);

    void start() override;
    void onDestroy() override;
    void ask(const services::StoreProduct& product, std::function<void(bool confirmed)> answer) override;
    void Answer(bool confirmed);

private:
    std::function<void(bool)> answer_;
};
