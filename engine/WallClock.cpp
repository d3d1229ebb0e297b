/*
 * Tells the local date and time, from the system clock or from a fixed start moved on by unscaled
 * game time, and converts it to a fixed text form and back. Whether fixedStart_ is set picks the
 * base on each call, and the offset is added to either one.
 */
#include "engine/WallClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/Clock.h"

namespace engine {

namespace {

using namespace std::chrono;

WallClock::LocalTime systemLocalNow() {
    const std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The variable
    // hides the type name day, hence the full std::chrono::day.
    const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                         std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

// The value of `count` digits at `at`, or -1 when one of them is not a digit.
int digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

WallClock::LocalTime WallClock::now() const {
    // Offset and game time are summed before rounding, so 0.6 and 0.7 make a whole second. Floor
    // also rounds a negative sum down: -0.5 becomes -1.
    const double moved = offsetSeconds_ + (fixedStart_ ? clock_.unscaledTime() - startedAtGameSeconds_ : 0);
    return (fixedStart_ ? *fixedStart_ : systemLocalNow()) + seconds{static_cast<long long>(std::floor(moved))};
}

void WallClock::startAt(LocalTime start) {
    fixedStart_ = start;
    startedAtGameSeconds_ = clock_.unscaledTime();
    // Earlier moves are dropped, so the clock reads exactly the given start; later moves count
    // again.
    offsetSeconds_ = 0;
}

std::string WallClock::toIso(LocalTime t) {
    // Floor picks the earlier midnight even before 1970, so the time of day never comes out
    // negative.
    const local_days midnight = floor<days>(t);
    const year_month_day date{midnight};
    const hh_mm_ss time{t - midnight};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<WallClock::LocalTime> WallClock::parseIso(std::string_view text) {
    // The length is checked first, as the fixed positions read here and by digits rely on it.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    // Month and day are only checked for bad digits here; ok() below refuses month 13 or 30
    // February.
    if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    const year_month_day date{year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace engine
