/*
 * Redraws one line in place by starting with a carriage return, and ends it with a newline on
 * destruction if anything was drawn. The rate is an average since construction.
 */
#include "tools/bot/ProgressBar.h"

#include <unistd.h>

namespace tools::bot {

ProgressBar::ProgressBar(std::string label) : label_(std::move(label)), terminal_(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    if (drawn_) std::fputc('\n', stderr);
}

void ProgressBar::update(int done, int count) {
    if (!terminal_ || count <= 0) return;
    constexpr int width = 30;
    // Whole-number division rounds down: 7 of 20 fills 10 of the 30 places.
    const int filled = width * done / count;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    std::fprintf(stderr, "\r%s [%s%s] %d/%d %.1f/s ", label_.c_str(), std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), done, count, rate);
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace tools::bot
