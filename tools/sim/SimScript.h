#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// One line of a simulator script.
struct SimCommand {
    enum class Kind { Wait, Press, Enter, Release, Tap, Swipe, Dump, Shot, Scene, Button, Key, Restart, Touch, Store, Clock, Focus };
    Kind kind = Kind::Dump;
    int line = 0;            // 1-based, for messages
    double seconds = 0;      // wait
    double hours = 0;        // clock: how far the wall clock moves, back when negative
    std::vector<int> cells;  // x, y pairs: press, enter, tap (one), swipe (one or more)
    std::string path;        // shot
    std::string name;        // scene (by name), button (object name), key, focus ("out" or "in")
    int buildIndex = -1;     // scene (by build index)
    // touch: "down", "move" or "up" at the pixel (x, y); store: the value of the key `name`.
    std::string touch;
    double x = 0, y = 0;
    std::optional<int> intValue;
    std::string textValue;
};

// What a recorded play's header says of the run that made it: "# seed S size WxH clock ISO".
struct RecordingHeader {
    uint64_t seed = 0;
    int width = 0, height = 0;
    std::string clock;
    // "# level-at N FILE": the files the play had in the place of campaign levels.
    std::vector<std::pair<int, std::string>> levelAt;
};

struct SimScript {
    std::vector<SimCommand> commands;
    std::optional<RecordingHeader> header;
    // Set when a line is bad: "line N: what is wrong" (or what is wrong with the whole file).
    std::optional<std::string> error;
};

// A line longer than this, or a script larger than that, is not a script (/dev/zero has no end).
inline constexpr size_t maxScriptLineBytes = 64 * 1024;
inline constexpr size_t maxScriptBytes = 64 * 1024 * 1024;

// Reads the whole script; stops at the first bad line.
SimScript parseSimScript(std::istream& in);
// Reads the script in `file`: a folder, a file that cannot be read or a bad line gives the error.
SimScript loadSimScript(const std::filesystem::path& file);

}  // namespace tools
