/*
 * Plays the part of the game against a real settings file: it draws random changes, applies them
 * to the store and journals each one until it is killed. A second copy of the values is kept in
 * step with the store and compared after each change. The order within a step is fixed: announce,
 * apply, compare, record the outcome.
 */
#include "tools/storekill/StoreWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iostream>
#include <string_view>

#include "engine/Log.h"
#include "progression/GameData.h"
#include "tools/storekill/Killable.h"

namespace tools {

namespace {

constexpr std::array<std::string_view, 12> intKeys{
    keys::Coins,          keys::SpecialShovelBoost, keys::SpecialVBoost, keys::SpecialHBoost,
    keys::SpecialBBoost,  keys::Special5Boost,      keys::Special6Boost, keys::TotalLevelOpen,
    keys::NumShowVideo50, keys::FirstLaunchDone,    keys::MusicOff,      keys::NextRewardIndex,
};

}  // namespace

StoreChange ChangeMaker::next() {
    // The results run from 0 to n - 1.
    const auto below = [this](uint64_t n) { return static_cast<int>(random_() % n); };
    // Out of 1000 rolls, 2 clear the store, 38 delete an integer key, 100 set the date text, 260
    // set a level's stars and 600 set an integer.
    const int roll = below(1000);
    if (roll < 2) return {StoreChange::Kind::Clear, {}, 0};
    if (roll < 40) return {StoreChange::Kind::Delete, std::string(intKeys[below(intKeys.size())]), 0};
    if (roll < 140) {
        // Mostly a date, sometimes kilobytes of text with control characters, quotes and emoji.
        std::string text = "2026-12-" + std::to_string(10 + below(20)) + "T0" + std::to_string(below(10)) + ":00:00";
        if (below(3) == 0) {
            // The last piece gives its length, because a view made from the bare literal would
            // stop at the zero byte and be empty.
            static constexpr std::array<std::string_view, 8> pieces{"x", "\n", "\x01", "\"", "\\", "\xc3\xa9", "\xf0\x9f\x98\x80",
                                                                   std::string_view("\0", 1)};
            text.clear();
            for (int n = below(3000); n > 0; --n) text += pieces[below(pieces.size())];
        }
        return {StoreChange::Kind::Set, std::string(keys::RewardClaimDatetime), std::move(text)};
    }
    if (roll < 400) return {StoreChange::Kind::Set, keys::levelStars(1 + below(1500)), 1 + below(3)};
    // One value in ten is drawn from the full 32-bit range, negatives included; the others are 0
    // to 99999.
    const int value = below(10) == 0 ? static_cast<int>(static_cast<uint32_t>(random_())) : below(100000);
    return {StoreChange::Kind::Set, std::string(intKeys[below(intKeys.size())]), value};
}

int runStoreWriter(const std::filesystem::path& storeFile, const std::filesystem::path& journalFile, uint64_t seed) {
    const int journal = ::open(journalFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (journal < 0) {
        std::cerr << "storekill: cannot open the journal " << journalFile << '\n';
        return 2;
    }
    engine::Log log;
    log.setEcho(true);  // the player's log: what the game would show on its standard error
    engine::FileSettingsStore store(storeFile, log);
    StoreValues expected = store.values();
    if (!writeAll(journal, journal::baseLine(expected))) return 2;

    ChangeMaker changes(seed);
    for (int step = 1;; ++step) {
        const StoreChange change = changes.next();
        // Must come before the store is touched: a kill during the save then leaves a change the
        // checker knows to be in flight.
        if (!writeAll(journal, journal::changeLine(step, change))) return 2;
        switch (change.kind) {
        case StoreChange::Kind::Set:
            if (const int* v = std::get_if<int>(&change.value))
                store.setInt(change.key, *v);
            else
                store.setString(change.key, std::get<std::string>(change.value));
            break;
        case StoreChange::Kind::Delete: store.deleteKey(change.key); break;
        case StoreChange::Kind::Clear: store.deleteAll(); break;
        }
        applyChange(expected, change);
        if (store.values() != expected) {
            std::cerr << "storekill: step " << step << ": the store lost a change it was asked to keep\n";
            return 3;
        }
        // An unsaved change does not end the run; it is recorded as such, and a later save may
        // still carry it.
        if (!writeAll(journal, journal::outcomeLine(step, !store.unsaved()))) return 2;
    }
}

}  // namespace tools
