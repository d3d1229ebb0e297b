// The game client: opens on the launch screen and plays the whole game in a portrait window with
// the mouse or a finger; the player's progress lives in their data folder.
#include <SDL.h>  // on the platforms that need it, SDL supplies the real entry point around main

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameScenes.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Sprites.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "progression/MenuLinks.h"
#include "services/LocalPlatform.h"
#include "services/AdSettings.h"

namespace {

constexpr const char* usage =
    "usage: chainfall [LEVEL_FILE] [--level-at N FILE]... [--data DIR] [--frames N] [--shot PATH.png] [--size WxH]";

struct Arguments {
    int frames = 0;  // 0: until the window closes
    std::string shot;
    int width = 0, height = 0;  // 0: the window's
    std::string data;
    std::string level;  // played at once as level 1
    std::vector<std::pair<int, std::string>> levelAt;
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
        if (flag != "--frames" && flag != "--shot" && flag != "--size" && flag != "--data" && flag != "--level-at") {
            why = "unknown argument " + std::string(flag);
            return false;
        }
        const int values = flag == "--level-at" ? 2 : 1;
        if (i + values >= argc) {
            why = std::string(flag) + (values == 2 ? " needs a level number and a file" : " needs a value");
            return false;
        }
        const std::string_view value = argv[++i];
        if (flag == "--frames" && !parseInt(value, args.frames)) {
            why = "--frames wants a positive count, not " + std::string(value);
            return false;
        }
        if ((flag == "--shot" || flag == "--data") && value.empty()) {
            why = std::string(flag) + " wants a path";
            return false;
        }
        if (flag == "--shot") args.shot = value;
        if (flag == "--data") args.data = value;
        if (flag == "--level-at") {
            int level = 0;
            if (!parseInt(value, level)) {
                why = "--level-at wants a level number, not " + std::string(value);
                return false;
            }
            args.levelAt.emplace_back(level, argv[++i]);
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

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string why;
    if (!parse(argc, argv, args, why)) {
        std::fprintf(stderr, "chainfall: %s\n%s\n", why.c_str(), usage);
        return 2;
    }

    content::GameSceneSettings scenes;
    scenes.levelsFolder = engine::shippedFolder("levels");
    std::vector<std::string> problems;
    if (!args.level.empty()) args.levelAt.emplace_back(1, args.level);
    for (const auto& [level, file] : args.levelAt) content::placeLevelAt(scenes, level, file, problems);
    if (!problems.empty()) {
        for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }

    engine::Engine engine;
    engine.log().setEcho(true);
    const std::filesystem::path data = engine::dataFolder("chainfall", "CHAINFALL_DATA", args.data);
    engine.setSettings(std::make_unique<engine::FileSettingsStore>(data / "settings.json", engine.log()));
    services::LocalPlatform{engine::shippedFolder("config"), data, std::nullopt, true}.install(engine);
    MenuLinks::use(MenuLinks::read(engine::shippedFolder("config") / "links.json", engine.log()));
    AdSettings::use(AdSettings::read(engine::shippedFolder("config") / "ads.json", engine.log()));
    content::registerGameScenes(engine.scenes(), std::move(scenes));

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
    // A level file named alone is played at once; otherwise the game starts as a player starts it.
    engine.scenes().load(args.level.empty() ? content::launchBuildIndex : 1);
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
