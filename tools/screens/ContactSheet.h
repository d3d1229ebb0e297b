#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/screens/ScreenCheck.h"

namespace tools {

struct Window {
    int width, height;
};
// The window shapes every screen is checked in: phones tall and taller, a 3:4 tablet, a landscape
// window and a narrow one.
std::vector<Window> checkedWindows();

// One screen in one window: its picture (a file beside the sheet; empty when none was taken) and
// what reads wrong on it.
struct SheetEntry {
    std::string screen;
    Window window;
    std::string picture;
    std::vector<ScreenFault> faults;
};

// An index page of every screen (rows) in every window (columns), with each one's faults under its
// picture. False when the page cannot be written.
bool writeContactSheet(const std::vector<SheetEntry>& entries, const std::vector<Window>& windows,
                       const std::filesystem::path& page);

}  // namespace tools
