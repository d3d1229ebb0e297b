// chainfall-sim [--seed N] [--size WxH] [--data DIR] [--store-mode MODE] [--level-at N FILE]... [--ads FILE]
//               [--ad NAME=VALUE]... [--unseen] LEVEL_FILE|- SCRIPT_FILE|-
#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "content/GameScenes.h"
#include "engine/DataFolder.h"
#include "engine/WallClock.h"
#include "engine/Log.h"
#include "services/AdSettings.h"
#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"
#include "tools/WholeNumber.h"

namespace {

int usage() {
    std::cerr << "usage: chainfall-sim [--seed N] [--size WxH] [--data DIR] [--store-mode MODE] [--level-at N FILE]...\n"
                 "                     [--ads FILE] [--ad NAME=VALUE]... [--unseen] LEVEL_FILE SCRIPT_FILE\n"
                 "  MODE: success, failure, cancel, pending or offline (what a confirmed purchase does)\n"
                 "  --unseen plays LEVEL_FILE without what only a player sees or hears (pop-ups, effects, sound)\n"
                 "  SCRIPT_FILE '-' reads stdin; LEVEL_FILE may be '-' when the script starts with a scene line\n";
    return 2;
}

// The whole text must be the number: "12" passes, while "12a" stops at the "a" and is refused.
// Empty text and a value too big for an int come back as an error code.
bool readLevelNumber(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    int width = 540, height = 960;
    // The two "given" flags record that the command line spoke, which the values can't tell:
    // `--seed 1` equals the default but must still win over a recording's seed.
    bool seedGiven = false, sizeGiven = false, presentation = true;
    std::string data;
    // Left empty without --store-mode, and then the simulator's own mode is not touched.
    std::optional<services::LocalStoreMode> storeMode;
    content::GameSceneSettings scenes;
    AdSettings ads;
    scenes.levelsFolder = engine::shippedFolder("levels");
    std::vector<std::string> problems;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            seedGiven = true;
            const std::string_view text = argv[++i];
            // Reads an unsigned number, so "-1" is refused, as is anything past
            // 18446744073709551615.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size()) {
                std::cerr << "chainfall-sim: --seed takes a whole number\n";
                return 2;
            }
        } else if (arg == "--size" && i + 1 < argc) {
            sizeGiven = true;
            // Two whole numbers and nothing after them: "540x960", not "540x960junk" or a width past 32 bits.
            const std::string_view size = argv[++i];
            // Splits at the first "x": "540x960" gives "540" and "960". The npos test comes first
            // because npos + 1 wraps to 0 and would take the whole text as the height.
            const size_t x = size.find('x');
            if (x == std::string_view::npos || !tools::wholeNumber(size.substr(0, x), width, 16, 8192) ||
                !tools::wholeNumber(size.substr(x + 1), height, 16, 8192)) {
                std::cerr << "chainfall-sim: --size takes WxH, each 16 to 8192\n";
                return 2;
            }
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--store-mode" && i + 1 < argc) {
            services::LocalStoreMode mode{};
            if (!services::LocalStoreSettings::parseMode(argv[++i], mode)) {
                std::cerr << "chainfall-sim: --store-mode takes success, failure, cancel, pending or offline\n";
                return 2;
            }
            storeMode = mode;
        } else if (arg == "--level-at" && i + 2 < argc) {
            int level = 0;
            if (!readLevelNumber(argv[++i], level)) {
                std::cerr << "chainfall-sim: --level-at takes a level number and a file\n";
                return 2;
            }
            // Problems are only gathered here and printed after the loop, so one run reports every
            // bad --level-at.
            content::placeLevelAt(scenes, level, argv[++i], problems);
        } else if (arg == "--ads" && i + 1 < argc) {
            const std::filesystem::path file = argv[++i];
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) {
                std::cerr << "chainfall-sim: --ads " << file.string() << ": cannot open the file\n";
                return 2;
            }
            // A log of its own for this one read: any entry in it, whatever it says, ends the
            // program with 2.
            engine::Log log;
            // Replaces all of `ads`, so an --ad adjusts the file's settings only when it follows
            // --ads on the command line.
            ads = AdSettings::read(file, log);
            for (const auto& entry : log.entries()) std::cerr << entry.text << '\n';
            if (!log.entries().empty()) return 2;
        } else if (arg == "--ad" && i + 1 < argc) {
            const std::string setting = argv[++i];
            // Only the first "=" splits, so "a=b=c" sets "a" to "b=c".
            const size_t eq = setting.find('=');
            if (eq == std::string::npos) {
                std::cerr << "chainfall-sim: --ad takes NAME=VALUE\n";
                return 2;
            }
            const std::string text = setting.substr(eq + 1);
            // The value is tried as JSON first: 3 becomes a number and true a boolean. Text that
            // is not JSON, such as a bare word, is kept as a string, so it needs no quotes.
            nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
            if (value.is_discarded()) value = text;
            for (const auto& refused : ads.apply({{setting.substr(0, eq), value}})) {
                std::cerr << "chainfall-sim: --ad " << refused << '\n';
                return 2;
            }
        } else if (arg == "--unseen") {
            presentation = false;
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    // Order matters from here on: the first is the level, the second the script.
    if (files.size() != 2) return usage();
    for (const auto& p : problems) std::cerr << p << '\n';
    if (!problems.empty()) return 2;

    tools::SimScript script;
    if (files[1] == "-") {
        script = tools::parseSimScript(std::cin);
    } else {
        script = tools::loadSimScript(files[1]);
    }
    if (script.error) {
        std::cerr << files[1] << ": " << *script.error << '\n';
        return 2;
    }
    // A recording sets the store before its first scene line.
    const auto first = std::find_if(script.commands.begin(), script.commands.end(),
                                    [](const tools::SimCommand& c) { return c.kind != tools::SimCommand::Kind::Store; });
    // A script that is empty or holds nothing but store commands has no such first command and
    // does not count as starting at a scene.
    const bool startsAtScene = first != script.commands.end() && first->kind == tools::SimCommand::Kind::Scene;
    // A recorded play replays with the seed, window, clock and level files it was made with, unless
    // told otherwise.
    if (script.header) {
        // A level already placed by --level-at keeps that file; the recording fills in only the
        // others.
        for (const auto& [level, file] : script.header->levelAt)
            if (!scenes.levelAt.count(level)) content::placeLevelAt(scenes, level, file, problems);
        for (const auto& p : problems) std::cerr << p << '\n';
        if (!problems.empty()) return 2;
        if (!seedGiven) seed = script.header->seed;
        // Width and height are taken together or not at all: if either is below 16, the window
        // stays at 540x960.
        if (!sizeGiven && script.header->width >= 16 && script.header->height >= 16) {
            width = script.header->width;
            height = script.header->height;
        }
    }
    if (files[0] == "-" && !startsAtScene) {
        std::cerr << "chainfall-sim: LEVEL_FILE '-' needs a script that starts with a scene line\n";
        return 2;
    }

    // Without --data the store stays in memory, unless the environment names a data folder.
    const std::filesystem::path folder =
        data.empty() && !std::getenv("CHAINFALL_DATA") ? std::filesystem::path() : engine::dataFolder("chainfall", "CHAINFALL_DATA", data);
    // `ads` is moved away here, before the simulator is built, and must not be read afterwards.
    AdSettings::use(std::move(ads));
    tools::Simulator sim(seed, folder);
    if (storeMode) sim.setStoreMode(*storeMode);
    sim.setPresentation(presentation);
    sim.engine().setWindowSize(width, height);
    if (script.header) {
        // `seed` may be the recording's or the one from --seed, as settled above. Without a header
        // only the constructor gets it.
        sim.seedNextScene(seed);
        // A clock text that does not parse leaves the simulator's wall clock as it was.
        if (const auto clock = engine::WallClock::parseIso(script.header->clock)) sim.startWallClockAt(*clock);
    }
    // `scenes` is moved from here on, so every level has to be placed before this point.
    sim.useGameScenes(std::move(scenes));
    // With "-" nothing is loaded, and the script's own scene line opens the first scene.
    if (files[0] != "-") {
        if (auto loadProblems = sim.load(files[0]); !loadProblems.empty()) {
            for (const auto& p : loadProblems) std::cerr << p << '\n';
            return 2;
        }
    }
    // The script's result becomes the exit code.
    return sim.run(script, std::cout, std::cerr);
}
