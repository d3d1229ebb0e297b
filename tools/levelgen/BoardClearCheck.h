#pragma once
#include <cstdint>
#include <memory>

#include "content/LevelFile.h"

namespace tools::levelgen {

// What one tap of the board-clear booster does to a level at its start, with no chain drawn.
struct BoardClearTap {
    bool offered = false;  // the level's bar offers the booster (it is hidden on the first levels)
    bool wins = false;     // the tap alone meets every goal
    int64_t score = 0;     // the score once the board has come to rest after it
};

// Plays level `buildIndex` headless: once the board rests, the board-clear booster from the bar on
// the middle cell, then no input until the board rests again and the end check has looked.
BoardClearTap tapBoardClear(std::shared_ptr<const content::LevelData> level, int buildIndex, uint64_t seed);

}  // namespace tools::levelgen
