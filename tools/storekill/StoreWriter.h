#pragma once
#include <cstdint>
#include <filesystem>
#include <random>

#include "tools/storekill/StoreJournal.h"

namespace tools {

// Changes like the game's, drawn at random: coins and booster stocks, stars of a level, switches,
// the reward date as a text (of any length, so the file grows and shrinks across disk pages), now
// and then a key deleted or the whole store erased.
class ChangeMaker {
public:
    explicit ChangeMaker(uint64_t seed) : random_(seed) {}
    StoreChange next();

private:
    std::mt19937_64 random_;
};

// The writer the kill harness starts: opens the game's file store in `storeFile`, journals its
// values, then makes changes until it is killed, journaling each before and after. After every
// change it checks that the store still holds in memory what was asked of it, saved or not.
// Returns only when that check fails (exit code 3) or the journal cannot be written (2).
int runStoreWriter(const std::filesystem::path& storeFile, const std::filesystem::path& journalFile, uint64_t seed);

}  // namespace tools
