// The game client in a web browser: opens on the launch screen and plays the whole game on the
// page's canvas with the mouse or a finger; the player's progress lives in the browser's storage.
// The page's query may name a level file, played at once as level 1, and a seed, so that a test
// sees the same board every time: index.html?level=levels/rules-moves-6x6.json&seed=7.
#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "app/web/StateHook.h"
#include "app/web/WebMainLoop.h"
#include "content/GameScenes.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/web/WebSettingsStore.h"
#include "progression/MenuLinks.h"
#include "services/AdSettings.h"
#include "services/LocalPlatform.h"

namespace {

// What the page's query asked for (see web.js): `--seed N` and one level file.
struct WebArguments {
    std::optional<uint64_t> seed;
    std::string level;
};

bool parse(int argc, char** argv, WebArguments& args, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--seed" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                why = "seed wants a whole number, not " + std::string(value);
                return false;
            }
            args.seed = seed;
        } else if (!word.starts_with("--") && args.level.empty()) {
            args.level = word;
        } else {
            why = "the page does not know " + std::string(word) + " (it knows seed and level)";
            return false;
        }
    }
    return true;
}

// Lives as long as the page: the browser calls the frame after main has returned.
struct WebGame {
    engine::Engine engine;
    engine::SdlBackend backend{engine};
    WebMainLoop loop{backend};
};

WebGame* game = nullptr;

}  // namespace

int main(int argc, char** argv) {
    WebArguments args;
    std::string why;
    if (!parse(argc, argv, args, why)) {
        std::fprintf(stderr, "chainfall: %s\n", why.c_str());
        return 2;
    }
    content::GameSceneSettings scenes;
    scenes.levelsFolder = engine::shippedFolder("levels");
    std::vector<std::string> problems;
    if (!args.level.empty()) content::placeLevelAt(scenes, 1, args.level, problems);
    if (!problems.empty()) {
        for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }

    game = new WebGame;
    engine::Engine& engine = game->engine;
    engine.log().setEcho(true);
    engine.setCanClose(false);  // a page cannot close itself: quitting shows a goodbye card
    const uint64_t seed = args.seed ? *args.seed : std::random_device{}() ^ static_cast<uint64_t>(std::time(nullptr));
    engine.random().setSeed(seed);
    engine.setSettings(std::make_unique<engine::WebSettingsStore>(engine.log()));
    const std::filesystem::path config = engine::shippedFolder("config");
    services::LocalPlatform{config, engine::WebSettingsStore::folder, std::nullopt, false}.install(engine);
    MenuLinks::use(MenuLinks::read(config / "links.json", engine.log()));
    AdSettings::use(AdSettings::read(config / "ads.json", engine.log()));
    content::registerGameScenes(engine.scenes(), std::move(scenes));

    // The page's style sizes the canvas; the window takes that size.
    if (!game->backend.open({}, &why)) {
        engine.log().error("chainfall: SDL cannot start: " + why);
        return 1;
    }
    engine.scenes().load(args.level.empty() ? content::launchBuildIndex : 1);
    webhook::watch(engine, game->backend, game->loop);
    game->loop.start();
    return 0;
}
