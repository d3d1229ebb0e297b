#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingsStore.h"

namespace tools {

using StoreValues = engine::MappedSettingsStore::Values;

// One thing the economy player does, as its journal names it.
struct EconomyOp {
    enum class Kind { Booster, Pack, Video, Daily, Skip };
    Kind kind = Kind::Booster;
    std::string key;      // Booster: the stock key
    int price = 0;        // Booster: the price in coins
    std::string product;  // Pack: the product id
    std::string series;   // Video: the button ("Video1" … "Video50")
    std::string time;     // Daily: the claim time the game stores
    int level = 0;        // Skip: the level skipped
};

// The player's journal: before each step the step and what it is, for a purchase the id of each
// transaction the store was seen to take the money for, and after it that it is done. One JSON
// line each, written with one write, so a kill leaves at most the last line torn.
namespace economy {

std::string opLine(int step, const EconomyOp& op);
std::string paidLine(int step, const std::string& transactionId);
std::string doneLine(int step);
// "booster", "pack", "video", "daily", "skip".
std::string_view kindName(EconomyOp::Kind kind);

// The coins of a pack, 0 for a product the game does not sell.
int packCoins(std::string_view product);

// The keys the books are kept on: coins, the six stocks, the five video series, the daily
// reward's index and claim time, the furthest level open.
const std::vector<std::string>& bookKeys();

// `values` after one step, by the rules of the shop, the store, the videos, the daily rewards and
// the level skip, written here apart from the game's code; `credited` is how many paid purchases
// the step credits.
void applyOp(StoreValues& values, const EconomyOp& op, int credited);

struct Verdict {
    std::optional<std::string> problem;
    int done = 0;               // steps the journal saw finished
    bool inFlight = false;      // a step was begun and never finished
    EconomyOp::Kind inFlightKind = EconomyOp::Kind::Booster;  // … of this kind
    bool tookInFlight = false;  // … and the store holds it
    int paid = 0;               // purchases the store took the money for
    long long coinsLost = 0, coinsMade = 0;  // the books against the store, in coins
};

// The books after a kill: `before` is what the store held when the player started, `afterKill`
// what it held when the kill left it, `restarted` what it holds once the game started again and the
// store delivered what it kept. Every paid purchase (journaled, or left paid in the store's own
// list) must be credited once and be in the game's ledger, nothing may be left paid in the store,
// and every book key must equal the journal's steps applied, the step in flight whole or not at all.
Verdict check(std::string_view journalText, const StoreValues& before, const StoreValues& afterKill,
              const StoreValues& restarted);

}  // namespace economy

}  // namespace tools
