/*
 * Tries out the books that judge a store after the game was killed. One test hands economy::check
 * a journal and the values at the start, at the kill and after the restart, and compares its
 * verdict with the expected one; the other walks one set of values through applyOp, each step
 * starting from what the last one left. No game runs here: the values are plain maps under the
 * game's own store keys.
 */
#include "tools/storekill/EconomyBooks.h"

#include <gtest/gtest.h>

#include <string>

#include "progression/GameData.h"
#include "services/BuyingConsumablesCoins.h"
#include "services/LocalStore.h"

namespace {

using tools::EconomyOp;
using tools::StoreValues;
namespace economy = tools::economy;

// Takes its values by copy, so start stays as it is and calls can be nested to change several
// keys.
StoreValues with(StoreValues values, const std::string& key, engine::SettingsValue value) {
    values.insert_or_assign(key, std::move(value));
    return values;
}

const StoreValues start{{"Coins", 1000}, {"SpecialBBoost", 5}};
// Fields go by position: kind, stock key, price, coin pack, video series, claim time, level.
const EconomyOp bomb{EconomyOp::Kind::Booster, "SpecialBBoost", 500, "", "", "", 0};
const EconomyOp pack{EconomyOp::Kind::Pack, "", 0, "coins420", "", "", 0};
const std::string paidId = "local-1-ab";
// The id is the one in paidId and ledger; the three must agree for the purchase to be one and the
// same.
const std::string storeHoldsPaid = R"({"next": 2, "transactions": [{"id": "local-1-ab", "product": "coins420", "paid": true}]})";
const std::string ledger = R"(["local-1-ab"])";

// What the books accept after a kill: each step whole or not at all, every paid purchase credited
// once and in the ledger, none left paid in the store.
TEST(EconomyBooks, AKillLeavesEachStepWholeOrUndoneAndEveryPaidPurchaseCreditedOnce) {
    // A step with its done line must be found whole; one without it was in flight and may be whole
    // or undone.
    const std::string boughtBomb = economy::opLine(1, bomb) + economy::doneLine(1);
    const std::string bombInFlight = economy::opLine(1, bomb);
    const std::string packPaid = economy::opLine(1, pack) + economy::paidLine(1, paidId);
    // 1000 + 420 coins, with the id in the ledger.
    const StoreValues credited = with(with(start, "Coins", 1420), BuyingConsumablesCoins::creditedKey, ledger);
    const struct {
        const char* name;
        std::string journal;
        StoreValues afterKill, restarted;
        bool sound;
    } cases[] = {
        {"a booster bought", boughtBomb, {}, with(with(start, "Coins", 500), "SpecialBBoost", 6), true},
        {"a finished purchase undone", boughtBomb, {}, start, false},
        {"a booster in flight, not taken", bombInFlight, {}, start, true},
        {"a booster in flight, taken", bombInFlight, {}, with(with(start, "Coins", 500), "SpecialBBoost", 6), true},
        {"a stock without its payment", bombInFlight, {}, with(start, "SpecialBBoost", 6), false},
        {"coins taken for no stock", bombInFlight, {}, with(start, "Coins", 500), false},
        {"a pack paid and credited", packPaid, {}, credited, true},
        {"a pack paid and never credited", packPaid, {}, with(start, BuyingConsumablesCoins::creditedKey, ledger), false},
        {"a pack credited twice", packPaid, {}, with(credited, "Coins", 1840), false},
        {"a pack credited without its record", packPaid, {}, with(start, "Coins", 1420), false},
        {"paid in the store's list at the kill, credited at the restart", economy::opLine(1, pack),
         with(start, services::LocalStore::transactionsKey, storeHoldsPaid), credited, true},
        {"paid in the store's list at the kill, lost at the restart", economy::opLine(1, pack),
         with(start, services::LocalStore::transactionsKey, storeHoldsPaid), start, false},
        {"left paid in the store after the restart", packPaid, {},
         with(credited, services::LocalStore::transactionsKey, storeHoldsPaid), false},
        {"a purchase never paid", economy::opLine(1, pack), {}, start, true},
    };
    for (const auto& c : cases) {
        const economy::Verdict v = economy::check(c.journal, start, c.afterKill, c.restarted);
        EXPECT_EQ(!v.problem, c.sound) << c.name << ": " << v.problem.value_or("");
    }
    // The ledger names the purchase but the coins stand at 1000 instead of 1420, so 420 are lost
    // on one paid pack.
    const economy::Verdict lost = economy::check(packPaid, start, {}, with(start, BuyingConsumablesCoins::creditedKey, ledger));
    EXPECT_EQ(lost.coinsLost, 420);
    EXPECT_EQ(lost.paid, 1);
}

// The books' own rules, apart from the game's: the daily list walks on and wraps, a series pays
// and starts again, a skip pays and opens the next level only when it is the furthest.
TEST(EconomyBooks, RewardsAndSkipsFollowTheirRules) {
    StoreValues v{{"Coins", 1500}, {"Next_Reward_Index", 6}, {"NumShowVideo2", 1}, {"TotalLevelOpen", 40}};
    // Index 6 is the end of the list and wraps to 0; Special6Boost is absent, so its stock counts
    // from stockWhenMissing.
    economy::applyOp(v, {EconomyOp::Kind::Daily, "", 0, "", "", "2026-01-02T08:00:00", 0}, 0);
    EXPECT_EQ(std::get<int>(v.at("Special6Boost")), GameData::stockWhenMissing + 1) << "the last of the week, a board clear";
    EXPECT_EQ(std::get<int>(v.at("Next_Reward_Index")), 0);
    // One video left: it pays 70, 1500 to 1570, and the series starts again at 2.
    economy::applyOp(v, {EconomyOp::Kind::Video, "", 0, "", "Video2", "", 0}, 0);
    EXPECT_EQ(std::get<int>(v.at("Coins")), 1570);
    EXPECT_EQ(std::get<int>(v.at("NumShowVideo2")), 2);
    // Costs 1000, 1570 to 570; level 12 lies below 40, so nothing new opens.
    economy::applyOp(v, {EconomyOp::Kind::Skip, "", 0, "", "", "", 12}, 0);
    EXPECT_EQ(std::get<int>(v.at("Coins")), 570);
    EXPECT_EQ(std::get<int>(v.at("TotalLevelOpen")), 40);
    // The 570 left is less than the 1000 the last skip took.
    economy::applyOp(v, {EconomyOp::Kind::Skip, "", 0, "", "", "", 45}, 0);
    EXPECT_EQ(std::get<int>(v.at("TotalLevelOpen")), 40) << "too few coins skip nothing";
}

}  // namespace
