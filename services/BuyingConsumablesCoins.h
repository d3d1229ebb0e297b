#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/StoreService.h"

namespace engine {
class Label;
}

// The coin packs of the shop, sold through the store: prices as the store reports them, a purchase
// per tap, and coins credited when the store reports the purchase paid, once per transaction.
class BuyingConsumablesCoins : public engine::Component, public services::StoreListener {
public:
    static inline services::StoreController* m_StoreController = nullptr;
    // Transaction ids already credited, in the player's store, so a purchase delivered again
    // (after a close before the store heard back) credits nothing.
    static constexpr const char* creditedKey = "CreditedPurchases";

    std::string coins_200Id = "coins200";
    std::string coins_420Id = "coins420";
    std::string coins_900Id = "coins900";
    std::string coins_2000Id = "coins2000";
    std::string coins_12000Id = "coins12000";
    std::string coins_75000Id = "coins75000";
    engine::Label *priceText200 = nullptr, *priceText420 = nullptr, *priceText900 = nullptr, *priceText2000 = nullptr,
                  *priceText12000 = nullptr, *priceText75000 = nullptr;
    // Says when a tap could not buy ("store unavailable", "purchase failed", "purchase cancelled").
    engine::Label* storeStatus = nullptr;
    static inline BuyingConsumablesCoins* instance = nullptr;

    void start() override;
    void onDestroy() override;

    void InitializePurchasing();
    void Buy200_Coins();
    void Buy420_Coins();
    void Buy900_Coins();
    void Buy2000_Coins();
    void Buy12000_Coins();
    void Buy75000_Coins();
    std::string GetproductPriceFromStore(std::string_view id) const;

    void OnInitialized(services::StoreController& controller) override;
    void OnInitializeFailed(services::InitializationFailureReason reason, std::string_view message) override;
    services::ProcessingResult ProcessPurchase(const services::StoreProduct& product) override;
    // The coins a pack credits; 0 for a product that is no pack of this shop.
    int coinsOf(const std::string& productId) const;
    void OnPurchaseFailed(const services::StoreProduct& product, services::PurchaseFailureReason reason,
                          std::string_view message) override;

private:
    void buy(const std::string& id);
    // The coins of a purchase and its transaction id in the ledger, in one commit.
    void credit(int coins, const std::string& transactionId);
    bool credited(const std::string& transactionId) const;
    engine::Routine showPrices();
};
