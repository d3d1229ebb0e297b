#include "engine/Sprites.h"

namespace engine {

bool Sprites::paint(std::string_view name, Bitmap& out) const {
    const auto it = painters_.find(std::string(name));
    if (it == painters_.end() || !it->second.painter || out.width <= 0 || out.height <= 0) return false;
    // A painter writes through at(), which trusts the pixel buffer to match the size.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    it->second.painter(out);
    return true;
}

float Sprites::detail(std::string_view name) const {
    const auto it = painters_.find(std::string(name));
    return it == painters_.end() ? 1.0f : it->second.detail;
}

}  // namespace engine
