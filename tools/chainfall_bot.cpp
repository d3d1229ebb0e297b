// chainfall-bot [--plays N] [--seed S] [--policy NAME] [--jobs J] [--think S] [--to-win] [--quiet] LEVEL…
// Play i of a level uses seed S + i; `--plays 1 --seed X` replays the play printed with seed X.
// `--to-win` ends a play when its goals are met, as the tuner and BotBench play (no finale, no stars).
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/bot/BotGame.h"
#include "tools/bot/ParallelRunner.h"
#include "tools/bot/PlayStats.h"
#include "tools/bot/Policy.h"
#include "tools/bot/ProgressBar.h"

using namespace tools::bot;

namespace {

// Plays level files with a chosen policy and prints one line per play and a summary per level. The
// options are checked in full before any file is loaded. Each file is then loaded, played through
// the runner and summed up by PlayStats::of before the next begins. Results go to standard output
// and messages to standard error, so the two can be separated. Bad arguments end the run with
// status 2.
int usage() {
    std::cerr << "usage: chainfall-bot [--plays N] [--seed S] [--policy greedy|planner] [--jobs J (0: all cores)]\n"
                 "                     [--think SECONDS] [--to-win] [--quiet] LEVEL_FILE...\n";
    return 2;
}

// Writes `out` only on success, so a rejected text leaves the default in place. Both bounds are
// allowed values.
bool number(const char* text, long long& out, long long low, long long high) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        // stoll stops at the first character it cannot use; comparing the count with the full
        // length turns away text such as "12x".
        if (used != std::string(text).size() || v < low || v > high) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    long long plays = 100, seed = 1, jobs = 1;
    double think = PlayOptions{}.thinkSeconds;
    bool quiet = false, toWin = false;
    std::string policyName = "planner";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches none of the value branches and ends at
        // the "--" test, which prints the usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--plays" && hasValue) {
            if (!number(argv[++i], plays, 1, 10'000'000)) return usage();
        } else if (arg == "--seed" && hasValue) {
            // The cap of 2^62 leaves room to add a play index of up to ten million without
            // overflowing a signed 64-bit number.
            if (!number(argv[++i], seed, 0, (1LL << 62))) return usage();
        } else if (arg == "--jobs" && hasValue) {
            if (!number(argv[++i], jobs, 0, 1024)) return usage();
        } else if (arg == "--policy" && hasValue) {
            policyName = argv[++i];
        } else if (arg == "--think" && hasValue) {
            try {
                think = std::stod(argv[++i]);
            } catch (...) {
                return usage();
            }
            // Written as a negated range so that NaN, which stod accepts and which fails every
            // comparison, is refused too.
            if (!(think >= 0 && think <= 60)) return usage();
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--to-win") {
            toWin = true;
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return usage();
    // The policy made here is dropped at once; it only proves the name. The plays below
    // dereference makePolicy's result without a test, so an unknown name has to stop here.
    if (!makePolicy(policyName)) {
        std::cerr << "chainfall-bot: unknown policy \"" << policyName << "\"; known:";
        for (const auto& n : policyNames()) std::cerr << ' ' << n;
        std::cerr << '\n';
        return 2;
    }
    const ParallelRunner runner(jobs == 0 ? coreCount() : static_cast<int>(jobs));
    PlayOptions options;
    options.thinkSeconds = think;
    options.stopAtWin = toWin;

    int status = 0;
    for (const std::string& file : files) {
        content::LevelLoad load = content::loadLevelFile(file);
        if (!load.ok()) {
            for (const auto& p : load.problems) std::cerr << p << '\n';
            // An unreadable level does not stop the others: they are still played, and the final
            // status reports the failure.
            status = 2;
            continue;
        }
        const BotGame game(std::make_shared<const content::LevelData>(std::move(*load.level)));
        ProgressBar bar(file);
        const std::vector<PlayResult> results = runner.run<PlayResult>(
            static_cast<int>(plays),
            [&](int i) {
                // A policy keeps the state of the decision it is making, so each play gets its own
                // rather than sharing one between workers.
                auto policy = makePolicy(policyName);
                // The seed comes from the play's index, not from the worker that runs it: with
                // --seed 1, play 3 gets seed 4 at any number of jobs.
                return game.play(static_cast<uint64_t>(seed + i), *policy, options);
            },
            [&](int done, int count) { bar.update(done, count); });
        if (!quiet)
            for (size_t i = 0; i < results.size(); ++i) {
                const PlayResult& r = results[i];
                std::printf("%s play %zu seed %llu %s moves_left %d seconds_left %.0f score %lld stars %d moves %d%s%s\n",
                            file.c_str(), i, static_cast<unsigned long long>(r.seed), r.won ? "win" : "loss", r.movesLeft,
                            r.secondsLeft, static_cast<long long>(r.score), r.stars, r.movesMade,
                            r.refused ? " refused" : "", r.stuck ? " stuck" : "");
            }
        const PlayStats s = PlayStats::of(results);
        std::printf("%s policy %s plays %d wins %d win_rate %.3f ci95 %.3f %.3f median_moves_left %.1f "
                    "median_seconds_left %.1f stars 0:%.3f 1:%.3f 2:%.3f 3:%.3f refused %d stuck %d\n",
                    file.c_str(), policyName.c_str(), s.plays, s.wins, s.winRate, s.low, s.high, s.medianMovesLeft,
                    s.medianSecondsLeft, s.starShares[0], s.starShares[1], s.starShares[2], s.starShares[3], s.refused,
                    s.stuck);
        // Output sent to a pipe or file is buffered; flushing here lets a reader see each level as
        // soon as it is finished.
        std::fflush(stdout);
    }
    return status;
}
