#pragma once
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// One line of a simulator script.
struct SimCommand {
    enum class Kind { Wait, Press, Enter, Release, Tap, Swipe, Dump, Shot, Scene, Button, Key, Restart, Clock };
    Kind kind = Kind::Dump;
    int line = 0;            // 1-based, for messages
    double seconds = 0;      // wait
    double hours = 0;        // clock: how far the wall clock moves, back when negative
    std::vector<int> cells;  // x, y pairs: press, enter, tap (one), swipe (two or more)
    std::string path;        // shot
    std::string name;        // scene (by name), button (object name), key
    int buildIndex = -1;     // scene (by build index)
};

struct SimScript {
    std::vector<SimCommand> commands;
    // Set when a line is bad: "line N: what is wrong".
    std::optional<std::string> error;
};

// Reads the whole script; stops at the first bad line.
SimScript parseSimScript(std::istream& in);

}  // namespace tools
