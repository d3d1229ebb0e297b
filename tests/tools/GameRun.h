// The whole game run by simulator scripts, as a player goes through it, with the dumps it printed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/GameScenes.h"
#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace gamerun {

inline const std::filesystem::path source = CHAINFALL_SOURCE_DIR;

struct Game {
    tools::Simulator sim;
    std::vector<nlohmann::json> dumps;
    std::string errors;

    // The game's scenes, with the level files of `levelAt` (paths from the source folder) in the
    // places of those levels.
    explicit Game(std::vector<std::pair<int, std::string>> levelAt, std::filesystem::path data = {},
                  std::filesystem::path levels = source / "levels")
        : sim(3, std::move(data)) {
        content::GameSceneSettings scenes;
        scenes.levelsFolder = std::move(levels);
        std::vector<std::string> problems;
        for (const auto& [level, file] : levelAt) EXPECT_TRUE(content::placeLevelAt(scenes, level, source / file, problems));
        sim.useGameScenes(std::move(scenes));
    }
    // Runs script lines; the exit code.
    int play(const std::string& script) {
        std::istringstream in(script);
        const auto parsed = tools::parseSimScript(in);
        EXPECT_FALSE(parsed.error) << *parsed.error;
        std::ostringstream out, err;
        const int code = sim.run(parsed, out, err);
        errors = err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
        return code;
    }
    const nlohmann::json& last() const { return dumps.back(); }
};

// The entry of the visible interface named `name`, or null.
inline nlohmann::json ui(const nlohmann::json& dump, const std::string& name) {
    for (const auto& entry : dump["ui"])
        if (entry["name"] == name) return entry;
    return nullptr;
}

// The main menu past its privacy gate.
inline const std::string intoTheMenu = "scene Start\nwait 4\nbutton Privacy Toggle\nbutton Accept Button\n";

}  // namespace gamerun
