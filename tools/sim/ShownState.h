#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace tools {

// What a player sees of the game now, for tools that drive the real window or page through real
// input: the `canvas` (the window's size in pixels), the `screen` the game lays out on inside it
// (left, top, width, height), the `scene` (name, buildIndex), the `buttons` a tap reaches (name,
// `box` [x, y, w, h] in window pixels) and, in a level, `gameState` (0 pending, 1 active,
// 2 finalizing, 3 over), `canMove`, `settled` (the board has stopped moving and was searched for
// moves), `score`, `moves` and the `board` (width, height, and each cell's x, y, colour or null, and
// the window pixel its piece is pressed at, `canvas`).
nlohmann::json shownState(engine::Engine& engine);

// Keeps a file holding shownState as one line of JSON, rewritten whole (a new file renamed over it)
// whenever what is shown changes, looked at no more than five times a second: what a tool driving
// the window reads to find the buttons and pieces a player would press. `memory`, when given, adds
// what the game holds in memory under "memory".
class ShownStateFile {
public:
    explicit ShownStateFile(std::filesystem::path file, std::function<nlohmann::json()> memory = {})
        : file_(std::move(file)), memory_(std::move(memory)) {}
    // After a frame. False when the file cannot be written.
    bool update(engine::Engine& engine);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::function<nlohmann::json()> memory_;
    std::string written_;
    std::chrono::steady_clock::time_point next_{};
};

}  // namespace tools
