#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tools::levelgen {

// Checks the committed campaign: every file loads with no message and no piece under the level
// screen, no two levels are the same, the planner wins each level in at least 20 % of plays (60 %
// in the first world; a failure when the plays' 95 % interval lies below), and no level is won by
// the greedy player in every play with more than half its limit left, the greedy player wins each
// special-piece goal in at least 30 % of plays (a failure when the 95 % interval lies below), the star
// marks of a score level's top bar stand apart (each an eighth of the bar from the next, in order of
// the stars); and, for the levels the report
// gives, that the planner's fresh rate agrees with the report's: its 99.9 % interval meets the
// report's 95 % one.
class CampaignVerifier {
public:
    struct Settings {
        int plays = 40;       // per policy and level; 0 checks loading and sameness only
        int jobs = 1;
        double thinkSeconds = 1.0;
        // The report's 95 % interval of the planner's rate, by level.
        std::map<int, std::array<double, 2>> reported;
    };
    CampaignVerifier(std::filesystem::path folder, Settings settings)
        : folder_(std::move(folder)), settings_(std::move(settings)) {}

    // One line per failed check; empty when the levels pass.
    std::vector<std::string> verify(const std::vector<int>& levels) const;

private:
    std::filesystem::path folder_;
    Settings settings_;
};

}  // namespace tools::levelgen
