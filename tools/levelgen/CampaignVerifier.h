#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tools::levelgen {

// Checks the committed campaign: every file loads with no message and no piece under the level
// screen, no two levels are the same, the planner wins each level in at least 20 % of plays (60 %
// in the first world; a failure when the plays' 95 % interval lies below), and no level is won by
// the greedy player in every play with more than half its limit left.
class CampaignVerifier {
public:
    struct Settings {
        int plays = 40;       // per policy and level; 0 checks loading and sameness only
        int jobs = 1;
        double thinkSeconds = 1.0;
    };
    CampaignVerifier(std::filesystem::path folder, Settings settings) : folder_(std::move(folder)), settings_(settings) {}

    // One line per failed check; empty when the levels pass.
    std::vector<std::string> verify(const std::vector<int>& levels) const;

private:
    std::filesystem::path folder_;
    Settings settings_;
};

}  // namespace tools::levelgen
