#pragma once
#include <filesystem>

#include "engine/SettingsStore.h"

namespace engine {

// The game's store in a web browser: the file store on a folder the page keeps in the browser's
// IndexedDB (mounted and read back before the game starts, see web.js). Each completed write is
// handed to the browser's storage at once, so the saves survive a reload.
class WebSettingsStore final : public FileSettingsStore {
public:
    // The folder the page mounts on the browser's storage.
    static constexpr const char* folder = "/chainfall";

    explicit WebSettingsStore(Log& log);

protected:
    std::error_code commit(const std::filesystem::path& tmp, const std::filesystem::path& file) override;
};

}  // namespace engine
