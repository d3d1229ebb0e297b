#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Clock;

// The local date and time of day, for what the game counts in days (its daily rewards). It runs on
// the system's clock, or, for tests and tools, from a fixed start moved on by the game's unscaled
// time, so a run plays the same way every time. Tools move it by an offset (hours on or back).
class WallClock {
public:
    using LocalTime = std::chrono::local_seconds;

    explicit WallClock(const Clock& clock) : clock_(clock) {}

    // Local date and time now, the offset included.
    LocalTime now() const;
    // From now on `now()` is `start` plus the game's unscaled time since this call, plus the offset.
    void startAt(LocalTime start);
    // Back to the system's local time (the offset stays).
    void useSystemTime() { fixedStart_.reset(); }
    bool runsOnSystemTime() const { return !fixedStart_; }

    // Moves the clock on by `hours` (fractions allowed; negative moves it back).
    void move(double hours) { offsetSeconds_ += hours * 3600; }

    // "2026-12-24T07:46:41": one fixed form, whatever the device's region settings.
    static std::string toIso(LocalTime t);
    // The form `toIso` writes, with a real date and time of day; nothing for anything else.
    static std::optional<LocalTime> parseIso(std::string_view text);

private:
    const Clock& clock_;
    std::optional<LocalTime> fixedStart_;
    double startedAtGameSeconds_ = 0;
    double offsetSeconds_ = 0;
};

}  // namespace engine
