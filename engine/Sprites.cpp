#include "engine/Sprites.h"

namespace engine {

bool Sprites::paint(std::string_view name, Bitmap& out) const {
    const auto it = painters_.find(std::string(name));
    if (it == painters_.end() || !it->second || out.width <= 0 || out.height <= 0) return false;
    // A painter writes through at(), which trusts the pixel buffer to match the size.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    it->second(out);
    return true;
}

}  // namespace engine
