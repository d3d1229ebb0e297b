// chainfall-soak [--seed S] [--every N] [--passes P] [--max-growth-mib M] LEVEL_FILE|FOLDER...
// Plays every level given (a folder: its *.json in name order; every Nth with --every) one after
// the other, P times over with new seeds, in this one process, as a restless player would, checking the board after every rest
// (tools/soak/SoakPlay.h), and the heap after the last level against the heap after the first.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "content/LevelFile.h"
#include "kinds/boosters/Booster.h"
#include "progression/GameData.h"
#include "tools/WholeNumber.h"
#include "tools/soak/SoakPlay.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::cerr << "usage: chainfall-soak [--seed S] [--every N] [--passes P] [--max-growth-mib M] LEVEL_FILE|FOLDER...\n";
    return 2;
}

// A campaign level's file is named after its build index; any other level plays at build index
// 20, where the bar offers every booster.
int buildIndexOf(const fs::path& file) {
    int n = 0;
    const std::string stem = file.stem().string();
    return tools::wholeNumber(stem, n, 1, 1500) ? n : 20;
}

double mib(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    size_t every = 1, passes = 1;
    double maxGrowthMib = 4;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            if (!tools::wholeNumber<uint64_t>(argv[++i], seed, 0, UINT64_MAX)) return usage();
        } else if (arg == "--every" && hasValue) {
            if (!tools::wholeNumber<size_t>(argv[++i], every, 1, 100000)) return usage();
        } else if (arg == "--passes" && hasValue) {
            if (!tools::wholeNumber<size_t>(argv[++i], passes, 1, 100000)) return usage();
        } else if (arg == "--max-growth-mib" && hasValue) {
            int m = 0;
            if (!tools::wholeNumber(argv[++i], m, 0, 4096)) return usage();
            maxGrowthMib = m;
        } else if (arg.starts_with("--")) {
            return usage();
        } else if (std::error_code ec; fs::is_directory(arg, ec)) {
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(arg, ec))
                if (entry.path().extension() == ".json") found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            for (size_t k = 0; k < found.size(); k += every) files.push_back(found[k]);
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) return usage();

    // The player's store after the first launch.
    engine::MappedSettingsStore::Values store{{std::string(keys::Coins), GameData::coinsWhenMissing},
                                              {std::string(keys::FirstLaunchDone), 1}};
    for (const auto& kind : Booster::kinds()) store[std::string(kind.key)] = GameData::stockWhenMissing;

    const auto began = std::chrono::steady_clock::now();
    tools::soak::SoakLevel total;
    int levels = 0, won = 0, lost = 0, failed = 0;
    size_t heapAfterFirst = 0;
    for (size_t play = 0; play < files.size() * passes; ++play) {
        const size_t k = play % files.size();
        // Between worlds the player buys coins and boosters in the shop.
        if (play > 0 && play % 100 == 0) {
            store[std::string(keys::Coins)] = std::get<int>(store[std::string(keys::Coins)]) + 1000;
            for (const auto& kind : Booster::kinds())
                store[std::string(kind.key)] = std::get<int>(store[std::string(kind.key)]) + GameData::stockWhenMissing;
        }
        // Every level is played with the bar stocked: the player buys what runs out.
        for (const auto& kind : Booster::kinds())
            if (int& stock = std::get<int>(store[std::string(kind.key)]); stock < 1) stock = 1;
        content::LevelLoad load = content::loadLevelFile(files[k]);
        if (!load.ok()) {
            std::cerr << files[k].string() << ": does not load: " << load.problems.front() << '\n';
            ++failed;
            continue;
        }
        const auto level = std::make_shared<const content::LevelData>(std::move(*load.level));
        const tools::soak::SoakLevel r = tools::soak::soakLevel(level, buildIndexOf(files[k]), seed + play, store);
        ++levels;
        won += r.won;
        lost += r.lost;
        for (const auto& p : r.problems) std::cerr << files[k].string() << " (seed " << seed + play << "): " << p << '\n';
        if (!r.problems.empty()) ++failed;
        total.chains += r.chains, total.backedUp += r.backedUp, total.strays += r.strays, total.taps += r.taps;
        total.boosters += r.boosters, total.pauses += r.pauses, total.boughtMoves += r.boughtMoves, total.idles += r.idles;
        total.settles += r.settles, total.longestSettle = std::max(total.longestSettle, r.longestSettle);
        if (levels == 1) heapAfterFirst = tools::soak::liveHeapBytes();
        if (levels % 100 == 0)
            std::cerr << "soak: " << levels << " levels, live heap " << mib(tools::soak::liveHeapBytes()) << " MiB\n";
    }
    const size_t heapAfterLast = tools::soak::liveHeapBytes();
    const double growth = mib(heapAfterLast) - mib(heapAfterFirst);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: %d levels (%d won, %d lost) in %.0f s; %d chains (%d with a step back), %d stray swipes, %d taps, "
                "%d boosters, %d pauses, %d idle spells, %d buys of moves; %d rests checked, the longest %.1f game s after an input; "
                "live heap %.2f MiB after the first level, %.2f MiB after the last (%+.2f MiB); peak RSS %.0f MiB; "
                "%d level(s) with problems\n",
                levels, won, lost, seconds, total.chains, total.backedUp, total.strays, total.taps, total.boosters,
                total.pauses, total.idles, total.boughtMoves, total.settles, total.longestSettle, mib(heapAfterFirst),
                mib(heapAfterLast), growth, usage.ru_maxrss / 1024.0, failed);
    if (growth > maxGrowthMib) {
        std::printf("soak: the heap grew by more than %.0f MiB\n", maxGrowthMib);
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
