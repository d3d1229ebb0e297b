#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameScenes.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "services/LocalStore.h"
#include "tools/sim/SimScript.h"

class UIManager;
class VynBoard;
class VynGameManager;

namespace engine {
class Button;
}

namespace tools {

// Plays the game headless from a script of timed inputs, through the same scenes, input routing and
// routines as the window, and reports the state as JSON lines.
class Simulator {
public:
    // `dataFolder` holds the player's store as the game keeps it; empty keeps it in memory.
    explicit Simulator(uint64_t seed, std::filesystem::path dataFolder = {});

    // What confirmed purchases do, in this run and after every restart, over the catalog's mode.
    void setStoreMode(services::LocalStoreMode mode);

    // The next scene built starts from `seed`, as a recorded play's first scene did.
    void seedNextScene(uint64_t seed);
    // The wall clock from `start` on, as a recorded play had it.
    void startWallClockAt(engine::WallClock::LocalTime start);
    // The game's scenes, for `scene` and `restart`.
    void useGameScenes(content::GameSceneSettings settings);
    // Whether the level file played alone shows what only a player sees (see content::LevelSceneOptions);
    // the same game either way. Set before `load`.
    void setPresentation(bool on) { presentation_ = on; }
    // Loads one level file as build index 1 and starts play at once; the loader's problems when it
    // fails.
    std::vector<std::string> load(const std::filesystem::path& levelFile);
    // Runs every command; a command that cannot be carried out stops the run with a message naming
    // its line. Returns the process exit code (0, or 2 for a bad line).
    int run(const SimScript& script, std::ostream& out, std::ostream& err);

    // The state now, and what was logged, heard and shown since the previous dump.
    nlohmann::json dump();
    engine::Engine& engine() { return *engine_; }
    VynGameManager* gameManager() const;

private:
    void startEngine(uint64_t seed);
    void registerScenes();
    std::optional<std::string> execute(const SimCommand& cmd, std::ostream& out);
    // Taps the shown button or toggle of the object named `name`, as a finger would.
    std::optional<std::string> pressButton(const std::string& name);
    std::optional<std::string> loadScene(const SimCommand& cmd);
    void restart();
    nlohmann::json visibleUi();
    nlohmann::json storedValues();
    static nlohmann::json barBoosters(const UIManager* ui);
    nlohmann::json adsShown();

    std::filesystem::path dataFolder_;
    std::optional<services::LocalStoreMode> storeMode_;
    std::unique_ptr<engine::SettingsStore> keptStore_;  // the memory store across a restart
    std::optional<content::GameSceneSettings> gameScenes_;
    std::optional<std::filesystem::path> levelFile_;
    bool presentation_ = true;
    engine::Engine::ScreenLayout screen_;  // kept across a restart
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    double startTime_ = 0;
    // Where the wall clock starts: a fixed date, so runs repeat; a restart goes on from where it was.
    engine::WallClock::LocalTime wallStart_ = *engine::WallClock::parseIso("2026-01-01T09:00:00");
    size_t logSeen_ = 0, soundsSeen_ = 0;
};

}  // namespace tools
