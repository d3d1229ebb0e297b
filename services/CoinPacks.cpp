/*
 * Connects the coin menu's existing buttons to a newly created BuyingConsumablesCoins component.
 * For each pack it finds the button by name, adds a price label for the component to fill later,
 * and makes a click call the matching buy method. The confirmation dialog is built last and given
 * the same component.
 */
#include "services/CoinPacks.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/UiBuilder.h"
#include "services/BuyingConsumablesCoins.h"
#include "services/StoreConfirmDialog.h"

namespace {

const engine::Color priceColour{0.16f, 0.13f, 0.3f, 1};

// The object named `name` under `root`, shown or not.
engine::GameObject* below(engine::GameObject& root, const std::string& name) {
    for (engine::Transform* child : root.transform().children()) {
        engine::GameObject& o = child->gameObject();
        if (o.name() == name) return &o;
        // Depth first: a child is compared before its own subtree, and the subtree is finished
        // before the next sibling, so with duplicate names the first in that order wins.
        if (engine::GameObject* found = below(o, name)) return found;
    }
    return nullptr;
}

}  // namespace

BuyingConsumablesCoins& sellCoinPacks(const progression::UiBuilder& ui, engine::GameObject& canvas, engine::GameObject& coinMenu) {
    auto& buying = *ui.scene.createObject("BuyingConsumablesCoins")->addComponent<BuyingConsumablesCoins>();
    engine::GameObject* status = below(coinMenu, "Store Status");
    buying.storeStatus = status ? status->getComponent<engine::Label>() : nullptr;
    struct Pack {
        int coins;
        // Points at the component's label member, so the label made in the loop can be stored
        // there.
        engine::Label** price;
        void (BuyingConsumablesCoins::*buy)();
    };
    const Pack packs[] = {{200, &buying.priceText200, &BuyingConsumablesCoins::Buy200_Coins},
                          {420, &buying.priceText420, &BuyingConsumablesCoins::Buy420_Coins},
                          {900, &buying.priceText900, &BuyingConsumablesCoins::Buy900_Coins},
                          {2000, &buying.priceText2000, &BuyingConsumablesCoins::Buy2000_Coins},
                          {12000, &buying.priceText12000, &BuyingConsumablesCoins::Buy12000_Coins},
                          {75000, &buying.priceText75000, &BuyingConsumablesCoins::Buy75000_Coins}};
    for (const Pack& pack : packs) {
        const std::string id = "coins" + std::to_string(pack.coins);
        engine::GameObject* face = below(coinMenu, id + " Button");
        auto* button = face ? face->getComponent<engine::Button>() : nullptr;
        // A pack without a button is left out; its price label stays null, which showPrices()
        // skips.
        if (!button) continue;
        *pack.price = ui.labelObject(id + " Price", face, {0.5f, 0}, {0, 12}, {200, 30}, "", 26, priceColour);
        // `buy` is copied because `packs` ends with this function, while `buying` is held by
        // reference and must live as long as the button can be clicked.
        button->onClick = {[&buying, buy = pack.buy] { (buying.*buy)(); }};
    }
    StoreConfirmDialog::build(ui, canvas).packs = &buying;
    return buying;
}
