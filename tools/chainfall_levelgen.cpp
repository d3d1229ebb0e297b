// chainfall-levelgen: writes, tunes and verifies the campaign.
//   chainfall-levelgen [--levels A-B | --level N | --world W] [--goal G] [--plays K] [--greedy-plays G] [--search-plays P]
//                      [--star-plays S]
//                      [--jobs J] [--no-tune] [--plan FILE] [--out DIR] [--report CSV]
//   chainfall-levelgen --verify [--plays K] [--levels A-B | --world W] [--jobs J] [--out DIR] [--report CSV]
//   chainfall-levelgen --measure [--plays K] [--greedy-plays G] [--levels A-B | --world W] [--jobs J]: the report's
//                      rates again, from fresh plays of the level files as they stand
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bot/ParallelRunner.h"
#include "tools/bot/ProgressBar.h"
#include "tools/levelgen/CampaignPlan.h"
#include "tools/levelgen/CampaignVerifier.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelTuner.h"

using namespace tools;
using namespace tools::levelgen;

namespace {

// Runs one of three jobs over a chosen set of levels: checking the level files, measuring them
// afresh, or generating them with or without tuning. main reads the options, loads the plan and
// narrows the level list before branching. Measuring and generating run one task per level and get
// back report rows, in which a negative level number marks a failure. Only after the run does the
// main thread merge good rows into the report and write it, so workers never touch that file.
int usage() {
    std::cerr << "usage: chainfall-levelgen [--levels A-B | --level N | --world W] [--goal GOAL] [--plays K] [--greedy-plays G]\n"
                 "                          [--search-plays P] [--star-plays S] [--jobs J (0: all cores)] [--no-tune] [--plan FILE]\n"
                 "                          [--out DIR] [--report CSV]\n"
                 "       chainfall-levelgen --verify [--plays K] [--levels A-B | --world W] [--jobs J] [--out DIR]\n"
                 "       chainfall-levelgen --measure [--plays K] [--greedy-plays G] [--levels A-B | --world W] [--jobs J]\n";
    return 2;
}

// True only when the whole text is a number that fits an int. `out` may be changed even on
// failure: "40x" stores 40 and returns false, so callers must test the result.
bool whole(const std::string& text, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Rows already in the report, by level; a missing or foreign file gives none.
std::map<int, LevelReport> readReport(const std::filesystem::path& path) {
    std::map<int, LevelReport> rows;
    std::ifstream in(path);
    std::string line;
    // The header has to match exactly, so a report with other columns is treated as empty instead
    // of being read into the wrong fields.
    if (!std::getline(in, line) || line != LevelReport::csvHeader()) return rows;
    // Lines that do not parse are skipped, and when a level occurs twice its later row wins.
    while (std::getline(in, line))
        if (LevelReport r; LevelReport::fromCsv(line, r)) rows[r.level] = r;
    return rows;
}

bool writeFile(const std::filesystem::path& path, const std::string& content) {
    // A new file beside the old one, renamed over it: a stopped run leaves the old or the new file.
    const auto temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush is tested first, so that
        // a failed write, as on a full disk, never replaces the old file.
        std::ofstream out(temporary, std::ios::trunc);
        out << content;
        if (!out.flush()) return false;
    }
    std::error_code error;
    // With an error code the rename reports failure through the return value instead of throwing.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path planPath = "levels/campaign-plan.jsonc", out = "levels/campaign", report = "levels/report.csv";
    // A `last` of 0 stands for the plan's final level, which is not known until the plan is
    // loaded.
    int first = 1, last = 0, jobs = 1;
    bool verify = false, tune = true, remeasure = false;
    TuneSettings settings;
    int verifyPlays = 40;
    std::string onlyGoal;  // with --goal: only the levels whose goals in the report name it
    bool playsGiven = false;
    for (int i = 1; i < argc; ++i) {
        // When a value fails its test, the chain goes on with `arg` unchanged, matches no later
        // branch and ends at the usage. That is why a number can be parsed inside the condition
        // although it has already moved `i` on.
        const std::string arg = argv[i];
        const bool value = i + 1 < argc;
        int n = 0;
        if (arg == "--verify") verify = true;
        else if (arg == "--measure") remeasure = true;
        else if (arg == "--no-tune") tune = false;
        else if (arg == "--plan" && value) planPath = argv[++i];
        else if (arg == "--out" && value) out = argv[++i];
        else if (arg == "--report" && value) report = argv[++i];
        else if (arg == "--level" && value && whole(argv[++i], n)) first = last = n;
        else if (arg == "--world" && value && whole(argv[++i], n)) {
            // Worlds are 100 levels long and numbered from 1: world 2 gives levels 101 to 200.
            // Worlds outside the plan are caught by the range check after loading.
            first = 100 * (n - 1) + 1;
            last = 100 * n;
        } else if (arg == "--levels" && value) {
            const std::string range = argv[++i];
            const auto dash = range.find('-');
            if (dash == std::string::npos || !whole(range.substr(0, dash), first) || !whole(range.substr(dash + 1), last))
                return usage();
        } else if (arg == "--plays" && value && whole(argv[++i], n) && n >= 0) {
            // One option serves both the tuning settings and the verifier, which have separate
            // defaults.
            settings.plays = verifyPlays = n;
            playsGiven = true;
        } else if (arg == "--greedy-plays" && value && whole(argv[++i], n) && n >= 0) settings.greedyPlays = n;
        else if (arg == "--goal" && value) onlyGoal = argv[++i];
        else if (arg == "--search-plays" && value && whole(argv[++i], n) && n >= 1) settings.searchPlays = settings.estimatePlays = n;
        else if (arg == "--star-plays" && value && whole(argv[++i], n) && n >= 0) settings.starPlays = n;
        else if (arg == "--jobs" && value && whole(argv[++i], n) && n >= 0) jobs = n == 0 ? bot::coreCount() : n;
        else return usage();
    }
    // Verifying cannot be combined with measuring or with --no-tune.
    if ((!tune || remeasure) && verify) return usage();
    // Zero plays are accepted for --verify and --no-tune, but tuning needs at least one, and so
    // does --measure while tuning is left on.
    if (tune && !verify && settings.plays < 1) return usage();
    (void)playsGiven;

    const PlanLoad plan = loadCampaignPlan(planPath);
    if (!plan.plan) {
        for (const auto& p : plan.problems) std::cerr << p << '\n';
        return 2;
    }
    if (last == 0) last = plan.plan->levelCount();
    if (first < 1 || last > plan.plan->levelCount() || first > last) {
        std::cerr << "chainfall-levelgen: levels run from 1 to " << plan.plan->levelCount() << '\n';
        return 2;
    }
    std::vector<int> levels;
    // The report is needed here only to filter by goal, so it is not read otherwise.
    const std::map<int, LevelReport> reported = onlyGoal.empty() ? std::map<int, LevelReport>{} : readReport(report);
    for (int n = first; n <= last; ++n) {
        const auto row = reported.find(n);
        // The goal is matched as a substring of the row's goals. With --goal, a level that has no
        // row in the report is left out.
        if (onlyGoal.empty() || (row != reported.end() && std::string(row->second.goals.data()).find(onlyGoal) != std::string::npos))
            levels.push_back(n);
    }

    if (verify) {
        CampaignVerifier::Settings check;
        check.plays = verifyPlays;
        check.jobs = jobs;
        // Only rows that rest on planner plays hand their interval to the verifier; a row without
        // them has no measured range to compare with.
        for (const auto& [level, row] : readReport(report))
            if (row.plannerPlays > 0) check.reported[level] = {row.plannerLow, row.plannerHigh};
        const CampaignVerifier verifier(out, check);
        const auto failures = verifier.verify(levels);
        for (const auto& f : failures) std::cout << f << '\n';
        std::cout << levels.size() << " levels checked, " << failures.size() << " problems\n";
        // Status 1 means the check ran and found problems, as distinct from 2 for bad arguments or
        // an unusable plan.
        return failures.empty() ? 0 : 1;
    }

    if (remeasure) {
        // Shared by all workers, which only look rows up. It is changed after the run has
        // returned, so it needs no lock; keep writes out of the task.
        std::map<int, LevelReport> all = readReport(report);
        const LevelGenerator generator(*plan.plan);
        const LevelTuner tuner(generator, settings);
        const bot::ParallelRunner runner(jobs);
        bot::ProgressBar bar("measure");
        const auto rows = runner.run<LevelReport>(
            static_cast<int>(levels.size()),
            [&](int i) {
                const int level = levels[static_cast<size_t>(i)];
                const auto row = all.find(level);
                const auto path = out / campaignFileName(level);
                LevelReport r = row == all.end() ? LevelReport{} : row->second;
                // Each early return below leaves the number negative, which marks the row as
                // failed while still telling which level it was: -37 is level 37.
                r.level = -level;  // until the file is read and played
                std::ifstream in(path);
                std::stringstream text;
                text << in.rdbuf();
                GeneratedLevel g;
                g.level = level;
                try {
                    // The last two arguments make the parser throw on bad input and accept
                    // comments in the file. A file that could not be opened gives empty text,
                    // which fails to parse and takes the same way out.
                    g.json = nlohmann::ordered_json::parse(text.str(), nullptr, true, true);
                } catch (const std::exception&) {
                    return r;
                }
                // Shape, size, colours and goals are taken from the old row, not from the level
                // file, so a level without a row cannot be measured.
                if (row == all.end()) return r;
                const auto& rules = g.json["VynWinningConditions"];
                g.timed = rules.value("isTimerGame", false);
                r.timed = g.timed;
                // The limit is the time given for a timed level and the number of moves otherwise,
                // with 0 when the file does not hold it.
                r.limit = g.timed ? rules.value("TimeGiven", 0) : rules.value("allowedMoves", 0);
                g.shape = r.shape.data();
                g.width = r.width;
                g.height = r.height;
                g.colours = r.colours;
                g.goals = r.goals.data();
                // The row stores the mechanics in one text joined by plus signs; "a+b" becomes the
                // two entries "a" and "b".
                std::stringstream mechanics(r.mechanics.data());
                for (std::string m; std::getline(mechanics, m, '+');) g.mechanics.push_back(m);
                // Taken before measuring, which may alter the level. Comparing the two dumps means
                // a level file is rewritten only when its content really changed.
                const std::string before = g.json.dump();
                // Seeds of their own: neither the tuner's, the verifier's nor the independent check's.
                tuner.measureReport(g, r, 3'000'000'000ULL + static_cast<uint64_t>(level) * 1'000'000ULL);
                // The star scores of a score level follow its whole plays.
                if (g.json.dump() != before && !writeFile(path, levelFileText(g))) return r;
                // Set only once the plays are done and any changed file is written, so a failed
                // write is still reported as a failure.
                r.level = level;
                // A level counts as tuned when its rate is within the band on either side: a
                // target of 0.60 and a band of 0.05 accept a rate of 0.64 but not 0.66.
                r.tuned = std::abs(r.plannerRate - r.target) <= r.band;
                return r;
            },
            [&](int done, int count) { bar.update(done, count); });
        int failed = 0;
        for (const LevelReport& r : rows) {
            if (r.level < 0) {
                std::cerr << "chainfall-levelgen: " << (out / campaignFileName(-r.level)).string()
                          << ": not a readable level with a row in " << report.string() << '\n';
                // A failed level is counted and skipped, so its earlier row, if there is one,
                // stays in the report.
                ++failed;
                continue;
            }
            all[r.level] = r;
        }
        // The map is ordered by level, so rows come out in ascending order whatever order the
        // levels were finished in. Rows of levels outside this run are written back too.
        std::string csv = LevelReport::csvHeader() + '\n';
        for (const auto& [level, r] : all) csv += r.csvRow() + '\n';
        if (!writeFile(report, csv)) {
            std::cerr << "chainfall-levelgen: cannot write " << report.string() << '\n';
            return 1;
        }
        std::cout << rows.size() - static_cast<size_t>(failed) << " levels measured into " << report.string() << '\n';
        return failed ? 1 : 0;
    }

    // Makes missing parent directories as well, and does nothing when the directory is already
    // there. It has to come before the workers, which write straight into it.
    std::filesystem::create_directories(out);
    const LevelGenerator generator(*plan.plan);
    const LevelTuner tuner(generator, settings);
    const bot::ParallelRunner runner(jobs);
    bot::ProgressBar bar("levels");
    // Each worker writes its own level files; the rows come back for the report.
    const auto rows = runner.run<LevelReport>(
        static_cast<int>(levels.size()),
        [&](int i) {
            const auto t = tune ? tuner.tune(levels[static_cast<size_t>(i)]) : tuner.untuned(levels[static_cast<size_t>(i)]);
            LevelReport r = t.report;
            // The sign flip carries a failed write back to the main thread, which turns it round
            // again to name the file.
            if (!writeFile(out / campaignFileName(t.level.level), levelFileText(t.level))) r.level = -r.level;
            return r;
        },
        [&](int done, int count) { bar.update(done, count); });

    // Starting from the existing rows lets a run over a few levels update those and keep the rest
    // of the report.
    std::map<int, LevelReport> all = readReport(report);
    int failed = 0, untuned = 0;
    for (const LevelReport& r : rows) {
        if (r.level < 0) {
            std::cerr << "chainfall-levelgen: cannot write " << (out / campaignFileName(-r.level)).string() << '\n';
            ++failed;
            continue;
        }
        if (tune) {
            all[r.level] = r;
            // Adds 1 for a level that ended outside its band. Its file and row are kept all the
            // same, and it does not affect the exit status.
            untuned += !r.tuned;
        }
    }
    // Without tuning the report is left as it was, since there are no tuned results to record.
    if (tune) {
        std::string csv = LevelReport::csvHeader() + '\n';
        for (const auto& [level, r] : all) csv += r.csvRow() + '\n';
        if (!writeFile(report, csv)) {
            std::cerr << "chainfall-levelgen: cannot write " << report.string() << '\n';
            return 1;
        }
    }
    std::cout << rows.size() << " levels written to " << out.string();
    if (tune) std::cout << ", " << untuned << " outside their band";
    std::cout << '\n';
    return failed ? 1 : 0;
}
