#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>

namespace tools {

struct KillOptions {
    std::filesystem::path program;    // this tool, started again as the writer
    std::filesystem::path storeFile;  // the settings file the writer keeps
    std::filesystem::path workDir;    // the journal and the writer's log (on a disk that has room)
    int kills = 100;
    uint64_t seed = 1;
    int maxDelayMs = 30;  // each writer is killed after a random 0 … this many milliseconds
    // Before the first kill, fill the store's disk until only this many bytes are free (-1: no).
    long long fillLeaving = -1;
    // The store cannot be written at all (a read-only disk): the file must keep the values it had.
    bool expectUnwritable = false;
};

struct KillReport {
    int kills = 0;
    int inFlight = 0;      // kills that came while a change was being made
    int tookInFlight = 0;  // … of which the store holds the change
    long long saved = 0, unsaved = 0;
    int failures = 0;
};

// Starts the writer, kills it with SIGKILL at a random moment, and restarts the store as the game
// would, `kills` times; after each kill checks that the file reads whole and the store holds the
// values of the last saved change or of the change in flight. Problems go to `out` as they come.
KillReport runKillHarness(const KillOptions& options, std::ostream& out);

}  // namespace tools
