/*
 * Finds two folders: the one a player's data is saved in and the one shipped files are read from.
 * Each search tries its candidates in a fixed order; the saved-data folder is picked from settings
 * alone, without a look at the disk, while a shipped folder is preferred when it exists as a
 * directory. Neither search creates anything, and a root given to useShippedFilesFrom counts only
 * for later shippedFolder calls.
 */
#include "engine/DataFolder.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace engine {

namespace {

// An environment variable that is set to something; relative paths in XDG variables are ignored,
// as the standard asks.
const char* setting(const char* name, bool mustBeAbsolute) {
    const char* value = std::getenv(name);
    if (!value || !*value) return nullptr;
    if (mustBeAbsolute && !std::filesystem::path(value).is_absolute()) return nullptr;
    return value;
}

}  // namespace

std::filesystem::path dataFolder(std::string_view app, std::string_view variable, std::string_view chosen) {
    if (!chosen.empty()) return std::filesystem::path(chosen);
    if (const char* v = setting(std::string(variable).c_str(), false)) return v;
    if (const char* xdg = setting("XDG_DATA_HOME", true)) return std::filesystem::path(xdg) / app;
    if (const char* home = setting("HOME", true)) return std::filesystem::path(home) / ".local" / "share" / app;
    return std::filesystem::path(std::string(app) + "-data");
}

}  // namespace engine

namespace engine {

namespace {

std::filesystem::path& shippedRoot() {
    static std::filesystem::path root;
    return root;
}

}  // namespace

void useShippedFilesFrom(std::filesystem::path root) { shippedRoot() = std::move(root); }

std::filesystem::path shippedFolder(std::string_view name) {
    // With an error code, a folder that cannot be read counts as absent instead of throwing.
    std::error_code ec;
    if (!shippedRoot().empty()) {
        const std::filesystem::path there = shippedRoot() / name;
        if (std::filesystem::is_directory(there, ec)) return there;
    }
    const std::filesystem::path here(name);
    if (std::filesystem::is_directory(here, ec)) return here;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Up twice: /game/build/play gives /game, and so /game/levels for "levels".
        const std::filesystem::path beside = program.parent_path().parent_path() / name;
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return here;
}

}  // namespace engine
