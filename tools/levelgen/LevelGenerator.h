#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/CampaignPlan.h"

namespace tools::levelgen {

// The first level whose booster bar offers the board clear.
int firstBoardClearLevel();

// A level as the generator wrote it, with what the tuner and the report need to know of it.
struct GeneratedLevel {
    int level = 0;                       // global number
    nlohmann::ordered_json json;         // the level file's content
    std::vector<std::string> mechanics;  // what it shows, in the plan's words
    std::string goals;                   // e.g. "clearIce+colours"
    std::string shape;                   // "square" or "hexagon"
    int width = 0, height = 0, colours = 0;
    bool timed = false;
    double target = 0;                   // the planner's win rate asked of it
};

// Writes level N of the campaign from the plan, deterministically: the same plan, level, variant and
// goal scale give the same level. `variant` draws another level for the same place (a level that
// cannot be tuned is drawn again); `goalScale` makes its goals larger or smaller (the tuner's knob
// beside the limit). The limit is left at a first guess for the tuner to set.
class LevelGenerator {
public:
    explicit LevelGenerator(const CampaignPlan& plan) : plan_(plan) {}

    GeneratedLevel generate(int level, int variant = 0, double goalScale = 1.0) const;

    // The mechanics level N shows, before they are turned into a board.
    std::vector<std::string> mechanicsOf(int level, std::mt19937_64& rng) const;
    const CampaignPlan& plan() const { return plan_; }

private:
    const CampaignPlan& plan_;
};

// The level file's text: sections on their own lines, the per-cell arrays one board row per line, and a
// comment that says what the level is.
std::string levelFileText(const GeneratedLevel& level);
// "levels/campaign/0237.json" for 237.
std::string campaignFileName(int level);

}  // namespace tools::levelgen
