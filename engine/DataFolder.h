#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The folder that holds a player's saved data: `chosen` when it is not empty, else the folder named
// by the environment variable `variable` when it is set, else `$XDG_DATA_HOME/<app>`, else
// `~/.local/share/<app>`; the working folder's `<app>-data` when there is no home at all.
std::filesystem::path dataFolder(std::string_view app, std::string_view variable, std::string_view chosen = {});

}  // namespace engine

namespace engine {

// A folder the game ships beside its program (its levels, its settings): `name` in the folder given
// to `useShippedFilesFrom` when there is one, else in the working folder when it is there, else in
// the folder above the running program's (the build folder sits beside them), else `name` as it is.
std::filesystem::path shippedFolder(std::string_view name);
// For programs that know where the shipped files are, wherever they run from: the tests and the
// benchmarks, which read them from the source folder.
void useShippedFilesFrom(std::filesystem::path root);

}  // namespace engine
