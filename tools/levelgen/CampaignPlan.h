#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::levelgen {

// When a mechanic first appears: level `level` (1 … 100) of its world.
struct Introduction {
    std::string mechanic;
    int level = 1;
};

// One world of the campaign as the plan file describes it.
struct WorldPlan {
    std::string name;
    std::string identity;               // a line for the reader of the plan
    std::vector<std::string> shapes;    // "square", "hexagon": the boards it draws from
    int minSize = 6, maxSize = 8;       // board edge
    int minColours = 4, maxColours = 5;
    double timedShare = 0;              // share of levels limited by seconds, once "timed" is known
    std::vector<std::string> mix;       // mechanics its levels combine, most typical first
    std::vector<Introduction> introduces;
    double winStart = 0.9, winEnd = 0.6; // the planner's win rate asked of its first and last level
};

struct CampaignPlan {
    uint64_t seed = 1;
    int levelsPerWorld = 100;
    double band = 0.1;          // a level is tuned into target ± band
    int hardEvery = 10;         // every tenth level is a peak, the one after it a breather
    double peakDrop = 0.1, breatherRise = 0.12, introRise = 0.15;
    double worldOneFloor = 0.65, floor = 0.25;
    std::vector<WorldPlan> worlds;

    // The global level number and the world plan of level n of world w (both from 1).
    int levelCount() const { return static_cast<int>(worlds.size()) * levelsPerWorld; }
    // The planner's win rate asked of global level `level`.
    double targetWinRate(int level) const;
    // The mechanic first shown at global level `level`, if any.
    std::optional<std::string> introducedAt(int level) const;
    // Mechanics shown at or before global level `level`.
    std::vector<std::string> knownAt(int level) const;
    // The global level at which `mechanic` first appears; 0 when never.
    int introductionOf(const std::string& mechanic) const;
    const WorldPlan& worldOf(int level) const { return worlds[static_cast<size_t>((level - 1) / levelsPerWorld)]; }
};

// Reads and checks the plan; the problems (one line each) when it is wrong.
struct PlanLoad {
    std::optional<CampaignPlan> plan;
    std::vector<std::string> problems;
};
PlanLoad loadCampaignPlan(const std::filesystem::path& path);
// Every mechanic a plan may name.
const std::vector<std::string>& mechanicNames();

}  // namespace tools::levelgen
