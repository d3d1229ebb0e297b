#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Starts `argv` (program first) as a child whose standard error goes to `logFile`; -1 when it cannot.
pid_t startKillable(const std::vector<std::string>& argv, const std::filesystem::path& logFile);
// SIGKILL to the child and its end awaited: true when the kill ended it, false when it had stopped
// by itself before (its exit code in `exitCode`).
bool killNow(pid_t child, int& exitCode);
// A whole file as text; empty when it cannot be read.
std::string readWhole(const std::filesystem::path& file);
// Writes all of `text` to `fd` (a journal opened for appending): one write for a line, so the
// kernel appends it whole or, killed first, not at all.
bool writeAll(int fd, std::string_view text);

}  // namespace tools
