#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Collects every message the game writes; tests read it back to check fixed texts.
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Entry {
        Level level;
        std::string text;
    };

    void info(std::string_view text) { write(Level::Info, text); }
    void warning(std::string_view text) { write(Level::Warning, text); }
    void error(std::string_view text) { write(Level::Error, text); }
    void write(Level level, std::string_view text);

    const std::vector<Entry>& entries() const { return entries_; }
    bool contains(std::string_view fragment) const;
    void clear() { entries_.clear(); }
    // Mirror messages to standard error (the game does; tests and the simulator keep quiet).
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::vector<Entry> entries_;
    bool echo_ = false;
};

}  // namespace engine
