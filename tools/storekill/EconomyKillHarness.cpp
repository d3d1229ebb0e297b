/*
 * Starts a player process, kills it after a random delay, restarts the game in this process on the
 * same store file, and has economy::check() compare the books. The store carries on from round to
 * round: the snapshot taken after one restart becomes the next round's `before`, while the journal
 * is emptied each time. Within a round the order matters, because the restart changes the file
 * that the kill left behind.
 */
#include "tools/storekill/EconomyKillHarness.h"

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "tools/storekill/EconomyBooks.h"
#include "tools/storekill/EconomyPlayer.h"
#include "tools/storekill/Killable.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// Opens the file with a new settings store, so the values come from the disk and not from a
// running game's memory.
StoreValues storedIn(const fs::path& file) {
    engine::Log log;
    return engine::FileSettingsStore(file, log).values();
}

// The game started on the player's store, as after a kill: the first launch on the first start,
// the store's deliveries of what it kept. False when a paid purchase is left undelivered.
bool restart(const fs::path& storeFile, const fs::path& config, StoreValues& values) {
    // The inner block destroys the game before the file is read, so the snapshot also includes
    // anything written while it shuts down.
    bool settled = false;
    {
        EconomyGame game(storeFile, config);
        settled = game.startAndSettle();
    }
    values = storedIn(storeFile);
    return settled;
}

}  // namespace

EconomyKillReport runEconomyKillHarness(const EconomyKillOptions& o, std::ostream& out) {
    EconomyKillReport report;
    std::error_code ec;
    fs::create_directories(o.workDir / "data", ec);
    const fs::path storeFile = o.workDir / "data" / "settings.json", config = o.workDir / "config",
                   journal = o.workDir / "journal", playerLog = o.workDir / "player.log";
    EconomyGame::writeCatalog(config, 0.05);
    std::mt19937_64 random(o.seed);
    std::uniform_int_distribution<int> delayUs(0, o.maxDelayMs * 1000);
    // Only counts and prints; the loop's own condition ends the run at ten failures. Kill 0 stands
    // for the first start.
    const auto fail = [&](int kill, const std::string& what) {
        ++report.failures;
        out << "economykill: kill " << kill << ": " << what << '\n';
    };

    StoreValues before;
    if (!restart(storeFile, config, before)) fail(0, "the first start did not settle");
    for (int kill = 1; kill <= o.kills && report.failures < 10; ++kill) {
        { std::ofstream truncate(journal, std::ios::trunc); }
        // Gives each round its own sequence of steps that can be repeated: seed 1 and kill 2 make
        // 100005.
        const uint64_t seed = o.seed * 100003 + static_cast<uint64_t>(kill);
        const pid_t player = startKillable(
            {o.program.string(), "play", storeFile.string(), config.string(), journal.string(), std::to_string(seed)}, playerLog);
        if (player < 0) {
            fail(kill, "cannot start the player");
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        int exitCode = 0;
        ++report.kills;
        if (!killNow(player, exitCode)) {
            fail(kill, "the player stopped by itself (exit " + std::to_string(exitCode) + "): " + readWhole(playerLog));
            continue;
        }
        // Must be read before restart(), which delivers the purchases that check() looks for here
        // as still paid.
        const StoreValues afterKill = storedIn(storeFile);
        StoreValues restarted;
        if (!restart(storeFile, config, restarted)) fail(kill, "the restart left a paid purchase undelivered");
        const economy::Verdict verdict = economy::check(readWhole(journal), before, afterKill, restarted);
        if (verdict.problem) fail(kill, *verdict.problem);
        report.steps += verdict.done;
        report.paid += verdict.paid;
        report.inFlight += verdict.inFlight;
        // The index is the enumerator's value, so the array needs as many places as
        // EconomyOp::Kind has kinds.
        if (verdict.inFlight) ++report.inFlightByKind[static_cast<size_t>(verdict.inFlightKind)];
        report.tookInFlight += verdict.tookInFlight;
        report.coinsLost += verdict.coinsLost;
        report.coinsMade += verdict.coinsMade;
        before = std::move(restarted);
    }
    return report;
}

}  // namespace tools
