// chainfall-storekill run --store FILE --work DIR [--kills N] [--seed S] [--max-delay-ms M]
//                         [--fill-leaving BYTES] [--unwritable]
// Kills a writer of the settings store with SIGKILL at random moments and checks the store after
// each restart (see tools/storekill/KillHarness.h). `chainfall-storekill write STORE JOURNAL SEED`
// is that writer.
// chainfall-storekill economy --work DIR [--kills N] [--seed S] [--max-delay-ms M]
// Kills the game while it buys boosters and coin packs, pays videos and daily rewards and skips
// levels, and checks the books after each restart (see tools/storekill/EconomyKillHarness.h).
// `chainfall-storekill play STORE CONFIG JOURNAL SEED` is that player.
#include <iostream>
#include <string>
#include <string_view>

#include "tools/WholeNumber.h"
#include "tools/storekill/EconomyBooks.h"
#include "tools/storekill/EconomyKillHarness.h"
#include "tools/storekill/EconomyPlayer.h"
#include "tools/storekill/KillHarness.h"
#include "tools/storekill/StoreWriter.h"

namespace {

int usage() {
    std::cerr << "usage: chainfall-storekill run --store FILE --work DIR [--kills N] [--seed S] [--max-delay-ms M]\n"
                 "                              [--fill-leaving BYTES] [--unwritable]\n"
                 "       chainfall-storekill economy --work DIR [--kills N] [--seed S] [--max-delay-ms M]\n";
    return 2;
}

// The options both harnesses take. `taken` when argv[i] was one of them (i then points at its value).
enum class Option { taken, bad, other };
template <class Options>
Option sharedOption(int argc, char** argv, int& i, Options& options) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Option::other;
    bool ok = true;
    if (arg == "--work")
        options.workDir = argv[++i];
    else if (arg == "--kills")
        ok = tools::wholeNumber(argv[++i], options.kills, 1, 100'000'000);
    else if (arg == "--seed")
        ok = tools::wholeNumber<uint64_t>(argv[++i], options.seed, 0, UINT64_MAX / 200000);
    else if (arg == "--max-delay-ms")
        ok = tools::wholeNumber(argv[++i], options.maxDelayMs, 0, 60'000);
    else
        return Option::other;
    return ok ? Option::taken : Option::bad;
}

int economy(int argc, char** argv) {
    tools::EconomyKillOptions options;
    options.program = "/proc/self/exe";
    for (int i = 2; i < argc; ++i)
        if (sharedOption(argc, argv, i, options) != Option::taken) return usage();
    if (options.workDir.empty()) return usage();
    const tools::EconomyKillReport r = tools::runEconomyKillHarness(options, std::cerr);
    std::cout << "economykill: " << r.kills << " kills, " << r.inFlight << " in the middle of a step (";
    for (size_t k = 0; k < r.inFlightByKind.size(); ++k)
        std::cout << r.inFlightByKind[k] << ' ' << tools::economy::kindName(static_cast<tools::EconomyOp::Kind>(k)) << ", ";
    std::cout << r.tookInFlight << " of those steps had landed), " << r.steps << " steps finished, " << r.paid << " purchases paid; "
              << r.coinsLost << " coins lost, " << r.coinsMade << " coins made; "
              << (r.failures == 0 ? "the books added up after every kill" : std::to_string(r.failures) + " problem(s)")
              << std::endl;
    return r.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 5) {
        uint64_t seed = 0;
        if (!tools::wholeNumber<uint64_t>(argv[4], seed, 0, UINT64_MAX)) return usage();
        return tools::runStoreWriter(argv[2], argv[3], seed);
    }
    if (mode == "play" && argc == 6) {
        uint64_t seed = 0;
        if (!tools::wholeNumber<uint64_t>(argv[5], seed, 0, UINT64_MAX)) return usage();
        return tools::runEconomyPlayer(argv[2], argv[3], argv[4], seed);
    }
    if (mode == "economy") return economy(argc, argv);
    if (mode != "run") return usage();
    tools::KillOptions options;
    options.program = "/proc/self/exe";
    for (int i = 2; i < argc; ++i) {
        const Option shared = sharedOption(argc, argv, i, options);
        if (shared == Option::bad) return usage();
        if (shared == Option::taken) continue;
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--store" && hasValue) {
            options.storeFile = argv[++i];
        } else if (arg == "--fill-leaving" && hasValue) {
            if (!tools::wholeNumber(argv[++i], options.fillLeaving, 0LL, 1LL << 30)) return usage();
        } else if (arg == "--unwritable") {
            options.expectUnwritable = true;
        } else {
            return usage();
        }
    }
    if (options.storeFile.empty() || !options.storeFile.has_parent_path() || options.workDir.empty()) return usage();
    const tools::KillReport r = tools::runKillHarness(options, std::cerr);
    std::cout << "storekill: " << r.kills << " kills, " << r.inFlight << " in the middle of a change (" << r.tookInFlight
              << " of those changes had landed), " << r.saved << " changes saved, " << r.unsaved << " not saved; "
              << (r.failures == 0 ? "every key held its old or its new value and the file was never broken"
                                  : std::to_string(r.failures) + " problem(s)")
              << std::endl;
    return r.failures == 0 ? 0 : 1;
}
