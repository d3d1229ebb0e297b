/*
 * Replays a journal of economy steps over an earlier snapshot of the store and compares the result
 * with what the store holds after a restart. check() parses the journal into numbered steps,
 * applies the finished ones in order through applyOp() to the book keys alone, and settles the
 * unfinished step from the snapshots. opLine(), paidLine() and doneLine() write the format that
 * check() and opFrom() read back, so the two sides must change together. Amounts pass through
 * amountOf() and put(), which hold them between 0 and Wallet::maxBalance.
 */
#include "tools/storekill/EconomyBooks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Excerpt.h"
#include "progression/GameData.h"
#include "progression/RewardsDatabase.h"
#include "progression/Wallet.h"
#include "services/BuyingConsumablesCoins.h"
#include "services/LocalStore.h"

namespace tools::economy {

using nlohmann::json;

namespace {

// The order must match EconomyOp::Kind: opLine() and kindName() index this array by the
// enumerator, and opFrom() casts a position back to one.
constexpr std::array<std::string_view, 5> kindNames{"booster", "pack", "video", "daily", "skip"};

// Indent -1 keeps the record on one line, which check() needs because it splits the journal at
// newlines. The replace handler swaps invalid UTF-8 for a substitute character where dump() would
// otherwise throw.
std::string line(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// `missing` is returned only when the key is absent. A value of another type counts as 0, and so
// does a negative number.
int64_t amountOf(const StoreValues& values, std::string_view key, int64_t missing = 0) {
    const auto it = values.find(key);
    if (it == values.end()) return missing;
    const int* v = std::get_if<int>(&it->second);
    return v ? std::clamp<int64_t>(*v, 0, Wallet::maxBalance) : 0;
}

// Clamps in 64 bits before narrowing to int, so a sum above Wallet::maxBalance is stored as the
// cap.
void put(StoreValues& values, std::string_view key, int64_t amount) {
    values.insert_or_assign(std::string(key), static_cast<int>(std::clamp<int64_t>(amount, 0, Wallet::maxBalance)));
}

// `counter` names the key that holds how many videos are left until the reward; where it is empty,
// every video pays.
struct Series {
    std::string_view id, counter;
    int videos, coins;
};
constexpr std::array<Series, 6> videoSeries{{{"Video1", "", 1, 30},
                                             {"Video2", keys::NumShowVideo2, 2, 70},
                                             {"Video5", keys::NumShowVideo5, 5, 200},
                                             {"Video10", keys::NumShowVideo10, 10, 450},
                                             {"Video20", keys::NumShowVideo20, 20, 1000},
                                             {"Video50", keys::NumShowVideo50, 50, 3000}}};

std::string textOf(const StoreValues& values, std::string_view key) {
    const auto it = values.find(key);
    const std::string* text = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : std::string();
}

// The ids the store's own list holds as paid.
std::set<std::string> paidInStore(const StoreValues& values) {
    std::set<std::string> ids;
    // With exceptions off, text that does not parse gives a discarded value, which fails
    // is_object() and so yields no ids.
    const json record = json::parse(textOf(values, services::LocalStore::transactionsKey), nullptr, false);
    if (!record.is_object() || !record.contains("transactions") || !record["transactions"].is_array()) return ids;
    for (const json& t : record["transactions"])
        if (t.is_object() && t.contains("paid") && t["paid"].is_boolean() && t["paid"].get<bool>() && t.contains("id") &&
            t["id"].is_string())
            ids.insert(t["id"].get<std::string>());
    return ids;
}

// Being a set, this shows that an id was recorded, not how often. A purchase credited twice shows
// up in the coin balance instead.
std::set<std::string> ledgerOf(const StoreValues& values) {
    std::set<std::string> ids;
    const json list = json::parse(textOf(values, BuyingConsumablesCoins::creditedKey), nullptr, false);
    if (list.is_array())
        for (const json& id : list)
            if (id.is_string()) ids.insert(id.get<std::string>());
    return ids;
}

// A key absent from `values` stays absent here, so when check() compares two results, a missing
// key and a stored 0 are different.
StoreValues books(const StoreValues& values) {
    StoreValues kept;
    for (const std::string& key : bookKeys())
        if (const auto it = values.find(key); it != values.end()) kept.insert(*it);
    return kept;
}

std::string describe(const StoreValues& values) {
    std::ostringstream out;
    for (const auto& [key, value] : values) {
        out << key << '=';
        std::visit([&out](const auto& v) { out << v; }, value);
        out << ' ';
    }
    return engine::excerpt(out.str(), 400);
}

// Gives nullopt for paid and done lines, which carry no "op"; check() relies on this to leave the
// step's operation as it was.
std::optional<EconomyOp> opFrom(const json& j) {
    const std::string kind = j.value("op", "");
    const auto found = std::find(kindNames.begin(), kindNames.end(), kind);
    if (found == kindNames.end()) return std::nullopt;
    EconomyOp op;
    // The position found is the enumerator's value: "video" stands at 2, which is Kind::Video.
    op.kind = static_cast<EconomyOp::Kind>(found - kindNames.begin());
    op.key = j.value("key", "");
    op.price = j.value("price", 0);
    op.product = j.value("product", "");
    op.series = j.value("series", "");
    op.time = j.value("time", "");
    op.level = j.value("level", 0);
    return op;
}

}  // namespace

// Writes only the fields that belong to the kind; opFrom() fills the others with defaults.
// Skipping level 7 in step 4 gives {"level":7,"op":"skip","step":4}, since the JSON object sorts
// its keys.
std::string opLine(int step, const EconomyOp& op) {
    json j = {{"step", step}, {"op", kindNames[static_cast<size_t>(op.kind)]}};
    switch (op.kind) {
        case EconomyOp::Kind::Booster: j["key"] = op.key, j["price"] = op.price; break;
        case EconomyOp::Kind::Pack: j["product"] = op.product; break;
        case EconomyOp::Kind::Video: j["series"] = op.series; break;
        case EconomyOp::Kind::Daily: j["time"] = op.time; break;
        case EconomyOp::Kind::Skip: j["level"] = op.level; break;
    }
    return line(j);
}

std::string_view kindName(EconomyOp::Kind kind) { return kindNames[static_cast<size_t>(kind)]; }

std::string paidLine(int step, const std::string& transactionId) { return line({{"step", step}, {"paid", transactionId}}); }

std::string doneLine(int step) { return line({{"step", step}, {"done", true}}); }

int packCoins(std::string_view product) {
    const std::pair<std::string_view, int> packs[] = {{"coins200", 200},     {"coins420", 420},     {"coins900", 900},
                                                      {"coins2000", 2000},   {"coins12000", 12000}, {"coins75000", 75000}};
    for (const auto& [id, coins] : packs)
        if (id == product) return coins;
    return 0;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<std::string>& bookKeys() {
    static const std::vector<std::string> all{
        std::string(keys::Coins),          std::string(keys::SpecialShovelBoost), std::string(keys::SpecialVBoost),
        std::string(keys::SpecialHBoost),  std::string(keys::SpecialBBoost),      std::string(keys::Special5Boost),
        std::string(keys::Special6Boost),  std::string(keys::NumShowVideo2),      std::string(keys::NumShowVideo5),
        std::string(keys::NumShowVideo10), std::string(keys::NumShowVideo20),     std::string(keys::NumShowVideo50),
        std::string(keys::NextRewardIndex), std::string(keys::RewardClaimDatetime), std::string(keys::TotalLevelOpen)};
    return all;
}

// The balance is read once, before the switch, and each branch works out its new value from that
// reading. A step whose conditions are not met leaves the values as they were.
void applyOp(StoreValues& values, const EconomyOp& op, int credited) {
    const int64_t coins = amountOf(values, keys::Coins);
    switch (op.kind) {
        case EconomyOp::Kind::Booster:
            // Both conditions are tested before anything is written, so a purchase refused for a
            // full stock costs nothing. With 150 coins and a price of 200, neither key changes.
            if (coins >= op.price && amountOf(values, op.key) < Wallet::maxBalance) {
                put(values, keys::Coins, coins - op.price);
                put(values, op.key, amountOf(values, op.key) + 1);
            }
            break;
        // The product is computed in 64 bits and only then clamped by put(). Two credited
        // purchases of coins420 add 840.
        case EconomyOp::Kind::Pack: put(values, keys::Coins, coins + int64_t{packCoins(op.product)} * credited); break;
        case EconomyOp::Kind::Video: {
            const auto s = std::find_if(videoSeries.begin(), videoSeries.end(), [&](const Series& x) { return x.id == op.series; });
            if (s == videoSeries.end()) break;
            if (s->counter.empty()) {
                put(values, keys::Coins, coins + s->coins);
                break;
            }
            const auto counter = values.find(s->counter);
            const int* stored = counter == values.end() ? nullptr : std::get_if<int>(&counter->second);
            // An absent counter counts as 0, so `left` is -1 and the first video pays. From a
            // stored 5, Video5 goes to 4, 3, 2 and 1, and the fifth video pays 200 coins and sets
            // the counter back to 5.
            const int64_t left = int64_t{stored ? *stored : 0} - 1;
            if (left <= 0) {
                put(values, keys::Coins, coins + s->coins);
                values.insert_or_assign(std::string(s->counter), s->videos);
            } else {
                values.insert_or_assign(std::string(s->counter), static_cast<int>(left));
            }
            break;
        }
        case EconomyOp::Kind::Daily: {
            const auto list = DailyRewardSystem::RewardsDatabase::standard();
            int64_t index = amountOf(values, keys::NextRewardIndex);
            // An index at or past the end of the list starts again from the first reward.
            if (index >= list.rewardsCount()) index = 0;
            const DailyRewardSystem::Reward& reward = list.GetReward(static_cast<int>(index));
            const std::string_view key = DailyRewardSystem::storeKeyOf(reward.Type);
            // A key not yet stored counts as the game's starting amount rather than 0, so the
            // reward is added on top of that.
            const int64_t missing = key == keys::Coins ? GameData::coinsWhenMissing : GameData::stockWhenMissing;
            put(values, key, amountOf(values, key, missing) + std::max(0, reward.Amount));
            // The modulo takes the index from the last reward back to 0.
            values.insert_or_assign(std::string(keys::NextRewardIndex), static_cast<int>((index + 1) % list.rewardsCount()));
            values.insert_or_assign(std::string(keys::RewardClaimDatetime), op.time);
            break;
        }
        case EconomyOp::Kind::Skip:
            if (coins >= 1000) {
                put(values, keys::Coins, coins - 1000);
                const int open = static_cast<int>(amountOf(values, keys::TotalLevelOpen));
                // Skipping level 5 with 5 open stores 6; skipping level 3 with 5 open stores 5
                // again. Below 1000 coins neither the balance nor this key is touched.
                values.insert_or_assign(std::string(keys::TotalLevelOpen), op.level >= open ? op.level + 1 : open);
            }
            break;
    }
}

Verdict check(std::string_view journalText, const StoreValues& before, const StoreValues& afterKill,
              const StoreValues& restarted) {
    // `problem` has room for one text, so a later finding replaces an earlier one and a mismatch
    // of the books, tested last, wins over both purchase checks.
    Verdict v;
    struct Step {
        EconomyOp op;
        std::set<std::string> paid;
        bool done = false;
    };
    // Ordered by step number, so the replay below follows the player's order. The op, paid and
    // done lines of one step meet in the same entry.
    std::map<int, Step> steps;
    std::istringstream lines{std::string(journalText)};
    for (std::string text; std::getline(lines, text);) {
        const json j = json::parse(text, nullptr, false);
        if (!j.is_object() || !j.contains("step") || !j["step"].is_number_integer()) continue;  // a torn last line
        const int step = j["step"].get<int>();
        if (const auto op = opFrom(j)) steps[step].op = *op;
        if (j.contains("paid") && j["paid"].is_string()) steps[step].paid.insert(j["paid"].get<std::string>());
        if (j.value("done", false)) steps[step].done = true;
    }

    // Paid: what the journal saw paid, and what the store held paid when the kill came (a kill
    // between the store taking the money and the journal's line).
    std::set<std::string> journaled;
    // Kept apart from `paid` because the replay needs the difference: an id paid in the store but
    // not journaled belongs to the pack step in flight.
    for (const auto& [n, s] : steps) journaled.insert(s.paid.begin(), s.paid.end());
    std::set<std::string> paid = journaled;
    for (const std::string& id : paidInStore(afterKill)) paid.insert(id);
    v.paid = static_cast<int>(paid.size());

    // Read from the restarted store, since a purchase paid before the kill may be credited only by
    // the restart.
    const std::set<std::string> ledger = ledgerOf(restarted);
    for (const std::string& id : paid)
        if (!ledger.contains(id)) v.problem = "the paid purchase " + id + " is not in the ledger";
    if (const auto left = paidInStore(restarted); !left.empty())
        v.problem = "the store still holds the paid purchase " + *left.begin() + " after the restart";

    StoreValues expected = books(before);
    std::optional<StoreValues> alternative;  // the step in flight taken whole
    for (auto& [n, s] : steps) {
        if (s.done) {
            ++v.done;
            applyOp(expected, s.op, static_cast<int>(s.paid.size()));
            continue;
        }
        v.inFlight = true;
        v.inFlightKind = s.op.kind;
        if (s.op.kind == EconomyOp::Kind::Pack) {
            // Paid or not is the store's to say; paid, the restart must have credited it.
            for (const std::string& id : paidInStore(afterKill))
                if (!journaled.contains(id)) s.paid.insert(id);
            applyOp(expected, s.op, static_cast<int>(s.paid.size()));
            v.tookInFlight = !s.paid.empty();
        } else {
            // Starts from the books with all finished steps applied, then adds the one in flight.
            // The 0 for `credited` has no effect, as only packs use it.
            alternative = expected;
            applyOp(*alternative, s.op, 0);
        }
        break;  // nothing comes after the step in flight
    }
    const StoreValues held = books(restarted);
    // If the step would change nothing, such as a booster the player cannot afford, both versions
    // are equal and it counts as taken.
    if (alternative && held == *alternative) {
        v.tookInFlight = true;
        expected = *alternative;
    }
    if (held != expected) {
        v.problem = "the books do not add up: expected " + describe(expected) + "; the store holds " + describe(held);
        // Only coins are measured: expecting 500 and holding 300 gives -200, which adds 200 to
        // coinsLost. A mismatch in another key alone sets the problem and leaves both sums
        // unchanged.
        const int64_t difference = amountOf(held, keys::Coins) - amountOf(expected, keys::Coins);
        (difference < 0 ? v.coinsLost : v.coinsMade) += difference < 0 ? -difference : difference;
    }
    return v;
}

}  // namespace tools::economy
