/*
 * Sells six coin packs through the platform store and puts the paid coins into the player's
 * wallet. start() registers this component as the store's listener; the store answers through
 * OnInitialized, whose controller then serves price lookups and taps. A tap only begins a
 * purchase: coins are added when the store calls ProcessPurchase, which checks the saved ledger of
 * transaction ids, credits the pack and answers Complete. The controller and `instance` are
 * static, so the whole class shares them.
 */
#include "services/BuyingConsumablesCoins.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/GameData.h"
#include "progression/ShopCoins.h"
#include "progression/StartGame.h"
#include "progression/Wallet.h"

namespace {

// The ledger keeps the latest ids; a store delivers a purchase again within a few runs, not years.
constexpr size_t creditedKept = 200;

nlohmann::json ledger(const engine::SettingsStore& store) {
    // Text that does not parse gives a discarded value instead of an exception; that is no array
    // either, so the ledger then reads as empty.
    nlohmann::json ids = nlohmann::json::parse(store.getString(BuyingConsumablesCoins::creditedKey, "[]"), nullptr, false);
    return ids.is_array() ? ids : nlohmann::json::array();
}

void say(engine::Label* label, const char* text) {
    if (label) label->text = text;
}

}  // namespace

void BuyingConsumablesCoins::start() {
    instance = this;
    InitializePurchasing();
    startRoutine("prices", showPrices());
}

void BuyingConsumablesCoins::onDestroy() {
    // InitializePurchasing handed the store a reference to this component, so it is detached
    // before the component is gone.
    if (services::StoreService::current) services::StoreService::current->Detach(*this);
    // Another component may have put itself into `instance` since; only a pointer to this one is
    // cleared.
    if (instance == this) instance = nullptr;
}

void BuyingConsumablesCoins::InitializePurchasing() {
    // A controller of an earlier run is gone with it; this run's arrives with OnInitialized.
    m_StoreController = nullptr;
    services::StoreService* store = services::StoreService::current;
    if (!store) {
        // The missing store is reported through the handler a failing store would call, so both
        // are logged alike. The controller stays null, and a tap then answers "store unavailable".
        OnInitializeFailed(services::InitializationFailureReason::PurchasingUnavailable, "this build has no store");
        return;
    }
    store->Initialize(*this, {coins_200Id, coins_420Id, coins_900Id, coins_2000Id, coins_12000Id, coins_75000Id});
}

void BuyingConsumablesCoins::Buy200_Coins() { buy(coins_200Id); }
void BuyingConsumablesCoins::Buy420_Coins() { buy(coins_420Id); }
void BuyingConsumablesCoins::Buy900_Coins() { buy(coins_900Id); }
void BuyingConsumablesCoins::Buy2000_Coins() { buy(coins_2000Id); }
void BuyingConsumablesCoins::Buy12000_Coins() { buy(coins_12000Id); }
void BuyingConsumablesCoins::Buy75000_Coins() { buy(coins_75000Id); }

void BuyingConsumablesCoins::buy(const std::string& id) {
    if (!m_StoreController) {
        say(storeStatus, "store unavailable");
        return;
    }
    // Clears the message of an earlier attempt, which would otherwise stand beside the new
    // purchase.
    say(storeStatus, "");
    m_StoreController->InitiatePurchase(id);
}

std::string BuyingConsumablesCoins::GetproductPriceFromStore(std::string_view id) const {
    // Without a controller, or for an id it has no product for, the price is an empty string.
    const services::StoreProduct* product = m_StoreController ? m_StoreController->product(id) : nullptr;
    return product ? product->localizedPriceString : "";
}

engine::Routine BuyingConsumablesCoins::showPrices() {
    // Gives the store a second to call OnInitialized; before that the controller is null and the
    // prices would come back empty.
    co_await engine::waitSeconds(1);
    const std::pair<engine::Label*, const std::string*> labels[] = {
        {priceText200, &coins_200Id},   {priceText420, &coins_420Id},     {priceText900, &coins_900Id},
        {priceText2000, &coins_2000Id}, {priceText12000, &coins_12000Id}, {priceText75000, &coins_75000Id}};
    for (const auto& [label, id] : labels)
        if (label) label->text = GetproductPriceFromStore(*id);
}

