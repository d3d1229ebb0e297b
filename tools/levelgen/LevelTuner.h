#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "tools/levelgen/LevelGenerator.h"

namespace tools::levelgen {

// How hard the tuner looks: plays per measurement and the limits it may go up to. Every rate it
// reports is measured on fresh plays at the level's own limit.
struct TuneSettings {
    int plays = 800;         // fresh planner plays at the chosen limit: the reported rate
    int greedyPlays = 400;   // fresh greedy plays at the chosen limit
    int searchPlays = 60;    // planner plays per limit tried on the way
    int estimatePlays = 40;  // planner plays at the most moves or seconds that suggest the first limit
    int starPlays = 8;       // whole planner plays (with the finale) that measure the stars
    int tapPlays = 3;        // boards on which one board-clear tap at the start is tried
    int movesCap = 50;
    int secondsCap = 240;
    int attempts = 4;      // goal scales tried per variant
    int variants = 3;      // levels drawn for one place before giving up
    double thinkSeconds = 1.0;
};

// The independent run the report's check intervals are for: its plays a bot and level, and the
// chance that its rate lands inside (over 40 levels, 39.6 expected inside).
constexpr int checkRunPlays = 400;
constexpr double checkRunLevel = 0.99;

// One row of the report: plain data, so worker processes can hand it back.
struct LevelReport {
    int level = 0;
    std::array<char, 12> shape{};
    int width = 0, height = 0, colours = 0;
    std::array<char, 96> goals{};
    std::array<char, 200> mechanics{};
    bool timed = false;
    int limit = 0;            // moves, or seconds
    double target = 0, band = 0;
    double plannerRate = 0, plannerLow = 0, plannerHigh = 0;
    int plannerPlays = 0;
    double greedyRate = 0;
    double greedyEasyShare = 0;  // greedy wins with more than half the limit left
    int greedyPlays = 0;
    double medianLeft = 0;       // moves or seconds, over the planner's wins
    std::array<double, 4> stars{};
    int starPlays = 0;
    int scorePerPiece = 0;
    int variant = 0;
    double goalScale = 1;
    bool tuned = false;          // the planner's rate fell in the band
    int refused = 0;
    double greedyLow = 0, greedyHigh = 0;  // 95 % interval of the greedy rate
    double boardClearWins = 0;   // share of boards one board-clear tap at the start wins
    // Where the rate of an independent run of `checkPlays` plays lands with chance `checkLevel`.
    double plannerCheckLow = 0, plannerCheckHigh = 1, greedyCheckLow = 0, greedyCheckHigh = 1;
    int checkPlays = checkRunPlays;
    double checkLevel = checkRunLevel;

    std::string csvRow() const;
    static std::string csvHeader();
    // A row as `csvRow` wrote it; false when it is not one.
    static bool fromCsv(const std::string& line, LevelReport& out);
};

// Plays a generated level with the bot and sets its limit (moves or seconds) so that the planner's
// win rate falls in the band its place in the curve asks for; scales its goals when the limit alone
// cannot, and draws another variant when neither can. A first batch at the most moves or seconds
// suggests a limit; every limit tried after it is measured by plays at that very limit, where the
// level itself decides the win. A level the greedy bot wins nearly always with more than half the
// limit left, or whose goals one board-clear tap meets, gets larger goals; a special-piece goal
// gets the moves a greedy player needs to make it in three plays of ten. The points per piece are
// set so that a typical win earns two stars (a score goal moves with them, above what the tap
// scores). The report's rates come from fresh plays at the final limit.
class LevelTuner {
public:
    LevelTuner(const LevelGenerator& generator, TuneSettings settings) : generator_(generator), settings_(settings) {}

    struct Tuned {
        GeneratedLevel level;
        LevelReport report;
    };
    Tuned tune(int level) const;
    // The level as generated, with the report of its shape only (no plays).
    Tuned untuned(int level) const;
    // The report's rates of a level as it stands, from fresh plays at its own limit whose seeds start
    // at `firstSeed`: the planner's and the greedy bot's rates with their intervals, and the stars of
    // whole plays (on a score level with a large goal, the star scores are set from them first).
    void measureReport(GeneratedLevel& level, LevelReport& report, uint64_t firstSeed) const;

private:
    const LevelGenerator& generator_;
    TuneSettings settings_;
};

}  // namespace tools::levelgen
