/*
 * Keeps the settings in /chainfall/settings.json and adds a browser save to each successful
 * commit.
 */
#include "engine/backend/web/WebSettingsStore.h"

#include <emscripten.h>

namespace engine {

WebSettingsStore::WebSettingsStore(Log& log) : FileSettingsStore(std::filesystem::path(folder) / "settings.json", log) {}

std::error_code WebSettingsStore::commit(const std::filesystem::path& tmp, const std::filesystem::path& file) {
    const std::error_code error = FileSettingsStore::commit(tmp, file);
    // A failed commit skips the save and returns its error.
    if (!error) EM_ASM({ Module.chainfallSaveToBrowser(); });
    return error;
}

}  // namespace engine
