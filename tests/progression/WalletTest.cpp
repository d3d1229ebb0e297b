// Coins and booster stocks: one reading of whatever is stored, balances that stay within their
// bounds, and every change of the economy written in one commit holding all of its keys.
#include "progression/Wallet.h"

#include <climits>

#include "engine/Log.h"
#include "engine/WallClock.h"
#include "progression/RewardVideoButton.h"
#include "progression/ShopCoins.h"
#include "tests/progression/CommitLog.h"
#include "tests/progression/MenuScene.h"

namespace {

using menustest::CommitLog;
constexpr int max = Wallet::maxBalance;

// Each case gets a store and a log of its own, so a message from one reading cannot satisfy the
// next. A value that is stored but unreadable, such as "abc" or an empty text, reads as 0 and not
// as the fallback; the fallback belongs to a key that is absent.
TEST(Wallet, ReadsEveryStoredValueOneWayAndSaysWhenItIsNoPlainAmount) {
    struct Case {
        std::string name;
        std::optional<int> number;
        std::optional<std::string> text;
        int missing, reading;
        // True also for a text that spells a good amount: "700" reads as 700 but is still
        // reported, because it is not stored as a number.
        bool logged;
    };
    const Case cases[] = {
        {"missing", {}, {}, 500, 500, false},
        {"1200", 1200, {}, 500, 1200, false},
        {"0", 0, {}, 500, 0, false},
        {"the bound", max, {}, 0, max, false},
        {"negative", -5, {}, 500, 0, true},
        {"beyond the bound", INT_MAX, {}, 0, max, true},
        {"text 700", {}, "700", 500, 700, true},
        {"text abc", {}, "abc", 500, 0, true},
        {"empty text", {}, "", 500, 0, true},
        {"text beyond 32 bits", {}, "99999999999", 0, max, true},
        {"text 12x", {}, "12x", 0, 0, true},
    };
    for (const Case& c : cases) {
        engine::MemorySettingsStore store;
        engine::Log log;
        if (c.number) store.setInt("Coins", *c.number);
        if (c.text) store.setString("Coins", *c.text);
        EXPECT_EQ(Wallet::read(store, log, "Coins", c.missing), c.reading) << c.name;
        EXPECT_EQ(log.contains("wallet: \"Coins\" holds"), c.logged) << c.name;
    }
}

TEST(Wallet, CreditsStopAtTheBoundAndDebitsNeverGoBelowZero) {
    engine::MemorySettingsStore store;
    engine::Log log;
    store.setInt("Coins", max - 10);
    {
        Wallet pack(store, log);
        // The result is what was kept, not what was asked: 10 below the bound, a credit of 75000
        // keeps 10 and drops 74990.
        EXPECT_EQ(pack.credit("Coins", 75000), 10);
        pack.commit();
    }
    EXPECT_EQ(store.getInt("Coins"), max);
    EXPECT_TRUE(log.contains("wallet: \"Coins\" stops at its largest balance, 999999999; 74990 of a credit of 75000 is not kept"));

    store.setInt("Coins", INT_MAX);  // a balance saved by an older game that wrapped
    Wallet video(store, log);
    EXPECT_EQ(video.credit("Coins", 30), 0);
    EXPECT_EQ(video.credit("Coins", -30), 0) << "a credit never takes";
    EXPECT_EQ(video.balance("Coins"), max);

    store.setInt("Coins", 999);
    Wallet buy(store, log);
    // A refused debit leaves the balance as it was: after 1000 and -1 are turned down, the whole
    // 999 can still be taken. The later debit of 1 fails before any commit, because the wallet
    // works on its own pending balance.
    EXPECT_FALSE(buy.debit("Coins", 1000));
    EXPECT_FALSE(buy.debit("Coins", -1));
    EXPECT_TRUE(buy.debit("Coins", 999));
    EXPECT_FALSE(buy.debit("Coins", 1)) << "what the change already took counts";
    buy.commit();
    EXPECT_EQ(store.getInt("Coins"), 0);

    // A stock at its bound buys nothing and keeps the coins.
    store.setInt("Coins", 5000);
    store.setInt(keys::SpecialBBoost, max);
    // 5000 coins would cover the price of 500, so the refusal comes from the full stock alone.
    // Both keys must keep their values, or the player would pay for nothing.
    EXPECT_FALSE(progress::buyOne(store, log, 500, keys::SpecialBBoost));
    EXPECT_EQ(store.getInt("Coins"), 5000);
    EXPECT_EQ(store.getInt(keys::SpecialBBoost), max);
}

// The main menu on a store that logs its commits.
struct MainMenuEconomy : menustest::MenuScene, ::testing::Test {
    // Not owned: the engine's settings hold the store, and this pointer is valid while they do. It
    // is taken before the move that empties the unique_ptr.
    CommitLog* commits = nullptr;
    MainMenuEconomy() {
        auto store = std::make_unique<CommitLog>();
        commits = store.get();
        engine.setSettings(std::move(store));
        engine.wallClock().startAt(*engine::WallClock::parseIso("2026-03-02T08:00:00"));
    }
    void openMenu() {
        store().setInt(keys::PrivacyPolicy, 1);
        open("Start");
    }
    // Runs `change` and hands back the keys of each commit it made.
    template <class Change>
    std::vector<CommitLog::Keys> commitsOf(Change change) {
        // Drops what opening the menu or preparing the store recorded, so that the result holds
        // just the commits of `change`. The result is a copy and survives the next call.
        commits->commits.clear();
        change();
        return commits->commits;
    }
    // Reports a finished video directly, without playing one. RewardVideoButton::instance must
    // exist by then, so the tests tap "Shop Videos Button" first.
    void watchVideo(const std::string& button) {
        RewardVideoButton::instance->typeButton = button;
        RewardVideoButton::instance->FinishedVideoAds();
    }
    void claimDailyReward() {
        engine.wallClock().move(23);
        backend.advance(5.1);
        tap("Daily Reward Button");
        tap("Claim Button");
        tap("Daily Reward Close Button");
    }
};

using Commits = std::vector<CommitLog::Keys>;

TEST_F(MainMenuEconomy, EachChangeIsOneCommitOfEveryKeyItMoves) {
    store().setInt(keys::PrivacyPolicy, 1);
    const Commits start = commitsOf([&] { open("Start"); });
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.front().size(), 13u) << "coins, six stocks, five video series and the first-launch flag";
    EXPECT_TRUE(start.front().contains(std::string(keys::FirstLaunchDone)));

