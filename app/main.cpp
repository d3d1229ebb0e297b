// The game client: opens on the launch screen and plays the whole game in a portrait window with
// the mouse or a finger; the player's progress lives in their data folder.
#include <SDL.h>  // on the platforms that need it, SDL supplies the real entry point around main

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>
#include <random>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameScenes.h"
#include "content/Sound.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Sprites.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/Input.h"
#include "engine/WallClock.h"
#include "tools/record/PlayRecorder.h"
#include "tools/sim/ScriptPlayer.h"
#include "tools/sim/ShownState.h"
#include "tools/sim/SimScript.h"
#include "progression/MenuLinks.h"
#include "services/LocalPlatform.h"
#include "services/AdSettings.h"

namespace {

constexpr const char* usage =
    "usage: chainfall [LEVEL_FILE] [--level-at N FILE]... [--data DIR] [--seed N] [--record FILE] [--replay FILE]\n"
    "                 [--frames N] [--shot PATH.png] [--size WxH]";

struct Arguments {
    int frames = 0;  // 0: until the window closes
    std::string shot;
    int width = 0, height = 0;  // 0: the window's
    std::string data;
    std::string record;
    std::string replay;
    std::optional<uint64_t> seed;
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
        if (flag != "--frames" && flag != "--shot" && flag != "--size" && flag != "--data" && flag != "--level-at" &&
            flag != "--record" && flag != "--seed" && flag != "--replay") {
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
        if (flag == "--seed") {
            uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                why = "--seed wants a whole number, not " + std::string(value);
                return false;
            }
            args.seed = seed;
        }
        if ((flag == "--shot" || flag == "--data" || flag == "--record" || flag == "--replay") && value.empty()) {
            why = std::string(flag) + " wants a path";
            return false;
        }
        if (flag == "--shot") args.shot = value;
        if (flag == "--data") args.data = value;
        if (flag == "--record") args.record = value;
        if (flag == "--replay") args.replay = value;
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

// Where F9 keeps a recording: the data folder's "recordings", named by the wall clock.
std::filesystem::path recordingFile(engine::Engine& engine, const std::filesystem::path& data) {
    std::string stamp = engine::WallClock::toIso(engine.wallClock().now());
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    std::error_code ec;
    std::filesystem::create_directories(data / "recordings", ec);
    return data / "recordings" / ("play-" + stamp + ".txt");
}

// Why no window can be shown, or "": with no display and no video driver asked for, SDL falls
// back on its offscreen driver and the game would run unseen, never to end.
std::string noDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
#if defined(__linux__) && !defined(__ANDROID__)
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return "no display: DISPLAY and WAYLAND_DISPLAY are not set (SDL_VIDEODRIVER=dummy plays without a window)";
#endif
    return "";
}

// What the game holds in memory, in bytes, beside the process's own figures: the C library's heap
// (in use, and freed but kept), the renderer's textures and fonts, the sound's clips and the log.
nlohmann::json memoryHeld(engine::Engine& engine, const engine::SdlBackend& backend) {
    nlohmann::json held;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    held["heapInUse"] = heap.uordblks + heap.hblkhd;
    held["heapFreeKept"] = heap.fordblks;
#endif
    if (const engine::Renderer* renderer = backend.renderer()) {
        const engine::Renderer::Kept kept = renderer->kept();
        held["pictures"] = {kept.pictures, kept.pictureBytes};
        held["texts"] = {kept.texts, kept.textBytes};
        held["fonts"] = kept.fonts;
    }
    const content::sound::KeptClips effects = content::sound::effectsKept(), music = content::sound::musicKept();
    held["effects"] = {effects.clips, effects.bytes};
    held["music"] = {music.clips, music.bytes};
    size_t logBytes = 0;
    for (const auto& entry : engine.log().entries()) logBytes += sizeof(entry) + entry.text.capacity();
    held["log"] = {engine.log().entries().size(), logBytes};
    return held;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    std::string why;
    if (!parse(argc, argv, args, why)) {
        std::fprintf(stderr, "chainfall: %s\n%s\n", why.c_str(), usage);
        return 2;
    }
    if (const std::string missing = noDisplay(); !missing.empty()) {
        std::fprintf(stderr, "chainfall: %s\n", missing.c_str());
        return 2;
    }

    // A replay brings its seed, window, clock and level files along.
    std::optional<tools::SimScript> replay;
    if (!args.replay.empty()) {
        replay = tools::loadSimScript(args.replay);
        if (replay->error) {
            std::fprintf(stderr, "%s: %s\n", args.replay.c_str(), replay->error->c_str());
            return 2;
        }
        if (const auto& header = replay->header) {
            if (!args.seed) args.seed = header->seed;
            if (args.width == 0 && header->width > 0) {
                args.width = header->width;
                args.height = header->height;
            }
            for (const auto& placed : header->levelAt) args.levelAt.push_back(placed);
        }
    }

    content::GameSceneSettings scenes;
    scenes.levelsFolder = engine::shippedFolder("levels");
    std::vector<std::string> problems;
    if (!args.level.empty()) args.levelAt.emplace_back(1, args.level);
    std::vector<std::pair<int, std::filesystem::path>> placed;
    for (const auto& [level, file] : args.levelAt)
        if (content::placeLevelAt(scenes, level, file, problems)) placed.emplace_back(level, file);
    if (!problems.empty()) {
        for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }

    engine::Engine engine;
    engine.log().setEcho(true);
    // Every start plays differently unless a seed is asked for; a recording names the one it used.
    const uint64_t seed = args.seed ? *args.seed : std::random_device{}() ^ static_cast<uint64_t>(std::time(nullptr));
    engine.random().setSeed(seed);
    const std::filesystem::path data = engine::dataFolder("chainfall", "CHAINFALL_DATA", args.data);
    // A replay plays on a store of its own: the player's progress is not its to change.
    if (!replay) engine.setSettings(std::make_unique<engine::FileSettingsStore>(data / "settings.json", engine.log()));
    services::LocalPlatform{engine::shippedFolder("config"), replay ? std::filesystem::path() : data, std::nullopt, !replay}
        .install(engine);
    if (replay && replay->header)
        if (const auto clock = engine::WallClock::parseIso(replay->header->clock)) engine.wallClock().startAt(*clock);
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
    const int firstScene = args.level.empty() ? content::launchBuildIndex : 1;
    tools::PlayRecorder recorder;
    const auto startRecording = [&](const std::filesystem::path& file, uint64_t recordSeed, int scene) {
        std::string why;
        if (!recorder.start(engine, file, recordSeed, scene, placed, why)) {
            engine.log().error("recording: " + why);
            return false;
        }
        backend.setFixedFrameTime(tools::PlayRecorder::frameTime);
        engine.log().info("recording: " + file.string());
        return true;
    };
    bool recordingLost = false;
    const auto stopRecording = [&] {
        if (!recorder.recording()) return;
        const bool whole = recorder.stop();
        backend.setFixedFrameTime(0);
        if (whole) {
            engine.log().info("recording: saved " + recorder.file().string());
        } else {
            engine.log().error("recording: cannot write " + recorder.file().string() + "; the recording is not whole");
            recordingLost = true;
        }
    };
    std::optional<tools::ScriptPlayer> player;
    if (replay) {
        // The script's own scene line starts the play, frame for frame as the simulator runs it.
        backend.setFixedFrameTime(tools::PlayRecorder::frameTime);
        engine.scenes().beforeNextBuild = [&engine, seed](int) { engine.random().setSeed(seed); };
        player.emplace(engine, std::move(*replay));
        player->step();
    } else if (args.record.empty()) {
        engine.scenes().load(firstScene);
    } else if (!startRecording(args.record, seed, firstScene)) {
        return 1;
    }
    // For tools that play the window through real input: what is shown, kept in a file.
    std::optional<tools::ShownStateFile> shown;
    if (const char* file = std::getenv("CHAINFALL_SHOWN_STATE"); file && *file)
        shown.emplace(file, [&engine, &backend] { return memoryHeld(engine, backend); });
    backend.afterFrame = [&] {
        if (player) player->step();
        if (shown && !shown->update(engine)) {
            engine.log().error("CHAINFALL_SHOWN_STATE: cannot write " + shown->file().string() + "; no longer kept");
            shown.reset();
        }
        recorder.endOfFrame();
        if (!engine.input().keyPressed(engine::Key::F9)) return;
        // F9 starts the screen on show again, recorded, or ends the recording.
        if (recorder.recording())
            stopRecording();
        else
            startRecording(recordingFile(engine, data), static_cast<uint64_t>(engine.random().range(0, 1 << 30)),
                           engine.scenes().activeBuildIndex());
    };
    backend.run(args.frames);
    stopRecording();
    if (recordingLost) return 1;

    if (!args.shot.empty()) {
        const int w = args.width > 0 ? args.width : engine.screenLayout().windowWidth;
        const int h = args.height > 0 ? args.height : engine.screenLayout().windowHeight;
        const engine::Bitmap shot = engine::renderOffscreen(engine, w, h);
        if (!engine::savePng(shot, args.shot, &error)) {
            engine.log().error("shot: cannot write " + args.shot + ": " + error);
            return 1;
        }
        engine.log().info("shot: " + args.shot + ", " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
    }
    return 0;
}
