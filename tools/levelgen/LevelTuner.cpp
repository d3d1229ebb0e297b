#include "tools/levelgen/LevelTuner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "content/LevelFile.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/PlayStats.h"
#include "tools/bot/Policy.h"
#include "tools/levelgen/BoardClearCheck.h"

namespace tools::levelgen {

using bot::BotGame;
using bot::PlayOptions;
using bot::PlayResult;

namespace {

constexpr double never = std::numeric_limits<double>::infinity();
constexpr int minimumMoves = 3, minimumSeconds = 15;
constexpr double maxEasyShare = 0.75;
// A special-piece goal is for a casual player too: the greedy bot must make it in 3 plays of 10. The
// tuner asks a little more of its smaller batches, so the report's larger one lands above.
constexpr double casualShareAsked = 0.38;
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

namespace {

// Plays of a level at its own limit, stopping where the level decides the win.
struct Measured {
    int plays = 0, wins = 0, easyWins = 0, refused = 0;
    std::vector<double> left;          // moves or seconds left in the wins
    std::vector<double> winScores;
    double rate() const { return plays ? static_cast<double>(wins) / plays : 0; }
    double easyShare() const { return plays ? static_cast<double>(easyWins) / plays : 0; }
};

Measured measure(const GeneratedLevel& g, const char* policy, int count, uint64_t firstSeed, double think) {
    Measured m;
    const auto data = parsed(g);
    if (!data || count <= 0) return m;
    PlayOptions options;
    options.stopAtWin = true;
    options.thinkSeconds = think;
    const auto& rules = g.json["VynWinningConditions"];
    const double limit = g.timed ? rules.value("TimeGiven", 0.0) : rules.value("allowedMoves", 0);
    for (const PlayResult& r : playMany(BotGame(data), policy, count, firstSeed, options)) {
        ++m.plays;
        m.refused += r.refused;
        if (!r.won) continue;
        ++m.wins;
        const double left = g.timed ? r.secondsLeft : r.movesLeft;
        m.left.push_back(left);
        m.winScores.push_back(static_cast<double>(r.score));
        m.easyWins += left > limit / 2;
    }
    return m;
}

bool hasGoal(const GeneratedLevel& g, const char* goal) { return g.goals.find(goal) != std::string::npos; }

// Raises the limit of a special-piece goal level until the greedy bot wins `casualShareAsked` of
// `plays` plays, or the limit is the most allowed; the last measurement.
Measured raiseForGreedy(GeneratedLevel& g, int cap, int plays, const std::function<uint64_t()>& nextSeeds, double think) {
    auto& rules = g.json["VynWinningConditions"];
    int limit = g.timed ? rules.value("TimeGiven", 0) : rules.value("allowedMoves", 0);
    Measured greedy = measure(g, "greedy", plays, nextSeeds(), think);
    while (greedy.rate() < casualShareAsked && limit < cap) {
        limit = std::min(cap, limit + std::max(g.timed ? 10 : 2, limit / 5));
        setLimit(g, limit);
        greedy = measure(g, "greedy", plays, nextSeeds(), think);
    }
    return greedy;
}

// The stars a win of `score` earns on the level, as the completion screen gives them.
int starsOf(const GeneratedLevel& g, int64_t score) {
    const auto& rules = g.json["VynWinningConditions"];
    const int64_t two = rules.value("scoreMilestone2", 20000);
    int64_t three = rules.value("scoreMilestone3", 0);
    if (three <= two) three = two + 10000;
    return score > three ? 3 : score > two ? 2 : 1;
}

// A score level whose goal lies near the fixed star scores (two stars above 20000, three above 30000)
// or beyond them would crowd their marks on the top bar and give every win the same stars: it gets
// star scores of its own, spaced above its goal. Two stars from a quarter above the goal, or from a
// little below what a typical whole win scores when that is more (elsewhere a typical win ends just
// past two stars); three at half as much again, as 30000 is to 20000. Whether it set them.
bool spaceStarScores(GeneratedLevel& g, const std::vector<PlayResult>& whole) {
    auto& rules = g.json["VynWinningConditions"];
    rules.erase("scoreMilestone2");
    rules.erase("scoreMilestone3");
    const double goal = rules.value("scoreToReach", 0.0);
    if (!rules.value("isScoreGame", true) || goal <= 15000) return false;
    std::vector<double> wins;
    for (const PlayResult& p : whole)
        if (p.won) wins.push_back(static_cast<double>(p.score));
    const auto hundreds = [](double v) { return static_cast<int64_t>(std::ceil(v / 100) * 100); };
    const int64_t two = hundreds(std::max(goal * 1.25, bot::median(wins) / 1.05));
    rules["scoreMilestone2"] = two;
    rules["scoreMilestone3"] = hundreds(static_cast<double>(two) * 1.5);
    return true;
}

}  // namespace

LevelTuner::Tuned LevelTuner::tune(int level) const {
    const double band = generator_.plan().band;
    const uint64_t seeds = static_cast<uint64_t>(level) * 1000000;
    const double think = settings_.thinkSeconds;
    PlayOptions toWin;
    toWin.stopAtWin = true;
    toWin.thinkSeconds = think;
    Tuned best{}, tooEasy{};
    double bestRate = -1;
    bool tunedOne = false, haveTooEasy = false;
    // An attempt too easy even at its hardest is kept, at that limit, should nothing else be found.
    const auto attemptOf = [&](const GeneratedLevel& g, int variant, double scale) {
        Tuned t{g, shapeReport(g, band)};
        t.report.variant = variant;
        t.report.goalScale = scale;
        return t;
    };
    const auto keepTooEasy = [&](const GeneratedLevel& g, int variant, double scale) {
        tooEasy = attemptOf(g, variant, scale);
        haveTooEasy = true;
    };
    // The attempt that came nearest its target, should none meet it.
    const auto keepIfNearest = [&](const GeneratedLevel& g, int variant, double scale, double rate) {
        if (rate <= bestRate) return;
        best = attemptOf(g, variant, scale);
        bestRate = rate;
    };
    uint64_t batch = 0;  // every batch of plays has seeds of its own
    const auto nextSeeds = [&] { return seeds + 10000 * ++batch; };
    for (int variant = 0; variant < settings_.variants && !tunedOne; ++variant) {
        double scale = 1.0;
        for (int attempt = 0; attempt < settings_.attempts && !tunedOne; ++attempt) {
            GeneratedLevel g = generator_.generate(level, variant, scale);
            const int cap = g.timed ? settings_.secondsCap : settings_.movesCap;
            const int fewest = g.timed ? minimumSeconds : minimumMoves;
            setLimit(g, cap);
            auto data = parsed(g);
            if (!data) break;  // a generator fault: try another variant
            const BotGame game(data);
            PlayOptions reach = toWin;
            reach.checkReach = true;
            if (game.play(seeds + 999, *bot::makePolicy("planner"), reach).unreachable > 0) break;  // draw another
            const double target = g.target;
            // A first limit from plays at the most moves or seconds: what winning needed in each.
            const std::vector<double> need = needed(playMany(game, "planner", settings_.estimatePlays, nextSeeds(), toWin), g.timed);
            const double atCap = shareWithin(need, cap);
            if (atCap < target - band) {  // too hard even with the most moves or seconds
                keepIfNearest(g, variant, scale, atCap);
                scale *= 0.65;
                continue;
            }
            const size_t k = static_cast<size_t>(std::clamp<double>(std::ceil(target * need.size()) - 1, 0, need.size() - 1));
            int limit = std::clamp(static_cast<int>(std::ceil(std::min<double>(need[k], cap))), fewest, cap);
            // Then measured at the limit itself, and moved until the rate meets the target.
            std::map<int, double> rateAt;
            for (int step = 0; step < 6 && !rateAt.count(limit); ++step) {
                setLimit(g, limit);
                const double r = measure(g, "planner", settings_.searchPlays, nextSeeds(), think).rate();
                rateAt[limit] = r;
                if (std::abs(r - target) <= band / 2) break;
                const int unit = g.timed ? 5 : 1;
                const int by = std::max(unit, static_cast<int>(std::lround(std::abs(r - target) * limit / unit)) * unit);
                limit = std::clamp(r > target ? limit - by : limit + by, fewest, cap);
            }
            limit = std::min_element(rateAt.begin(), rateAt.end(), [&](const auto& a, const auto& b) {
                        return std::abs(a.second - target) < std::abs(b.second - target);
                    })->first;
            const double rate = rateAt[limit];
            if (rate > target + band && limit == fewest) {  // too easy even with the fewest
                setLimit(g, limit);
                keepTooEasy(g, variant, scale);
                scale *= 1.4;
                continue;
            }
            setLimit(g, limit);
            const Measured greedy = hasGoal(g, "specials")
                                        ? raiseForGreedy(g, cap, settings_.searchPlays, nextSeeds, think)
                                        : measure(g, "greedy", settings_.searchPlays, nextSeeds(), think);
            if (hasGoal(g, "specials") && greedy.rate() < casualShareAsked) {  // smaller goals, or another level
                keepIfNearest(g, variant, scale, rate);
                scale *= 0.65;
                continue;
            }
            // Too easy: a hasty player wins nearly always with more than half the limit left.
            if (greedy.easyShare() > maxEasyShare) {
                keepTooEasy(g, variant, scale);
                scale *= 1.4;
                continue;
            }

            // Points per piece from the score at the win (the finale adds to it).
            const Measured sample = measure(g, "planner", settings_.searchPlays, nextSeeds(), think);
            const double typical = bot::median(sample.winScores);
            const int points = typical > 0 ? std::clamp(static_cast<int>(std::lround(10 * typicalWinScore / 1.25 / typical)), 1, 100000) : 10;
            setScorePerPiece(g, points);

            // One board-clear tap must not meet the goals: a score goal is raised above what it
            // scores (with the points, so the level plays as before); other goals grow.
            double tapWins = 0;
            if (level >= firstBoardClearLevel() && settings_.tapPlays > 0) {
                int64_t tapScore = 0;
                int wins = 0;
                for (int t = 0; t < settings_.tapPlays; ++t) {
                    const BoardClearTap tap = tapBoardClear(parsed(g), level, nextSeeds());
                    tapScore = std::max(tapScore, tap.score);
                    wins += tap.wins;
                }
                const auto& rules = g.json["VynWinningConditions"];
                if (wins > 0 && g.goals == "score") {
                    const double goal = rules.value("scoreToReach", 1.0);
                    const int raised = static_cast<int>(std::ceil(points * 1.25 * static_cast<double>(tapScore) / std::max(1.0, goal)));
                    setScorePerPiece(g, std::max(points + 1, raised));
                    wins = 0;
                    for (int t = 0; t < settings_.tapPlays; ++t) wins += tapBoardClear(parsed(g), level, nextSeeds()).wins;
                }
                tapWins = static_cast<double>(wins) / settings_.tapPlays;
                if (wins > 0 && attempt + 1 < settings_.attempts) {
                    scale *= 1.4;
                    continue;
                }
            }

            Tuned t{g, shapeReport(g, band)};
            t.report.variant = variant;
            t.report.goalScale = scale;
            t.report.boardClearWins = tapWins;
            best = t;
            tunedOne = true;
        }
    }
    if (!tunedOne && haveTooEasy) {
        best = tooEasy;
    } else if (!tunedOne && bestRate < 0) {
        GeneratedLevel g = generator_.generate(level, 0, 1.0);
        setLimit(g, g.timed ? settings_.secondsCap : settings_.movesCap);
        best = Tuned{g, shapeReport(g, band)};
    }
    // Whichever attempt is kept, a casual player can make its special pieces.
    if (hasGoal(best.level, "specials")) {
        raiseForGreedy(best.level, best.level.timed ? settings_.secondsCap : settings_.movesCap, settings_.greedyPlays, nextSeeds, think);
        best.report.limit = shapeReport(best.level, band).limit;
    }

    // The report: fresh plays at the level's own limit.
    measureReport(best.level, best.report, seeds + 900000);
    best.report.tuned = tunedOne && std::abs(best.report.plannerRate - best.report.target) <= best.report.band;
    return best;
}

void LevelTuner::measureReport(GeneratedLevel& g, LevelReport& r, uint64_t firstSeed) const {
    const double think = settings_.thinkSeconds;
    const Measured planner = measure(g, "planner", settings_.plays, firstSeed, think);
    const Measured greedy = measure(g, "greedy", settings_.greedyPlays, firstSeed + 50000, think);
    r.plannerPlays = planner.plays;
    r.plannerRate = planner.rate();
    const auto ci = bot::wilsonInterval(planner.wins, planner.plays);
    r.plannerLow = ci[0];
    r.plannerHigh = ci[1];
    r.greedyPlays = greedy.plays;
    r.greedyRate = greedy.rate();
    const auto gci = bot::wilsonInterval(greedy.wins, greedy.plays);
    r.greedyLow = gci[0];
    r.greedyHigh = gci[1];
    r.checkPlays = checkRunPlays;
    r.checkLevel = checkRunLevel;
    const auto pcheck = bot::checkInterval(planner.wins, planner.plays, checkRunPlays, checkRunLevel);
    const auto gcheck = bot::checkInterval(greedy.wins, greedy.plays, checkRunPlays, checkRunLevel);
    r.plannerCheckLow = pcheck[0];
    r.plannerCheckHigh = pcheck[1];
    r.greedyCheckLow = gcheck[0];
    r.greedyCheckHigh = gcheck[1];
    r.greedyEasyShare = greedy.easyShare();
    r.medianLeft = bot::median(planner.left);
    r.refused = planner.refused + greedy.refused;
    if (auto final = parsed(g); final && settings_.starPlays > 0) {
        PlayOptions whole;
        whole.thinkSeconds = think;
        std::vector<PlayResult> plays = playMany(BotGame(final), "planner", settings_.starPlays, firstSeed + 90000, whole);
        // The star scores do not change a play, only the stars it earns.
        if (spaceStarScores(g, plays))
            for (PlayResult& p : plays) p.stars = !p.won ? 0 : starsOf(g, p.score);
        const bot::PlayStats s = bot::PlayStats::of(plays);
        r.stars = s.starShares;
        r.starPlays = s.plays;
        r.refused += s.refused;
    }
}

std::string LevelReport::csvHeader() {
    return "level,world,n,board,width,height,colours,goals,limit_kind,limit,target_win_rate,band,"
           "planner_win_rate,planner_ci_low,planner_ci_high,planner_plays,greedy_win_rate,greedy_easy_share,"
           "greedy_plays,median_left,stars0,stars1,stars2,stars3,star_plays,score_per_piece,variant,goal_scale,"
           "tuned,refused,greedy_ci_low,greedy_ci_high,board_clear_wins,planner_check_low,planner_check_high,greedy_check_low,"
           "greedy_check_high,check_plays,check_level,mechanics";
}

std::string LevelReport::csvRow() const {
    char line[1024];
    std::snprintf(line, sizeof line,
                  "%d,%d,%d,%s,%d,%d,%d,%s,%s,%d,%.3f,%.3f,%.3f,%.3f,%.3f,%d,%.3f,%.3f,%d,%.1f,%.3f,%.3f,%.3f,%.3f,%d,%d,%d,"
                  "%.3f,%d,%d,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.4f,%d,%.3f,%s",
                  level, (level - 1) / 100 + 1, (level - 1) % 100 + 1, shape.data(), width, height, colours, goals.data(),
                  timed ? "seconds" : "moves", limit, target, band, plannerRate, plannerLow, plannerHigh, plannerPlays,
                  greedyRate, greedyEasyShare, greedyPlays, medianLeft, stars[0], stars[1], stars[2], stars[3], starPlays,
                  scorePerPiece, variant, goalScale, tuned ? 1 : 0, refused, greedyLow, greedyHigh, boardClearWins,
                  plannerCheckLow, plannerCheckHigh, greedyCheckLow, greedyCheckHigh, checkPlays, checkLevel, mechanics.data());
    return line;
}

bool LevelReport::fromCsv(const std::string& line, LevelReport& r) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) f.push_back(cell);
    if (f.size() != 40) return false;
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
        r.greedyLow = std::stod(f[30]);
        r.greedyHigh = std::stod(f[31]);
        r.boardClearWins = std::stod(f[32]);
        r.plannerCheckLow = std::stod(f[33]);
        r.plannerCheckHigh = std::stod(f[34]);
        r.greedyCheckLow = std::stod(f[35]);
        r.greedyCheckHigh = std::stod(f[36]);
        r.checkPlays = std::stoi(f[37]);
        r.checkLevel = std::stod(f[38]);
        copyText(r.mechanics, f[39]);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace tools::levelgen
