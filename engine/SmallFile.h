#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The bytes of a small file read whole (a level, a setting, a store), or why there are none: the
// file is missing, is a folder, cannot be opened or read, or holds more than `maxBytes`. At most
// `maxBytes` + 1 bytes are ever read, so a device such as /dev/zero is refused, not read forever.
struct SmallFile {
    std::optional<std::string> bytes;
    bool missing = false;
    std::string problem;  // "is a folder, not a file", "is larger than 1 MiB", …
};
SmallFile readSmallFile(const std::filesystem::path& file, size_t maxBytes);

// The settings files of a build and of the services (config/*.json, the notification schedule, the
// update manifest) hold a few KiB.
inline constexpr size_t configFileBytes = size_t{1} << 20;

}  // namespace engine
