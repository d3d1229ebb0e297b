/*
 * Crash-tests the settings store: each round empties the journal, starts a writer process, kills
 * it after a random delay and judges what is left on disk. The judging goes from the raw file to a
 * reopened store, and then compares that store with the journal. The values found after one kill
 * are what the next writer must start from, so the rounds form a chain and their order matters.
 * Problems are counted in the report and printed, not thrown.
 */
#include "tools/storekill/KillHarness.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/SmallFile.h"
#include "tools/storekill/Killable.h"
#include "tools/storekill/StoreJournal.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// Refuses a disk with more than this free: filling is for a small test disk, never the real one.
constexpr unsigned long long maxFillBytes = 64ull << 20;

// Fills the disk of `folder` with one file until only `leaving` bytes are free.
bool fillDisk(const fs::path& folder, long long leaving, std::ostream& out) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) return false;
    // f_bavail counts blocks in units of f_frsize. With 4096-byte units, 16384 blocks are exactly
    // 64 MiB and still pass, while 16385 are refused.
    if (static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize > maxFillBytes) {
        out << "storekill: " << folder << " has more than 64 MiB free; fill only a small test disk\n";
        return false;
    }
    const fs::path filler = folder / "filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'f');
    off_t size = 0;
    // A short write near the end still adds its bytes, so size stays equal to the file's length.
    // errno is read straight after the loop, before another call can change it.
    for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
    const bool full = errno == ENOSPC;
    // Cutting the tail gives the space back: a filler of 10000000 bytes with 8192 to leave shrinks
    // to 9991808.
    if (full && size >= leaving) ::ftruncate(fd, size - leaving);
    ::close(fd);
    if (!full) out << "storekill: filling " << folder << " stopped before the disk was full\n";
    return full;
}

// Starts this tool as the writer, its standard error in `logFile`.
pid_t startWriter(const KillOptions& o, const fs::path& journal, const fs::path& logFile, uint64_t seed) {
    return startKillable({o.program.string(), "write", o.storeFile.string(), journal.string(), std::to_string(seed)}, logFile);
}

}  // namespace

KillReport runKillHarness(const KillOptions& o, std::ostream& out) {
    KillReport report;
    std::error_code ec;
    fs::create_directories(o.workDir, ec);
    fs::create_directories(o.storeFile.parent_path(), ec);
    if (o.fillLeaving >= 0 && !fillDisk(o.storeFile.parent_path(), o.fillLeaving, out)) {
        ++report.failures;
        return report;
    }
    const fs::path journal = o.workDir / "journal", writerLog = o.workDir / "writer.log";
    std::mt19937_64 random(o.seed);
    // Both bounds are inclusive and in microseconds, so 30 ms gives 0 to 30000; a kill may come
    // before the writer has written a line.
    std::uniform_int_distribution<int> delayUs(0, o.maxDelayMs * 1000);

    const auto fail = [&](int kill, const std::string& what) {
        ++report.failures;
        out << "storekill: kill " << kill << ": " << what << '\n';
    };
    StoreValues before;
    {
        engine::Log log;
        before = engine::FileSettingsStore(o.storeFile, log).values();
    }
    for (int kill = 1; kill <= o.kills && report.failures < 10; ++kill) {
        { std::ofstream truncate(journal, std::ios::trunc); }
        // Each round gets its own sequence of changes: seed 1 and kill 3 give 100006. The same
        // options repeat the sequences, though not the exact moment of each kill.
        const pid_t writer = startWriter(o, journal, writerLog, o.seed * 100003 + static_cast<uint64_t>(kill));
        if (writer < 0) {
            fail(kill, "cannot start the writer");
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        int exitCode = 0;
        ++report.kills;
        // The writer loops until it is killed, so an exit of its own is a failure, and its log is
        // printed as the reason.
        if (!killNow(writer, exitCode)) {
            fail(kill, "the writer stopped by itself (exit " + std::to_string(exitCode) + "): " + readWhole(writerLog));
            continue;
        }

        // The file as the kill left it: missing before the first save, else whole.
        const engine::SmallFile file = engine::readSmallFile(o.storeFile, size_t{16} << 20);
        // An absent file is accepted here; the comparison with the journal below still decides
        // whether values were lost.
        if (!file.missing) {
            std::string problem;
            if (!file.bytes || !engine::readSettingsFileText(*file.bytes, problem))
                fail(kill, "the file is broken: " + (file.bytes ? problem : file.problem));
        }
        // The restart: the store as the game opens it.
        engine::Log log;
        const engine::FileSettingsStore restarted(o.storeFile, log);
        if (log.contains("is damaged")) fail(kill, "the restart found the file damaged");

        const journal::Verdict verdict = journal::check(readWhole(journal), before, restarted.values());
        // The check needs the old values, so they are replaced only after it. From here `before`
        // serves the next round and `held` keeps this round's start for the unwritable test.
        const StoreValues held = std::exchange(before, restarted.values());
        if (verdict.problem) fail(kill, *verdict.problem);
        report.saved += verdict.saved;
        report.unsaved += verdict.unsaved;
        report.inFlight += verdict.inFlight;
        report.tookInFlight += verdict.tookInFlight;
        if (verdict.unsaved > 0 && readWhole(writerLog).find("settings: could not save") == std::string::npos)
            fail(kill, "changes went unsaved and the log does not say so");
        if (o.expectUnwritable && before != held) fail(kill, "the store changed on a disk that cannot be written");
    }
    // A filled disk that never made a save fail has not tested what it was filled for, so that
    // counts as a failure.
    if (o.fillLeaving >= 0 && report.unsaved == 0) {
        ++report.failures;
        out << "storekill: the disk was filled, yet no change went unsaved\n";
    }
    return report;
}

}  // namespace tools
