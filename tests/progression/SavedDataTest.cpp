// What the game remembers between launches: coins and stocks, the first launch, unlocking and stars.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "progression/GameData.h"

namespace {

struct SavedData : ::testing::Test {
    engine::Engine engine;
    // Refers into `engine`, so it has to be declared after it: members are initialised in order of
    // declaration.
    engine::SettingsStore& store = engine.settings();
};

TEST_F(SavedData, MissingCoinsAndStocksReadAsTheirStartValuesThroughGameDataOnly) {
    EXPECT_EQ(GameData::Coins(), 500);
    // The 500 comes from GameData's own default. The plain read still gives 0 after Coins() was
    // called, so reading does not write the default back.
    EXPECT_EQ(store.getInt("Coins"), 0);
    EXPECT_EQ(GameData::Shovel(), 5);
    EXPECT_EQ(GameData::BomSpecialSix(), 5);
    // A direct write is what the next read through GameData sees, and the other way round.
    store.setInt("SpecialVBoost", 2);
    EXPECT_EQ(GameData::BomVetical(), 2);
    GameData::SetCoins(120);
    // 120 less 20 leaves 100, and the next line adds 10 to make 110. A copy of the coins kept
    // inside GameData would give 130.
    store.setInt("Coins", store.getInt("Coins") - 20);
    GameData::SetCoins(GameData::Coins() + 10);
    EXPECT_EQ(store.getInt("Coins"), 110);
}

// The return value tells whether this call did the setting up: true the first time, false once the
// marker is stored.
TEST_F(SavedData, TheFirstLaunchGivesCoinsStocksAndVideoSeriesOnce) {
    EXPECT_TRUE(progress::firstLaunchSetUp(store, {}));
    EXPECT_EQ(store.getInt("Coins"), 500);
    for (const char* key : {"Special5Boost", "SpecialHBoost", "SpecialVBoost", "SpecialBBoost", "Special6Boost", "SpecialShovelBoost"})
        EXPECT_EQ(store.getInt(key), 5) << key;
    // Each of these counters starts at the number in its own key, so NumShowVideo20 holds 20.
    for (int n : {2, 5, 10, 20, 50}) EXPECT_EQ(store.getInt("NumShowVideo" + std::to_string(n)), n);
    EXPECT_EQ(store.getInt("landauvaogame"), 1);
    // Nothing else starts written.
    for (const char* key : {"TotalLevelOpen", "PrivacyPolicy", "Sound", "Music", "Vibrate", "Next_Reward_Index", "Reward_Claim_Datetime"})
        EXPECT_FALSE(store.hasKey(key)) << key;

    store.setInt("Coins", 35);
    // A stock spent down to 0 must stay 0; it is not the same as a missing one.
    store.setInt("SpecialBBoost", 0);
    EXPECT_FALSE(progress::firstLaunchSetUp(store, {}));
    EXPECT_EQ(store.getInt("Coins"), 35);
    EXPECT_EQ(store.getInt("SpecialBBoost"), 0);
}

// Winning level n opens n + 1 if that lies beyond the stored value: 7 won with 7 open gives 8,
// while 3 won would give 4 and leaves 8 alone.
TEST_F(SavedData, WinningUnlocksOnlyBeyondTheFurthestLevelAndStarsKeepTheBest) {
    progress::unlockAfter(store, 1);
    EXPECT_EQ(store.getInt("TotalLevelOpen"), 2) << "the very first win, with the key missing";
    store.setInt("TotalLevelOpen", 7);
    progress::unlockAfter(store, 7);
    EXPECT_EQ(store.getInt("TotalLevelOpen"), 8);
    progress::unlockAfter(store, 3);
    EXPECT_EQ(store.getInt("TotalLevelOpen"), 8) << "an old level changes nothing";

    struct Case {
        int before, won, after;
    };
    // In turn: a worse result, a better one, a first one and an equal one.
    for (const Case c : {Case{3, 2, 3}, Case{1, 3, 3}, Case{0, 1, 1}, Case{2, 2, 2}}) {
        store.setInt("Level12", c.before);
        progress::recordStars(store, 12, c.won);
        EXPECT_EQ(store.getInt("Level12"), c.after) << c.before << " then " << c.won;
    }
}

TEST(WorldNumbers, LevelsBelongToTheirWorld) {
    struct Case {
        int level, world, inWorld;
    };
    // Worlds hold 100 levels, and both numbers count from 1, so 100 closes world 1 and 101 opens
    // world 2. For 237, 236 / 100 + 1 is world 3 and 236 % 100 + 1 is level 37.
    for (const Case c : {Case{1, 1, 1}, Case{100, 1, 100}, Case{101, 2, 1}, Case{237, 3, 37}, Case{1400, 14, 100},
                         Case{1437, 15, 37}, Case{1500, 15, 100}}) {
        EXPECT_EQ(progress::worldOf(c.level), c.world) << c.level;
        EXPECT_EQ(progress::levelInWorld(c.level), c.inWorld) << c.level;
    }
}

}  // namespace
