// The game client: plays levels in a portrait window with the mouse or a finger. Until the level
// select exists it plays the sample levels of levels/playlist.txt in order, or the one level file
// named on the command line.
#include <SDL.h>  // on the platforms that need it, SDL supplies the real entry point around main

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelScene.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Sprites.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "progression/MenuLinks.h"

namespace {

constexpr const char* levelsFolder = "levels";
constexpr const char* playlistName = "playlist.txt";
constexpr const char* configFolder = "config";
constexpr const char* linksName = "links.json";
constexpr int firstBuildIndex = 1;  // level 1 of world 1

struct Arguments {
    int frames = 0;  // 0: until the window closes
    std::string shot;
    int width = 0, height = 0;  // 0: the window's
    std::string level;
};

bool parseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

// False, with the reason, on anything it does not understand.
bool parse(int argc, char** argv, Arguments& args, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (!flag.starts_with("--")) {
            if (!args.level.empty()) {
                why = "one level file at most, not also " + std::string(flag);
                return false;
            }
            args.level = flag;
            continue;
        }
        if (flag != "--frames" && flag != "--shot" && flag != "--size") {
            why = "unknown argument " + std::string(flag);
            return false;
        }
        if (i + 1 >= argc) {
            why = std::string(flag) + " needs a value";
            return false;
        }
        const std::string_view value = argv[++i];
        if (flag == "--frames" && !parseInt(value, args.frames)) {
            why = "--frames wants a positive count, not " + std::string(value);
            return false;
        }
        if (flag == "--shot") {
            if (value.empty()) {
                why = "--shot wants a file name";
                return false;
            }
            args.shot = value;
        }
        if (flag == "--size") {
            const size_t x = value.find('x');
            if (x == std::string_view::npos || !parseInt(value.substr(0, x), args.width) ||
                !parseInt(value.substr(x + 1), args.height) || args.width > 16384 || args.height > 16384) {
                why = "--size wants WIDTHxHEIGHT in pixels, not " + std::string(value);
                return false;
            }
        }
    }
    return true;
}

// A folder of the game (the sample levels, the settings), from the working folder or from beside
// the build folder.
std::filesystem::path findGameFolder(const char* name) {
    if (std::filesystem::exists(name)) return name;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / ".." / name;
        SDL_free(base);
        if (std::filesystem::exists(beside)) return beside;
    }
    return name;
}

// The level files of the playlist, in its order; false, with the reason, when it cannot be read.
bool readPlaylist(const std::filesystem::path& folder, std::vector<std::filesystem::path>& levels, std::string& why) {
    const std::filesystem::path list = folder / playlistName;
    std::ifstream in(list);
    if (!in) {
        why = "cannot read " + list.string();
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t last = line.find_last_not_of(" \t\r");
        const std::filesystem::path name = line.substr(first, last - first + 1);
        // Only files of the levels folder itself.
        if (name.has_parent_path() || name.is_absolute()) {
            why = list.string() + ": " + name.string() + " is not a file name of the levels folder";
            return false;
        }
        levels.push_back(folder / name);
    }
    if (levels.empty()) why = list.string() + " lists no level";
    return !levels.empty();
}

// Registers the levels that load as build indexes 1, 2, …, and reports the others with the loader's
// messages; how many were registered.
int registerLevels(engine::SceneManager& scenes, const std::vector<std::filesystem::path>& levels) {
    int buildIndex = firstBuildIndex;
    for (const auto& level : levels) {
        const auto loaded = content::registerLevelFile(scenes, level, level.stem().string(), buildIndex);
        for (const auto& problem : loaded.problems) std::fprintf(stderr, "%s\n", problem.c_str());
        if (loaded.ok()) ++buildIndex;
    }
    return buildIndex - firstBuildIndex;
}

// The player's settings on disk, in the platform's folder for them; in memory when there is none.
void useStoredSettings(engine::Engine& engine) {
    char* folder = SDL_GetPrefPath("Chainfall", "Chainfall");
    if (!folder) return;
    engine.setSettings(std::make_unique<engine::FileSettingsStore>(std::filesystem::path(folder) / "settings.json", engine.log()));
    SDL_free(folder);
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string why;
    if (!parse(argc, argv, args, why)) {
        std::fprintf(stderr, "chainfall: %s\nusage: chainfall [LEVEL_FILE] [--frames N] [--shot PATH.png] [--size WxH]\n",
                     why.c_str());
        return 2;
    }

    engine::Engine engine;
    engine.log().setEcho(true);
    useStoredSettings(engine);
    MenuLinks::use(MenuLinks::read(findGameFolder(configFolder) / linksName, engine.log()));
    std::vector<std::filesystem::path> levels;
    if (!args.level.empty()) {
        levels.push_back(args.level);
    } else if (!readPlaylist(findGameFolder(levelsFolder), levels, why)) {
        std::fprintf(stderr, "chainfall: %s\n", why.c_str());
        return 2;
    }
    if (registerLevels(engine.scenes(), levels) == 0) return 2;

    engine::SdlBackend backend(engine);
    engine::SdlBackend::Options window;
    if (args.width > 0) {
        window.width = args.width;
        window.height = args.height;
    }
    std::string error;
    if (!backend.open(window, &error)) {
        engine.log().error("chainfall: SDL cannot start: " + error);
        return 1;
    }
    engine.scenes().load(firstBuildIndex);
    backend.run(args.frames);

    if (!args.shot.empty()) {
        const int w = args.width > 0 ? args.width : engine.screenWidth();
        const int h = args.height > 0 ? args.height : engine.screenHeight();
        const engine::Bitmap shot = engine::renderOffscreen(engine, w, h);
        if (!engine::savePng(shot, args.shot, &error)) {
            engine.log().error("shot: cannot write " + args.shot + ": " + error);
            return 1;
        }
        engine.log().info("shot: " + args.shot + ", " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
    }
    return 0;
}
