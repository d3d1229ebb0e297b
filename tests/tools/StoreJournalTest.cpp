/*
 * Builds journals as a writer would leave them and asks the checker whether a loaded store agrees
 * with them. The Journal helper appends a base line, then numbered changes with their outcomes,
 * and the finished text goes to journal::check together with the starting and the loaded values.
 * The verdict tells whether the store is explained by the journal and whether the change in flight
 * had landed.
 */
#include "tools/storekill/StoreJournal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::StoreChange;
using tools::StoreValues;
namespace journal = tools::journal;

// A writer's journal: the base, then each change with its outcome; the last change may be left
// without one (in flight), and the last line may be torn.
struct Journal {
    std::string text;
    // Raised before each change, so the first is step 1, and a change shares its number with its
    // outcome line.
    int step = 0;
    Journal& base(const StoreValues& v) { return text += journal::baseLine(v), *this; }
    // True means saved, false means the save failed, and an empty value writes no outcome, which
    // leaves the change in flight.
    Journal& change(const StoreChange& c, std::optional<bool> saved) {
        text += journal::changeLine(++step, c);
        if (saved) text += journal::outcomeLine(step, *saved);
        return *this;
    }
};

const StoreChange coins{StoreChange::Kind::Set, "Coins", 600};
const StoreChange stars{StoreChange::Kind::Set, "Level3", 2};
// The length of 8 keeps the zero byte and what follows it; without it the string would end after
// the line break.
const StoreChange date{StoreChange::Kind::Set, "Reward_Claim_Datetime", std::string("2026\n\0\"x", 8)};
const StoreChange noCoins{StoreChange::Kind::Delete, "Coins", 0};
const StoreChange erase{StoreChange::Kind::Clear, {}, 0};

TEST(StoreJournal, AStoreHoldsTheLastSavedValuesOrTheChangeInFlight) {
    const StoreValues start{{"Coins", 500}};
    // With 500 coins at the start and a delete of Coins in flight, a store without Coins holds and
    // took the change. If 600 coins were in flight and the store still has 500, it holds too, but
    // did not take it. Losing the earlier saved Level3 while having the 600 fits neither state, so
    // it fails.
    const struct {
        const char* name;
        std::string journal;
        StoreValues loaded;
        bool holds, tookInFlight;
    } cases[] = {
        {"killed before the writer wrote a line", "", start, true, false},
        {"killed while writing its base", R"(["base",{"Co)", start, true, false},
        {"saved changes", Journal().base(start).change(coins, true).change(date, true).text,
         {{"Coins", 600}, {"Reward_Claim_Datetime", std::string("2026\n\0\"x", 8)}}, true, false},
        {"a change in flight that had not landed", Journal().base(start).change(stars, true).change(coins, {}).text,
         {{"Coins", 500}, {"Level3", 2}}, true, false},
        {"a change in flight that had landed", Journal().base(start).change(stars, true).change(noCoins, {}).text,
         {{"Level3", 2}}, true, true},
        {"an erase in flight that had landed", Journal().base(start).change(erase, {}).text, {}, true, true},
        {"unsaved changes are kept by a later save", Journal().base(start).change(stars, false).change(coins, true).text,
         {{"Coins", 600}, {"Level3", 2}}, true, false},
        {"an unsaved change is not on disk", Journal().base(start).change(stars, false).text, start, true, false},
        // What a store that is not atomic leaves: half of two changes, or an older file.
        {"a change half made", Journal().base(start).change(stars, true).change(coins, {}).text, {{"Coins", 600}}, false,
         false},
        {"a saved change lost", Journal().base(start).change(coins, true).change(stars, true).text, {{"Coins", 600}}, false,
         false},
        {"the writer saw other values", Journal().base({{"Coins", 1}}).text, {{"Coins", 1}}, false, false},
        {"an unsaved change that reached the disk", Journal().base(start).change(coins, false).text, {{"Coins", 600}},
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values are passed apart from the journal, so an empty or torn journal can
        // still be judged and a base that differs from them is noticed.
        const journal::Verdict verdict = journal::check(c.journal, start, c.loaded);
        EXPECT_EQ(!verdict.problem, c.holds) << verdict.problem.value_or("");
        // Whether the change was taken is compared only for a store that holds.
        if (c.holds) {
            EXPECT_EQ(verdict.tookInFlight, c.tookInFlight);
        }
    }
}

TEST(StoreJournal, AJournalOutOfOrderIsRefused) {
    const StoreValues start;
    const std::string base = journal::baseLine(start);
    // In order: a change before any base, an outcome for a step never begun, a second change while
    // the first has no outcome, and a complete line that is not JSON. Only a torn last line is
    // forgiven, and this one ends with its line break.
    for (const std::string& text : {journal::changeLine(1, coins), base + journal::outcomeLine(1, true),
                                    base + journal::changeLine(1, coins) + journal::changeLine(2, stars),
                                    base + "not json\n"}) {
        // The loaded values equal the starting ones, so the problem has to come from the journal
        // and not from the store.
        EXPECT_TRUE(journal::check(text, start, start).problem) << text;
    }
}

}  // namespace
