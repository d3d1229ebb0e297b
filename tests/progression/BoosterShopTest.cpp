// The booster shop of the main menu: boosters for coins, never below zero, and what a credit shows.
#include "progression/ShopCoins.h"
#include "tests/progression/MenuScene.h"

namespace {

// The main menu with the shop open and a chosen balance. A test calls openWith first, as shop is
// null until then.
struct BoosterShop : menustest::MenuScene, ::testing::Test {
    ShopCoins* shop = nullptr;

    void openWith(int coins) {
        progress::firstLaunchSetUp(store(), {});
        store().setInt(keys::PrivacyPolicy, 1);
        // Written after the first-launch set-up, so nothing stored there can replace it, and
        // before the scene opens.
        store().setInt(keys::Coins, coins);
        open("Start");
        tap("Shop Button");
        shop = ShopCoins::instance;
        ASSERT_NE(shop, nullptr);
    }
};

TEST_F(BoosterShop, TooFewCoinsTurnToTheCoinPacksAndABoosterWithinReachIsBought) {
    // 799 is too little for a shovel but covers a bomb at 500, which leaves 299.
    openWith(799);
    EXPECT_EQ(text("Shop Total Coins"), "799");
    tap("Buy Shovel Button");
    EXPECT_EQ(store().getInt(keys::Coins), 799);
    EXPECT_EQ(GameData::Shovel(), 5);
    EXPECT_TRUE(shown("Coin Menu"));
    EXPECT_FALSE(shown("Booster Shop"));

    tap("Coin Menu Close Button");
    EXPECT_TRUE(shown("Booster Shop")) << "back to the shop";
    tap("Buy Bomb Button");
    EXPECT_EQ(store().getInt(keys::Coins), 299);
    EXPECT_EQ(store().getInt(keys::SpecialBBoost), 6);
    EXPECT_EQ(text("Bomb Stock"), "6");
    EXPECT_EQ(text("Shop Total Coins"), "299");
    EXPECT_EQ(text("Total Coins"), "299") << "the main menu's balance follows";
    EXPECT_EQ(text("Shop Coins Change"), "-500");
}

TEST_F(BoosterShop, TheLastCoinsBuyABoosterAndLeaveNothing) {
    // The price equals the balance, 1000 - 1000 = 0, so an exact amount has to be enough.
    openWith(1000);
    tap("Buy Six Button");
    EXPECT_EQ(store().getInt(keys::Coins), 0);
    EXPECT_EQ(store().getInt(keys::Special6Boost), 6);
    // With nothing left the purchase is refused: the stock stays at 5 and the balance does not go
    // negative.
    tap("Buy Horizontal Button");
    EXPECT_EQ(store().getInt(keys::Coins), 0);
    EXPECT_EQ(store().getInt(keys::SpecialHBoost), 5);
}

TEST_F(BoosterShop, ACreditFlashesGreenForTwoSeconds) {
    openWith(50);
    shop->AddCoins(420);
    EXPECT_EQ(store().getInt(keys::Coins), 470);
    EXPECT_EQ(text("Shop Total Coins"), "470");
    // A reference to the live label, so later reads follow its fading.
    const engine::Label& flash = *require("Shop Coins Change").getComponent<engine::Label>();
    EXPECT_EQ(flash.text, "+420");
    EXPECT_EQ(flash.color.g, 1);
    EXPECT_EQ(flash.color.a, 1);
    backend.advance(1.9);
    EXPECT_EQ(flash.color.a, 1);
    // The checks at 1.9 s and 2.1 s enclose the two seconds.
    backend.advance(0.2);
    EXPECT_EQ(flash.color.a, 0);
}

}  // namespace
