#pragma once
#include <array>
#include <vector>

#include "tools/bot/BotGame.h"

namespace tools::bot {

// What many plays of one level say about it.
struct PlayStats {
    int plays = 0;
    int wins = 0;
    double winRate = 0;
    // Wilson score interval at 95 %: sound for rates near 0 or 1 and for few plays.
    double low = 0, high = 0;
    double medianMovesLeft = 0;    // over the wins
    double medianSecondsLeft = 0;  // over the wins
    std::array<double, 4> starShares{};  // share of plays ending with 0 (lost), 1, 2, 3 stars
    int refused = 0;
    int stuck = 0;

    static PlayStats of(const std::vector<PlayResult>& results);
};

// Wilson score interval of `wins` in `plays`: at 95 %, or at the confidence whose normal quantile is `z`.
std::array<double, 2> wilsonInterval(int wins, int plays, double z = 1.959964);
// The range of win rates an independent run of `nextPlays` plays lands in with probability at least
// `level`, knowing `wins` in `plays`: both runs' chance counts (the rate is only known to within these
// plays, and the next run draws its own). Exact: the next run's wins follow the beta-binomial
// predictive of Jeffreys' prior, cut at (1 - level) / 2 on each side.
std::array<double, 2> checkInterval(int wins, int plays, int nextPlays, double level);
double median(std::vector<double> values);

}  // namespace tools::bot
