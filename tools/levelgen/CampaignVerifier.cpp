/*
 * Checks level files in three steps: it compares their contents for duplicates, has the planner
 * and the greedy bot play each level through the parallel runner, then turns the results into
 * failure lines. Each job fills a Verdict of its own and leaves the shared failures list alone,
 * which is written before and after the run. With zero plays set, one planner play still runs to
 * look for log lines and unreachable pieces, and the win rates are not judged.
 */
#include "tools/levelgen/CampaignVerifier.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/LevelFile.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/ParallelRunner.h"
#include "tools/bot/PlayStats.h"
#include "tools/bot/Policy.h"
#include "tools/bot/ProgressBar.h"
#include "tools/levelgen/LevelGenerator.h"

namespace tools::levelgen {

namespace {

// `plays` counts rounds of one planner and one greedy play, so it is the divisor for either bot's
// wins. `logLines` and `unreachable` keep the worst play, while `refused` adds up over both bots.
struct Verdict {
    int level = 0;
    bool loaded = false;
    int logLines = 0;
    int plannerWins = 0, plays = 0;
    int greedyEasyWins = 0, greedyWins = 0;
    bool specialGoal = false;
    std::array<int64_t, 3> starScores{};  // a score level's goal, two-star and three-star scores; 0 without
    int refused = 0;
    int unreachable = 0;
};

// The least share of the top bar between two star marks of a score level, so they read apart.
constexpr double minStarGap = 0.125;
// The least share of plays in which the greedy bot, the casual player, meets a special-piece goal.
constexpr double casualFloor = 0.3;

// A file that cannot be opened gives an empty string, on which the JSON parser throws.
std::string text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The level numbers should be distinct: one listed twice is reported as the same as itself.
std::vector<std::string> CampaignVerifier::verify(const std::vector<int>& levels) const {
    std::vector<std::string> failures;
    // Sameness: the levels' content without their comments.
    std::map<std::string, int> seen;
    for (int level : levels) {
        const auto path = folder_ / campaignFileName(level);
        try {
            // Parsing and dumping drops comments and spacing and sorts the keys, so files that
            // differ in those alone count as the same level. emplace keeps the first holder, so
            // later copies are all reported against it.
            const std::string canonical = nlohmann::json::parse(text(path), nullptr, true, true).dump();
            if (auto [it, fresh] = seen.emplace(canonical, level); !fresh)
                failures.push_back(campaignFileName(level) + ": the same level as " + campaignFileName(it->second));
        } catch (const std::exception&) {
            // the loader below reports it
        }
    }

    const bot::ParallelRunner runner(settings_.jobs);
    bot::ProgressBar bar("verify");
    const int plays = settings_.plays;
    const double think = settings_.thinkSeconds;
    const auto verdicts = runner.run<Verdict>(
        static_cast<int>(levels.size()),
        [&](int i) {
            Verdict v;
            v.level = levels[static_cast<size_t>(i)];
            content::LevelLoad load = content::loadLevelFile(folder_ / campaignFileName(v.level));
            // The verdict carries just the flag; the problem texts come from loading the file
            // again below.
            if (!load.ok()) return v;
            v.loaded = true;
            const auto& rules = load.level->winningConditions;
            v.specialGoal = rules.boomTarget;
            // A third score not above the second is replaced by the second plus 10000: 5000, 8000
            // and 0 become 5000, 8000 and 18000.
            if (rules.isScoreGame)
                v.starScores = {rules.scoreToReach, rules.scoreMilestone2,
                                rules.scoreMilestone3 > rules.scoreMilestone2 ? rules.scoreMilestone3 : rules.scoreMilestone2 + 10000};
            const bool timed = load.level->winningConditions.isTimerGame;
            const double limit = timed ? load.level->winningConditions.TimeGiven : load.level->winningConditions.allowedMoves;
            // The level is moved out here, so whatever is needed through `rules` or `load` must be
            // read before this line.
            const bot::BotGame game(std::make_shared<const content::LevelData>(std::move(*load.level)));
            bot::PlayOptions options;
            options.stopAtWin = true;
            options.thinkSeconds = think;
            auto planner = bot::makePolicy("planner"), greedy = bot::makePolicy("greedy");
            // Each level has 10,000 seeds of its own, the greedy bot's starting 5000 in: level 3
            // uses 7,000,030,000 and 7,000,035,000 onwards. More than 5000 plays would make the
            // ranges overlap.
            const uint64_t seeds = 7'000'000'000ULL + static_cast<uint64_t>(v.level) * 10000;
            for (int p = 0; p < std::max(plays, 1); ++p) {
                // The reach check is asked of the planner's first play alone; `options` is shared,
                // so it is switched off again before the greedy bot plays.
                options.checkReach = p == 0;
                const bot::PlayResult r = game.play(seeds + static_cast<uint64_t>(p), *planner, options);
                options.checkReach = false;
                v.logLines = std::max(v.logLines, r.logLines);
                v.unreachable = std::max(v.unreachable, r.unreachable);
                if (plays == 0) break;
                v.plannerWins += r.won;
                v.refused += r.refused;
                const bot::PlayResult g = game.play(seeds + 5000 + static_cast<uint64_t>(p), *greedy, options);
                // Strictly more than half: of 25 moves at least 13 must be left, of 90 seconds
                // more than 45.
                v.greedyEasyWins += g.won && (timed ? g.secondsLeft : g.movesLeft) > limit / 2;
                v.greedyWins += g.won;
                v.refused += g.refused;
                ++v.plays;
            }
            return v;
        },
        [&](int done, int count) { bar.update(done, count); });

    for (const Verdict& v : verdicts) {
        const std::string name = campaignFileName(v.level);
        if (!v.loaded) {
            for (const auto& p : content::loadLevelFile(folder_ / name).problems) failures.push_back(p);
            continue;
        }
        if (v.logLines > 0) failures.push_back(name + ": the level writes " + std::to_string(v.logLines) + " log lines when it starts");
        if (v.unreachable > 0)
            failures.push_back(name + ": " + std::to_string(v.unreachable) +
                               " pieces lie under the level screen or outside the view");
        if (v.starScores[0] > 0) {
            // The top bar spans the highest score; each star mark stands at its own.
            const auto& [goal, two, three] = v.starScores;
            const double top = static_cast<double>(std::max({goal, two, three}));
            // The smaller gap decides: 6000, 8000 and 20000 give 2000 / 20000 = 0.1, below 0.125,
            // and fail.
            const double gap = std::min(two - goal, three - two) / top;
            if (goal >= two || gap < minStarGap) {
                char line[256];
                std::snprintf(line, sizeof line,
                              "%s: the star scores %lld, %lld and %lld stand too close on the top bar (or out of order)",
                              name.c_str(), static_cast<long long>(goal), static_cast<long long>(two), static_cast<long long>(three));
                failures.push_back(line);
            }
        }
        // Past this point `plays` is above zero, which the divisions need.
        if (v.plays == 0) continue;
        const double rate = static_cast<double>(v.plannerWins) / v.plays;
        // The first world is taken as levels 1 to 100 whatever the plan's levelsPerWorld says. At
        // 40 plays, 20 wins pass the 60 % floor, because the interval still reaches about 65 %.
        const double floor = v.level <= 100 ? 0.6 : 0.2;
        char line[256];
        // Below the floor only when the plays say so at 95 %: a level tuned near the floor may lose
        // a few more of a handful of plays by chance.
        if (const auto ci = bot::wilsonInterval(v.plannerWins, v.plays); ci[1] < floor) {
            std::snprintf(line, sizeof line, "%s: the planner wins %.0f %% of %d plays (95 %% at most %.0f %%), below %.0f %%",
                          name.c_str(), 100 * rate, v.plays, 100 * ci[1], 100 * floor);
            failures.push_back(line);
        }
        // Levels the report does not list skip this check.
        if (const auto it = settings_.reported.find(v.level); it != settings_.reported.end()) {
            // At 99.9 %: over 1,500 levels a 95 % check would fail a few by chance alone.
            const auto ci = bot::wilsonInterval(v.plannerWins, v.plays, 3.2905);
            // Fails when the two intervals do not touch: against a report of 0.55 to 0.75, a fresh
            // 0.70 to 0.95 passes and 0.76 to 0.95 fails.
            if (ci[1] < it->second[0] || ci[0] > it->second[1]) {
                std::snprintf(line, sizeof line,
                              "%s: the planner wins %.0f %% of %d fresh plays (99.9 %% %.2f to %.2f), outside the report's %.2f to %.2f",
                              name.c_str(), 100 * rate, v.plays, ci[0], ci[1], it->second[0], it->second[1]);
                failures.push_back(line);
            }
        }
        if (const auto gci = bot::wilsonInterval(v.greedyWins, v.plays); v.specialGoal && gci[1] < casualFloor) {
            std::snprintf(line, sizeof line, "%s: a casual player cannot make its special pieces: the greedy bot wins %d of %d plays",
                          name.c_str(), v.greedyWins, v.plays);
            failures.push_back(line);
        }
        // One greedy play that is lost, or won with half the limit or less left, clears the level.
        // With no plays this would hold as 0 == 0, hence the `continue` above.
        if (v.greedyEasyWins == v.plays) {
            std::snprintf(line, sizeof line, "%s: too easy: the greedy player wins every one of %d plays with more than half the limit left",
                          name.c_str(), v.plays);
            failures.push_back(line);
        }
        if (v.refused > 0) failures.push_back(name + ": the game refused " + std::to_string(v.refused) + " chains the bot drew");
    }
    return failures;
}

}  // namespace tools::levelgen