void BuyingConsumablesCoins::OnInitialized(services::StoreController& controller) {
    engine().log().info("In-App Purchasing successfully initialized");
    m_StoreController = &controller;
}

void BuyingConsumablesCoins::OnInitializeFailed(services::InitializationFailureReason reason, std::string_view message) {
    std::string text = std::string("Purchasing failed to initialize. Reason: ") + services::reasonName(reason) + ".";
    if (!message.empty()) text += " More details: " + std::string(message);
    engine().log().warning(text);
}

int BuyingConsumablesCoins::coinsOf(const std::string& productId) const {
    const std::pair<const std::string*, int> packs[] = {{&coins_200Id, 200},     {&coins_420Id, 420},
                                                        {&coins_900Id, 900},     {&coins_2000Id, 2000},
                                                        {&coins_12000Id, 12000}, {&coins_75000Id, 75000}};
    // The amount comes from this table, not from digits in the id: "coins420" matches coins_420Id
    // and gives 420.
    for (const auto& [id, amount] : packs)
        if (productId == *id) return amount;
    return 0;
}

services::ProcessingResult BuyingConsumablesCoins::ProcessPurchase(const services::StoreProduct& product) {
    const int coins = coinsOf(product.id);
    engine::Log& log = engine().log();
    // The ledger is asked before the amount is looked at, so a repeated delivery ends here
    // whatever its product. An empty transaction id cannot be looked up and passes on.
    if (!product.transactionId.empty() && credited(product.transactionId)) {
        log.info("Purchase " + product.transactionId + " was credited before; nothing is credited again");
    } else if (coins == 0) {
        log.warning("Purchase of unknown product '" + product.id + "' credits nothing");
    } else {
        credit(coins, product.transactionId);
    }
    log.info("Purchase Complete - Product: " + product.id);
    // Complete is the answer on each path, and it comes after credit() has committed: a close
    // before this point leaves the id in the ledger for the next delivery to find.
    return services::ProcessingResult::Complete;
}

void BuyingConsumablesCoins::OnPurchaseFailed(const services::StoreProduct& product, services::PurchaseFailureReason reason,
                                              std::string_view message) {
    const std::string why = services::reasonName(reason);
    if (message.empty())
        engine().log().warning("Purchase failed - Product: '" + product.id + "', PurchaseFailureReason: " + why);
    else
        engine().log().warning("Purchase failed - Product: '" + product.id + "'," + " Purchase failure reason: " + why + "," +
                               " Purchase failure details: " + std::string(message));
    say(storeStatus, reason == services::PurchaseFailureReason::UserCancelled ? "purchase cancelled" : "purchase failed");
}

void BuyingConsumablesCoins::credit(int coins, const std::string& transactionId) {
    engine::SettingsStore& store = engine().settings();
    // The coins and the record that this purchase has them are one commit: a close at any moment
    // keeps both or neither, so a purchase the store delivers again is credited exactly once.
    Wallet purchase(store, engine().log());
    // The shop is shown the amount the wallet returns, not the pack's nominal size.
    const int added = purchase.credit(keys::Coins, coins);
    if (!transactionId.empty()) {
        nlohmann::json ids = ledger(store);
        ids.push_back(transactionId);
        // New ids go to the back, so the oldest are at the front: with 201 ids the first one is
        // erased and the latest 200 stay.
        if (ids.size() > creditedKept) ids.erase(ids.begin(), ids.begin() + static_cast<long>(ids.size() - creditedKept));
        purchase.setString(creditedKey, ids.dump());
    }
    purchase.commit();
    if (ShopCoins::instance) {
        ShopCoins::instance->showCredited(added);
        return;
    }
    // No booster shop has been opened in this run: the menu's counter shows the new balance.
    if (StartGame::instance && StartGame::instance->totalCoins)
        StartGame::instance->totalCoins->text = std::to_string(Wallet::read(store, engine().log(), keys::Coins));
}

bool BuyingConsumablesCoins::credited(const std::string& transactionId) const {
    const nlohmann::json ids = ledger(engine().settings());
    // Elements are compared as JSON values, so an entry that is not a string simply never matches.
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}
