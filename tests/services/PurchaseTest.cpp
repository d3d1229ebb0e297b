// Coin packs bought through the local store from the main menu: credited once per transaction,
// whatever the store answers and whenever it answers.
#include <gtest/gtest.h>

#include "progression/ShopCoins.h"
#include "services/BuyingConsumablesCoins.h"
#include "services/LocalStore.h"
#include "tests/services/StoreMenu.h"

namespace {

using services::LocalStoreMode;
using storetest::StoreMenu;

services::LocalPlatform platform(const std::string& name, std::optional<LocalStoreMode> mode = std::nullopt) {
    return {storetest::configFolder(name, storetest::catalog), {}, mode, false};
}

TEST(Purchase, APackIsCreditedThroughTheShopAndEveryPurchaseCounts) {
    StoreMenu menu(platform("purchase-shop"));
    menu.openMenu();
    EXPECT_EQ(menu.text("coins420 Price"), "$1.99") << "prices as the store gives them";
    menu.tap("Shop Button");
    menu.tap("Shop Close Button");
    const int before = menu.coins();
    menu.buy("coins420");
    EXPECT_EQ(menu.coins(), before + 420);
    EXPECT_EQ(menu.text("Shop Coins Change"), "+420");
    const engine::Color flash = menu.require("Shop Coins Change").getComponent<engine::Label>()->color;
    EXPECT_EQ(flash.g, 1);
    EXPECT_EQ(flash.a, 1);
    EXPECT_TRUE(menu.engine.log().contains("Purchase Complete - Product: coins420"));
    menu.buy("coins420");
    EXPECT_EQ(menu.coins(), before + 840) << "a consumable is bought again and again";
    EXPECT_TRUE(services::LocalStore::instance->transactions().empty()) << "both consumed";
}

TEST(Purchase, WithoutAShopTheBalanceAndTheMenuCounterAreCredited) {
    StoreMenu menu(platform("purchase-no-shop"));
    menu.openMenu();
    ShopCoins::instance = nullptr;  // as when no booster shop was enabled in this run
    const int before = menu.coins();
    menu.buy("coins75000");
    EXPECT_EQ(menu.coins(), before + 75000);
    EXPECT_EQ(menu.text("Total Coins"), std::to_string(before + 75000));
}

TEST(Purchase, PurchasesThatAreNotPaidMoveNoCoins) {
    struct Case {
        std::optional<LocalStoreMode> mode;
        bool confirm;
        std::string log, status;
    };
    const Case cases[] = {
        {LocalStoreMode::Failure, true, "Purchase failed - Product: 'coins900', PurchaseFailureReason: PaymentDeclined",
         "purchase failed"},
        {LocalStoreMode::Cancel, true, "Purchase failed - Product: 'coins900', PurchaseFailureReason: UserCancelled",
         "purchase cancelled"},
        {std::nullopt, false, "Purchase failed - Product: 'coins900', PurchaseFailureReason: UserCancelled",
         "purchase cancelled"},
    };
    for (const Case& c : cases) {
        StoreMenu menu(platform("purchase-fails", c.mode));
        menu.openMenu();
        const int before = menu.coins();
        menu.buy("coins900", c.confirm);
        EXPECT_EQ(menu.coins(), before) << c.log;
        EXPECT_TRUE(menu.engine.log().contains(c.log)) << c.log;
        EXPECT_EQ(menu.text("Store Status"), c.status);
        EXPECT_FALSE(menu.shown("Store Confirm"));
        EXPECT_TRUE(services::LocalStore::instance->transactions().empty());
    }
}

TEST(Purchase, AStoreThatCannotBeReachedShowsNoPricesAndStartsNoPurchase) {
    StoreMenu menu(platform("purchase-offline", LocalStoreMode::Offline));
    menu.openMenu();
    EXPECT_TRUE(menu.engine.log().contains("Purchasing failed to initialize. Reason: PurchasingUnavailable. More details: "));
    for (const char* pack : {"coins200", "coins420", "coins900", "coins2000", "coins12000", "coins75000"})
        EXPECT_EQ(menu.text(std::string(pack) + " Price"), "") << pack;
    menu.tap("Coins Button");
    menu.tap("coins200 Button");
    EXPECT_FALSE(menu.shown("Store Confirm"));
    EXPECT_EQ(menu.text("Store Status"), "store unavailable");
}

// A pending purchase is paid after the game was closed: the next run credits it, once.
TEST(Purchase, APendingPurchasePaidAfterARestartIsCreditedOnce) {
    std::unique_ptr<engine::SettingsStore> kept;
    int before = 0;
    {
        StoreMenu menu(platform("purchase-pending", LocalStoreMode::Pending));
        menu.openMenu();
        before = menu.coins();
        menu.buy("coins2000");
        ASSERT_EQ(services::LocalStore::instance->transactions().size(), 1u);
        EXPECT_FALSE(services::LocalStore::instance->transactions()[0].paid);
        EXPECT_EQ(menu.coins(), before);
        kept = menu.engine.releaseSettings();
    }
    for (int run = 0; run < 2; ++run) {
        StoreMenu menu(platform("purchase-pending", LocalStoreMode::Pending));
        menu.engine.setSettings(std::move(kept));
        menu.openMenu();
        menu.backend.advance(6);
        EXPECT_EQ(menu.coins(), before + 2000) << "run " << run;
        EXPECT_TRUE(services::LocalStore::instance->transactions().empty());
        kept = menu.engine.releaseSettings();
    }
}

TEST(Purchase, ADeliveryOfACreditedOrUnknownPurchaseCreditsNothingAndIsCompleted) {
    StoreMenu menu(platform("purchase-redelivered"));
    // Left by an earlier run: one credited already (the game closed before the store heard back),
    // one of a product the game does not sell.
    menu.store().setString(services::LocalStore::transactionsKey,
                           R"({"next": 3, "transactions": [{"id": "local-1", "product": "coins420", "paid": true},
                                                           {"id": "local-2", "product": "coins999", "paid": true}]})");
    menu.store().setString(BuyingConsumablesCoins::creditedKey, R"(["local-1"])");
    menu.store().setInt(keys::FirstLaunchDone, 1);
    menu.store().setInt(keys::Coins, 1000);
    menu.openMenu();
    EXPECT_EQ(menu.coins(), 1000);
    EXPECT_TRUE(menu.engine.log().contains("Purchase local-1 was credited before"));
    EXPECT_TRUE(menu.engine.log().contains("Purchase of unknown product 'coins999' credits nothing"));
    EXPECT_TRUE(menu.engine.log().contains("Purchase Complete - Product: coins999"));
    EXPECT_TRUE(services::LocalStore::instance->transactions().empty());
    // New transaction ids go on from the record.
    menu.buy("coins200");
    EXPECT_EQ(menu.coins(), 1200);
    EXPECT_TRUE(menu.engine.log().contains("store: purchase local-3-"));
}

