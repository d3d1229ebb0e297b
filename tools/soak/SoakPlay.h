#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelFile.h"
#include "engine/SettingsStore.h"

class VynGameManager;

namespace tools::soak {

struct SoakOptions {
    double frameSeconds = 1.0 / 20.0;
    // A board that has not come to rest this many game seconds after an input has not settled.
    double settleBound = 60;
    // A board is at rest once it has been settled this long: a power's timed destructions may
    // still be waiting while no piece moves.
    double quietSeconds = 2.0;
    // A level still going after this many game seconds is given up (its clock may be paused).
    double maxSeconds = 1200;
    // Now and then the player leaves the level alone for 5 s up to this long.
    double longestIdle = 60;
};

// What one level did under random play, and every broken invariant, as "what: where" lines.
struct SoakLevel {
    bool won = false, lost = false;
    int chains = 0, backedUp = 0, strays = 0, taps = 0, boosters = 0, pauses = 0, boughtMoves = 0, idles = 0;
    int settles = 0;
    double longestSettle = 0;  // game seconds from an input to the rest after it
    std::vector<std::string> problems;
};

// Plays one level headless through the real level scene, as a restless player would: valid chains
// (some drawn with a step back), stray swipes and taps also while pieces fall, boosters from the
// bar (half the levels open with one), pauses, idle spells of up to a minute, and moves bought with
// coins when the level is lost. After every settle it checks the
// board: no piece record in two cells, each cell's piece belongs to it and sits on it, no piece
// left marked once the powers have ended, the running power count back to 0, and coins and stocks
// never negative. `store` is the player's store, carried from level to level.
SoakLevel soakLevel(std::shared_ptr<const content::LevelData> level, int buildIndex, uint64_t seed,
                    engine::MappedSettingsStore::Values& store, const SoakOptions& options = {});

// What is wrong with a board at rest and the store beside it, one line each: a piece record in two
// cells, a cell holding a piece that belongs to another, a piece still marked, a resting piece away
// from its cell, a running power count other than 0, negative coins or stocks.
std::vector<std::string> restProblems(const VynGameManager& gm, const engine::SettingsStore& store);

// Bytes the process has allocated and not yet freed (AddressSanitizer's count under it).
size_t liveHeapBytes();

}  // namespace tools::soak
