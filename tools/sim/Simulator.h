#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tools/sim/SimScript.h"

class VynBoard;
class VynGameManager;

namespace tools {

// Plays a level headless from a script of timed inputs, through the same scene, input routing and
// routines as the game, and reports the state as JSON lines.
class Simulator {
public:
    explicit Simulator(uint64_t seed);

    // Loads the level and starts play; the loader's problems when it fails.
    std::vector<std::string> load(const std::filesystem::path& levelFile);
    // Runs every command; a command that cannot be carried out stops the run with a message naming
    // its line. Returns the process exit code (0, or 2 for a bad line).
    int run(const SimScript& script, std::ostream& out, std::ostream& err);

    // The state now, and what was logged, heard and shown since the previous dump.
    nlohmann::json dump();
    engine::Engine& engine() { return engine_; }
    VynGameManager* gameManager() const;

private:
    std::optional<std::string> execute(const SimCommand& cmd, std::ostream& out);
    // The cell at [x, y], or a message saying why there is none.
    std::optional<std::string> cellAt(int x, int y, VynBoard*& cell) const;
    engine::Vec3 pressPoint(const VynBoard& cell) const;

    engine::Engine engine_;
    engine::HeadlessBackend backend_;
    double startTime_ = 0;
    size_t logSeen_ = 0, soundsSeen_ = 0;
};

}  // namespace tools
