#include "tools/levelgen/LevelTuner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "content/LevelFile.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/PlayStats.h"
#include "tools/bot/Policy.h"

namespace tools::levelgen {

using bot::BotGame;
using bot::PlayOptions;
using bot::PlayResult;

namespace {

constexpr double never = std::numeric_limits<double>::infinity();
constexpr int minimumMoves = 3, minimumSeconds = 15;
constexpr double maxEasyShare = 0.75;
// The final score a typical win is steered to: two stars from 20000, three from 30000.
constexpr double typicalWinScore = 21000;

template <size_t N>
void copyText(std::array<char, N>& to, const std::string& from) {
    std::snprintf(to.data(), N, "%s", from.c_str());
}

std::shared_ptr<const content::LevelData> parsed(const GeneratedLevel& g) {
    content::LevelLoad load = content::parseLevel(g.json.dump(), campaignFileName(g.level));
    if (!load.ok()) return nullptr;
    return std::make_shared<const content::LevelData>(std::move(*load.level));
}

void setLimit(GeneratedLevel& g, int limit) {
    auto& rules = g.json["VynWinningConditions"];
    if (g.timed) rules["TimeGiven"] = limit;
    else rules["allowedMoves"] = limit;
}

// Points per piece for every kind, and the score goal with them, so that difficulty stays as it was.
void setScorePerPiece(GeneratedLevel& g, int points) {
    auto& rules = g.json["VynWinningConditions"];
    int old = 10;
    for (auto& kind : g.json["pieceTypes"])
        if (kind.contains("scorePerPiece")) {
            old = kind["scorePerPiece"].get<int>();
            kind["scorePerPiece"] = points;
        }
    if (rules.contains("scoreToReach"))
        rules["scoreToReach"] = static_cast<int>(std::llround(rules["scoreToReach"].get<double>() * points / old));
}

// What each play needed to win (moves or seconds), never for a loss; sorted.
std::vector<double> needed(const std::vector<PlayResult>& plays, bool timed) {
    std::vector<double> out;
    for (const PlayResult& r : plays) out.push_back(!r.won ? never : timed ? r.secondsUsed : r.movesMade);
    std::sort(out.begin(), out.end());
    return out;
}

double shareWithin(const std::vector<double>& need, double limit) {
    if (need.empty()) return 0;
    return static_cast<double>(std::count_if(need.begin(), need.end(), [&](double n) { return n <= limit; })) / need.size();
}

std::vector<PlayResult> playMany(const BotGame& game, const char* policyName, int count, uint64_t firstSeed,
                                 const PlayOptions& options) {
    auto policy = bot::makePolicy(policyName);
    std::vector<PlayResult> out;
    for (int i = 0; i < count; ++i) out.push_back(game.play(firstSeed + static_cast<uint64_t>(i), *policy, options));
    return out;
}

LevelReport shapeReport(const GeneratedLevel& g, double band) {
    LevelReport r;
    r.level = g.level;
    copyText(r.shape, g.shape);
    r.width = g.width;
    r.height = g.height;
    r.colours = g.colours;
    copyText(r.goals, g.goals);
    std::string mechanics;
    for (const auto& m : g.mechanics) mechanics += (mechanics.empty() ? "" : "+") + m;
    copyText(r.mechanics, mechanics);
    r.timed = g.timed;
    r.target = g.target;
    r.band = band;
    const auto& rules = g.json["VynWinningConditions"];
    r.limit = g.timed ? rules.value("TimeGiven", 0) : rules.value("allowedMoves", 0);
    r.scorePerPiece = g.json["pieceTypes"][0].value("scorePerPiece", 0);
    return r;
}

}  // namespace

LevelTuner::Tuned LevelTuner::untuned(int level) const {
    Tuned t{generator_.generate(level), {}};
    t.report = shapeReport(t.level, generator_.plan().band);
    return t;
}

LevelTuner::Tuned LevelTuner::tune(int level) const {
    const double band = generator_.plan().band;
    const uint64_t seeds = static_cast<uint64_t>(level) * 100000;
    PlayOptions toWin;
    toWin.stopAtWin = true;
    toWin.thinkSeconds = settings_.thinkSeconds;
    Tuned best{};
    bool haveBest = false;
    for (int variant = 0; variant < settings_.variants; ++variant) {
        double scale = 1.0;
        for (int attempt = 0; attempt < settings_.attempts; ++attempt) {
            GeneratedLevel g = generator_.generate(level, variant, scale);
            const int cap = g.timed ? settings_.secondsCap : settings_.movesCap;
            setLimit(g, cap);
            auto data = parsed(g);
            if (!data) break;  // a generator fault: try another variant
            const BotGame game(data);
            PlayOptions reach = toWin;
            reach.checkReach = true;
            if (game.play(seeds + 999, *bot::makePolicy("planner"), reach).unreachable > 0) break;  // draw another
            const auto planner = playMany(game, "planner", settings_.plays, seeds + 1000 * variant + 100 * attempt, toWin);
            const std::vector<double> need = needed(planner, g.timed);
            const double target = g.target;
            const double atCap = shareWithin(need, cap);
            if (atCap < target - band) {  // too hard even with the most moves or seconds
                // Kept, at the most moves or seconds, should no attempt fall in the band.
                if (!haveBest || atCap > best.report.plannerRate) {
                    best = Tuned{g, shapeReport(g, band)};
                    best.report.variant = variant;
                    best.report.goalScale = scale;
                    best.report.plannerRate = atCap;
                    best.report.plannerPlays = static_cast<int>(need.size());
                    const auto ci = bot::wilsonInterval(static_cast<int>(std::lround(atCap * need.size())), best.report.plannerPlays);
                    best.report.plannerLow = ci[0];
                    best.report.plannerHigh = ci[1];
                    haveBest = true;
                }
                scale *= 0.65;
                continue;
            }
            // The smallest limit that the target share of plays won within.
            const size_t k = static_cast<size_t>(std::clamp<double>(std::ceil(target * need.size()) - 1, 0, need.size() - 1));
            int limit = static_cast<int>(std::ceil(std::min<double>(need[k], cap)));
            limit = std::max(limit, g.timed ? minimumSeconds : minimumMoves);
            const double rate = shareWithin(need, limit);
            const auto greedy = playMany(game, "greedy", settings_.greedyPlays, seeds + 50000 + 1000 * variant + 100 * attempt, toWin);
            const std::vector<double> greedyNeed = needed(greedy, g.timed);
            const double easy = greedyNeed.empty() ? 0 : shareWithin(greedyNeed, std::ceil(limit / 2.0) - 1);
            // Too easy even with the fewest moves, or a hasty player wins nearly always with more
            // than half the limit left (a few plays more and it would win every one).
            if (rate > target + band || easy > maxEasyShare) {
                scale *= 1.4;
                continue;
            }
            setLimit(g, limit);

            // Points per piece from the score at the win (the finale adds to it).
            std::vector<double> winScores;
            for (const PlayResult& r : planner)
                if (r.won && (g.timed ? r.secondsUsed : r.movesMade) <= limit) winScores.push_back(static_cast<double>(r.score));
            const double typical = bot::median(winScores);
            const int points = typical > 0 ? std::clamp(static_cast<int>(std::lround(10 * typicalWinScore / 1.25 / typical)), 1, 100000) : 10;
            setScorePerPiece(g, points);

            Tuned t{g, shapeReport(g, band)};
            LevelReport& r = t.report;
            r.variant = variant;
            r.goalScale = scale;
            r.plannerPlays = static_cast<int>(planner.size());
            r.plannerRate = rate;
            const auto ci = bot::wilsonInterval(static_cast<int>(std::lround(rate * planner.size())), r.plannerPlays);
            r.plannerLow = ci[0];
            r.plannerHigh = ci[1];
            r.greedyPlays = static_cast<int>(greedy.size());
            r.greedyRate = shareWithin(greedyNeed, limit);
            r.greedyEasyShare = easy;
            std::vector<double> left;
            for (double n : need)
                if (n <= limit) left.push_back(limit - n);
            r.medianLeft = bot::median(left);
            for (const PlayResult& p : planner) r.refused += p.refused;

            PlayOptions whole;
            whole.thinkSeconds = settings_.thinkSeconds;
            if (auto final = parsed(g); final && settings_.starPlays > 0) {
                const auto full = playMany(BotGame(final), "planner", settings_.starPlays, seeds + 90000, whole);
                const bot::PlayStats s = bot::PlayStats::of(full);
                r.stars = s.starShares;
                r.starPlays = s.plays;
                r.refused += s.refused;
            }
            r.tuned = true;
            return t;
        }
        if (!haveBest) {
            GeneratedLevel g = generator_.generate(level, variant, scale);
            setLimit(g, g.timed ? settings_.secondsCap : settings_.movesCap);
            best = Tuned{g, shapeReport(g, band)};
            best.report.variant = variant;
            best.report.goalScale = scale;
            haveBest = true;
        }
    }
    return best;
}

std::string LevelReport::csvHeader() {
    return "level,world,n,board,width,height,colours,goals,limit_kind,limit,target_win_rate,band,"
           "planner_win_rate,planner_ci_low,planner_ci_high,planner_plays,greedy_win_rate,greedy_easy_share,"
           "greedy_plays,median_left,stars0,stars1,stars2,stars3,star_plays,score_per_piece,variant,goal_scale,"
           "tuned,refused,mechanics";
}

std::string LevelReport::csvRow() const {
    char line[1024];
    std::snprintf(line, sizeof line,
                  "%d,%d,%d,%s,%d,%d,%d,%s,%s,%d,%.3f,%.3f,%.3f,%.3f,%.3f,%d,%.3f,%.3f,%d,%.1f,%.3f,%.3f,%.3f,%.3f,%d,%d,%d,"
                  "%.3f,%d,%d,%s",
                  level, (level - 1) / 100 + 1, (level - 1) % 100 + 1, shape.data(), width, height, colours, goals.data(),
                  timed ? "seconds" : "moves", limit, target, band, plannerRate, plannerLow, plannerHigh, plannerPlays,
                  greedyRate, greedyEasyShare, greedyPlays, medianLeft, stars[0], stars[1], stars[2], stars[3], starPlays,
                  scorePerPiece, variant, goalScale, tuned ? 1 : 0, refused, mechanics.data());
    return line;
}

bool LevelReport::fromCsv(const std::string& line, LevelReport& r) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) f.push_back(cell);
    if (f.size() != 31) return false;
    try {
        r.level = std::stoi(f[0]);
        copyText(r.shape, f[3]);
        r.width = std::stoi(f[4]);
        r.height = std::stoi(f[5]);
        r.colours = std::stoi(f[6]);
        copyText(r.goals, f[7]);
        r.timed = f[8] == "seconds";
        r.limit = std::stoi(f[9]);
        r.target = std::stod(f[10]);
        r.band = std::stod(f[11]);
        r.plannerRate = std::stod(f[12]);
        r.plannerLow = std::stod(f[13]);
        r.plannerHigh = std::stod(f[14]);
        r.plannerPlays = std::stoi(f[15]);
        r.greedyRate = std::stod(f[16]);
        r.greedyEasyShare = std::stod(f[17]);
        r.greedyPlays = std::stoi(f[18]);
        r.medianLeft = std::stod(f[19]);
        for (size_t i = 0; i < 4; ++i) r.stars[i] = std::stod(f[20 + i]);
        r.starPlays = std::stoi(f[24]);
        r.scorePerPiece = std::stoi(f[25]);
        r.variant = std::stoi(f[26]);
        r.goalScale = std::stod(f[27]);
        r.tuned = f[28] == "1";
        r.refused = std::stoi(f[29]);
        copyText(r.mechanics, f[30]);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace tools::levelgen