    EXPECT_EQ(commitsOf([&] { claimDailyReward(); }), (Commits{{"Coins", "Next_Reward_Index", "Reward_Claim_Datetime"}}));
    EXPECT_EQ(store().getInt(keys::Coins), 600);

    tap("Shop Button");
    // The amounts run on through one store: 600 after the reward, 600 - 500 = 100 after the bomb,
    // 100 + 70 = 170 after the video.
    EXPECT_EQ(commitsOf([&] { tap("Buy Bomb Button"); }), (Commits{{"Coins", "SpecialBBoost"}}));
    EXPECT_EQ(store().getInt(keys::Coins), 100);
    EXPECT_EQ(store().getInt(keys::SpecialBBoost), 6);

    tap("Shop Videos Button");
    store().setInt(keys::NumShowVideo2, 1);
    EXPECT_EQ(commitsOf([&] { watchVideo("Video2"); }), (Commits{{"Coins", "NumShowVideo2"}}));
    EXPECT_EQ(store().getInt(keys::Coins), 170);
    EXPECT_EQ(store().getInt(keys::NumShowVideo2), 2);
}

TEST_F(MainMenuEconomy, IncomeAtTheBoundStopsThere) {
    openMenu();
    // The order matters: the second entry opens the shop in which the third taps "Shop Videos
    // Button", and the fourth relies on the button instance that is there by then.
    const std::pair<const char*, std::function<void()>> incomes[] = {
        {"the daily reward", [&] { claimDailyReward(); }},
        {"a credit of the shop", [&] { tap("Shop Button"), ShopCoins::instance->AddCoins(75000); }},
        {"a video", [&] { tap("Shop Videos Button"), watchVideo("Video1"); }},
        {"a series paying out", [&] { store().setInt(keys::NumShowVideo50, 1), watchVideo("Video50"); }},
    };
    for (const auto& [income, take] : incomes) {
        store().setInt(keys::Coins, max - 1);
        take();
        EXPECT_EQ(store().getInt(keys::Coins), max) << income;
    }
    EXPECT_EQ(text("Total Coins"), "999999999");
    EXPECT_TRUE(engine.log().contains("wallet: \"Coins\" stops at its largest balance"));
}

TEST_F(MainMenuEconomy, ABalanceStoredAsATextReadsTheSameOnEveryScreen) {
    // The first-launch setup writes the coins too, so it must be done before the text is stored;
    // otherwise opening the menu would replace "700".
    progress::firstLaunchSetUp(store(), {});
    store().setString(keys::Coins, "700");
    openMenu();
    EXPECT_EQ(text("Total Coins"), "700");
    tap("Shop Button");
    EXPECT_EQ(text("Shop Total Coins"), "700");
    EXPECT_EQ(GameData::Coins(), 700);
    tap("Buy Bomb Button");
    EXPECT_EQ(store().getInt(keys::Coins, -1), 200) << "sold, and written back as a number";
    EXPECT_TRUE(engine.log().contains("wallet: \"Coins\" holds the text \"700\", not an amount from 0 to 999999999; it reads as 700"));
}

}  // namespace