// A close after the store took the money and before the game credited it: the store delivers the
// purchase again at the next start, and the coins and the ledger land in one commit.
TEST(Purchase, APaidPurchaseLeftByAClosedGameIsCreditedOnceWithItsRecord) {
    StoreMenu menu(platform("purchase-paid-left"));
    menu.store().setString(services::LocalStore::transactionsKey,
                           R"({"next": 2, "transactions": [{"id": "local-1-ab", "product": "coins900", "paid": true}]})");
    menu.store().setInt(keys::FirstLaunchDone, 1);
    menu.store().setInt(keys::Coins, 100);
    menu.openMenu();
    EXPECT_EQ(menu.coins(), 1000);
    EXPECT_EQ(menu.store().getString(BuyingConsumablesCoins::creditedKey), R"(["local-1-ab"])");
    EXPECT_TRUE(services::LocalStore::instance->transactions().empty());
}

// The store's own list lost (its count with it) while the game's ledger survived: the next
// purchase still has an id of its own, and its coins arrive.
TEST(Purchase, TransactionIdsStayNewWhenTheStoresListIsLost) {
    StoreMenu menu(platform("purchase-list-lost"));
    menu.store().setString(BuyingConsumablesCoins::creditedKey, R"(["local-1", "local-2"])");
    menu.store().setInt(keys::FirstLaunchDone, 1);
    menu.store().setInt(keys::Coins, 0);
    menu.openMenu();
    for (int n = 1; n <= 3; ++n) {
        menu.buy("coins200");
        EXPECT_EQ(menu.coins(), 200 * n);
        if (n == 2) menu.store().setString(services::LocalStore::transactionsKey, "");
    }
    EXPECT_FALSE(menu.engine.log().contains("was credited before"));
}

// A damaged record of the store is read as far as it goes, never thrown on.
TEST(Purchase, ADamagedRecordOfTheStoreNeitherCrashesNorCredits) {
    for (const char* record : {R"({"next": "x", "transactions": [{"id": 5, "product": "coins200", "paid": true}]})",
                               R"({"next": 2147483647, "transactions": [{"id": "t", "product": "coins200", "paid": "yes"}]})",
                               R"({"transactions": 3})", "not json"}) {
        StoreMenu menu(platform("purchase-damaged"));
        menu.store().setString(services::LocalStore::transactionsKey, record);
        menu.store().setInt(keys::FirstLaunchDone, 1);
        menu.store().setInt(keys::Coins, 0);
        menu.openMenu();
        EXPECT_EQ(menu.coins(), 0) << record;
        menu.buy("coins200");
        EXPECT_EQ(menu.coins(), 200) << record;
    }
}

}  // namespace
