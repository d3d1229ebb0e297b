#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why `file` is no file to read, or "" for a plain file (or a missing one): a folder, a named pipe
// (FIFO), a device or a socket, each refused at once rather than opened, which could block or
// never end.
// `what` names what was asked for: "is a folder, not a script".
std::string specialFileProblem(const std::filesystem::path& file, std::string_view what = "a file");

// The bytes of a small file read whole (a level, a setting, a store, a script), or why there are
// none: the file is missing, is a folder or another special file, cannot be opened or read, or
// holds more than `maxBytes`. At most `maxBytes` + 1 bytes are ever read.
struct SmallFile {
    std::optional<std::string> bytes;
    bool missing = false;
    std::string problem;  // "is a folder, not a file", "is larger than 1 MiB", …
};
SmallFile readSmallFile(const std::filesystem::path& file, size_t maxBytes);

// Writes `bytes` as the whole of `file` (a picture, a recording): "" when every byte was written and
// the file closed, else what went wrong ("cannot write … (No space left on device)").
std::string writeSmallFile(const std::filesystem::path& file, std::string_view bytes);

// The settings files of a build and of the services (config/*.json, the notification schedule, the
// update manifest) hold a few KiB.
inline constexpr size_t configFileBytes = size_t{1} << 20;

}  // namespace engine
