#pragma once
#include <cstdint>
#include <filesystem>
#include <array>
#include <ostream>

namespace tools {

struct EconomyKillOptions {
    std::filesystem::path program;  // this tool, started again as the player
    std::filesystem::path workDir;  // the player's store, the store's catalog, the journal, the log
    int kills = 100;
    uint64_t seed = 1;
    int maxDelayMs = 150;  // each player is killed after a random 0 … this many milliseconds
};

struct EconomyKillReport {
    int kills = 0;
    int inFlight = 0;      // kills that came in the middle of a step
    int tookInFlight = 0;  // … of which the store holds the step
    std::array<int, 5> inFlightByKind{};  // … by the kind of step (booster, pack, video, daily, skip)
    long long steps = 0;   // steps the player finished
    long long paid = 0;    // purchases the store took the money for
    long long coinsLost = 0, coinsMade = 0;
    int failures = 0;
};

// Starts the player, kills it with SIGKILL at a random moment, starts the game again as a player
// would (the store delivers what it kept), and checks the books after each of `kills` kills.
// Problems go to `out` as they come.
EconomyKillReport runEconomyKillHarness(const EconomyKillOptions& options, std::ostream& out);

}  // namespace tools
