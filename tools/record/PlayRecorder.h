#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace tools {

// Writes a play as a simulator script while it happens: a header with the version, seed, window
// size and wall clock, the store as it was, the scene it starts at, then the pointer and key lines
// with the waits between them counted in frames. The play must run frames of a fixed length
// (1/60 s) for the script to replay frame for frame.
class PlayRecorder {
public:
    static constexpr double frameTime = 1.0 / 60.0;

    // Starts writing to `file`: reseeds the game with `seed` and loads `scene` (a build index) from
    // its start, since only a play from a scene's start replays exactly. False, with the reason, when
    // the file cannot be written.
    // `levelAt` are the level files played in the place of campaign levels, which the header names.
    bool start(engine::Engine& engine, const std::filesystem::path& file, uint64_t seed, int scene,
               const std::vector<std::pair<int, std::filesystem::path>>& levelAt, std::string& why);
    // Ends the script with the frames since the last line and a final dump; false when any of it
    // could not be written (a full disk): the recording is then not whole.
    bool stop();
    bool recording() const { return out_.is_open(); }
    const std::filesystem::path& file() const { return file_; }

    // Called once a frame has run.
    void endOfFrame() { ++frame_; }

private:
    enum class Mode { None, Cells, Button, Touch };
    struct Line {
        int64_t frame;
        std::string text;
    };
    void pointer(engine::Input::PointerKind kind, engine::Vec2 at, engine::GameObject* target);
    void key(engine::Key key);
    // A line at the current frame; held back while a tap on a button is still undecided.
    void add(std::string text);
    void write(const Line& line);
    void flushHeld();
    static std::optional<std::pair<int, int>> cellOf(engine::GameObject* target);
    static std::string pixel(engine::Vec2 at);

    engine::Engine* engine_ = nullptr;
    std::filesystem::path file_;
    std::ofstream out_;
    int64_t frame_ = 0;
    int64_t written_ = 0;  // the frame the script has reached
    Mode mode_ = Mode::None;
    std::optional<std::pair<int, int>> cell_;
    engine::ObjectHandle button_;
    std::string buttonName_;
    std::vector<Line> held_;
    uint64_t focusListener_ = 0;
};

}  // namespace tools
