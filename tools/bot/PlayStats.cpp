/*
 * Turns raw play results into figures for a level. PlayStats::of makes one pass over the results,
 * counting every play but gathering the moves and seconds left from wins alone, then derives
 * rates, a confidence interval and medians from those counts. The interval functions stand alone
 * and stay within 0 to 1.
 */
#include "tools/bot/PlayStats.h"

#include <algorithm>
#include <cmath>

namespace tools::bot {

std::array<double, 2> wilsonInterval(int wins, int plays, double z) {
    // No plays tell nothing, so the range is everything. With 5 wins in 10 at the default z the
    // result is about 0.237 to 0.763.
    if (plays <= 0) return {0, 1};
    const double n = plays, p = wins / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::array<double, 2> checkInterval(int wins, int plays, int nextPlays, double level) {
    if (nextPlays <= 0) return {0, 1};
    const double a = std::max(0, wins) + 0.5, b = std::max(0, plays - wins) + 0.5, n = nextPlays;
    const auto logBeta = [](double x, double y) { return std::lgamma(x) + std::lgamma(y) - std::lgamma(x + y); };
    const double tail = (1 - level) / 2;
    double below = 0;  // chance of fewer than k wins
    int low = -1, high = nextPlays;
    for (int k = 0; k <= nextPlays; ++k) {
        // Binomial coefficient and beta functions are combined as logarithms, since the factorials
        // themselves would overflow for long runs.
        const double chance = std::exp(std::lgamma(n + 1) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1) +
                                       logBeta(k + a, n - k + b) - logBeta(a, b));
        below += chance;
        // The lower cut is the first count whose running total passes the tail, the upper one the
        // first to reach 1 - tail. If rounding keeps the total short of that, high stays at
        // nextPlays.
        if (low < 0 && below > tail) low = k;
        if (below >= 1 - tail) {
            high = k;
            break;
        }
    }
    return {std::max(low, 0) / n, high / n};
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

PlayStats PlayStats::of(const std::vector<PlayResult>& results) {
    PlayStats s;
    s.plays = static_cast<int>(results.size());
    std::vector<double> movesLeft, secondsLeft;
    for (const PlayResult& r : results) {
        s.refused += r.refused;
        s.stuck += r.stuck ? 1 : 0;
        // A lost play goes to share 0 whatever stars it carries, and so does a win without stars.
        s.starShares[static_cast<size_t>(std::clamp(r.won ? r.stars : 0, 0, 3))] += 1;
        if (!r.won) continue;
        ++s.wins;
        movesLeft.push_back(r.movesLeft);
        secondsLeft.push_back(r.secondsLeft);
    }
    if (s.plays > 0) {
        s.winRate = static_cast<double>(s.wins) / s.plays;
        for (double& share : s.starShares) share /= s.plays;
    }
    const auto [low, high] = wilsonInterval(s.wins, s.plays);
    s.low = low;
    s.high = high;
    s.medianMovesLeft = median(movesLeft);
    s.medianSecondsLeft = median(secondsLeft);
    return s;
}

}  // namespace tools::bot
