#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Sprites.h"
#include "engine/backend/sdl/Renderer.h"

namespace tools {

// A rule the screen on show breaks: which rule, and what breaks it, by the objects' names.
struct ScreenFault {
    std::string rule;
    std::string what;
};

// The names of the rules, as the faults carry them.
namespace rule {
inline constexpr const char* textFits = "text fits its box";
inline constexpr const char* overlap = "no overlap";
inline constexpr const char* reachable = "pressable and on screen";
inline constexpr const char* contrast = "contrast";
inline constexpr const char* placeholder = "no placeholder";
inline constexpr const char* words = "texts are words";
}  // namespace rule

// The window's picture of the screen on show, the same picture without its texts, and what the
// frame drew of the canvases: everything the checks read.
struct ScreenPicture {
    engine::Bitmap picture, withoutTexts;
    std::vector<engine::DrawnWidget> drawn;
    engine::Engine::ScreenLayout layout;
};
ScreenPicture photograph(engine::Engine& engine);

// Reads the screen on show as a player would: every text fits its box and the panel it is on, no
// two texts or buttons lie over each other unless one is on the other, everything that can be
// pressed is on screen, inside its panel and reached by a tap, texts stand out from what is behind
// them and never show through a panel over them, and nothing looks unfinished: no flat square or
// stand-in colour where a picture belongs, no button or panel with nothing on it, no one picture for
// different things, no product code for words. What lies under a later picture (a dialog's shade, a
// lock over a card) is not read.
std::vector<ScreenFault> checkScreen(engine::Engine& engine, const ScreenPicture& shot);

// The contrast of two colours (0xAARRGGBB, opaque) by their relative luminance, 1 to 21.
double contrastRatio(uint32_t a, uint32_t b);

}  // namespace tools
