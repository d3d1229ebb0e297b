#include <algorithm>
#include <cmath>

#include "content/Art.h"
#include "engine/Sprites.h"

namespace content::art {

namespace {

// `top` over `bottom`, both 0xAARRGGBB.
uint32_t over(uint32_t top, uint32_t bottom) {
    const uint32_t a = top >> 24;
    if (a == 255) return top;
    if (a == 0) return bottom;
    const uint32_t b = bottom >> 24;
    const uint32_t outA = a + b * (255 - a) / 255;
    auto channel = [&](int shift) {
        const uint32_t t = (top >> shift) & 0xff, u = (bottom >> shift) & 0xff;
        return (t * a + u * b * (255 - a) / 255) / std::max<uint32_t>(outA, 1);
    };
    return outA << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

bool paintAppIcon(const engine::Sprites& sprites, engine::Bitmap& out) {
    if (out.width <= 0 || out.height <= 0) return false;
    if (!sprites.paint(backgroundSprite(1), out)) return false;
    // An icon is opaque: a launcher masks it to its own shape, keeping the middle 80 %.
    for (uint32_t& p : out.pixels) p |= 0xff000000u;
    // Three pieces on a slant, the first colours' own shapes, inside that middle.
    const int side = static_cast<int>(std::lround(std::min(out.width, out.height) * 0.3));
    const std::string pieces[] = {"piece.colour.0", "piece.colour.3", "piece.colour.1"};
    for (int i = 0; i < 3; ++i) {
        engine::Bitmap piece(side, side);
        if (!sprites.paint(pieces[i], piece)) return false;
        const int left = static_cast<int>(std::lround(out.width * (0.17 + 0.18 * i)));
        const int top = static_cast<int>(std::lround(out.height * (0.53 - 0.18 * i)));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int ox = left + x, oy = top + y;
                if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height) continue;
                out.at(ox, oy) = over(piece.at(x, y), out.at(ox, oy));
            }
    }
    return true;
}

}  // namespace content::art
