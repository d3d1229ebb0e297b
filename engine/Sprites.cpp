/*
 * Looks up painters by name and runs them on a caller's bitmap. A table's own painters win over
 * the shared tables, which are asked in the order they were added and search their own shared
 * tables in turn.
 */
#include "engine/Sprites.h"

#include <algorithm>

namespace engine {

void Sprites::share(std::shared_ptr<const Sprites> shared) {
    if (!shared || shared.get() == this || std::find(shared_.begin(), shared_.end(), shared) != shared_.end()) return;
    shared_.push_back(std::move(shared));
    // A name unknown until now may be found in the new table.
    ++generation_;
}

const Sprites::Entry* Sprites::find(std::string_view name) const {
    if (const auto it = painters_.find(name); it != painters_.end()) return &it->second;
    for (const auto& table : shared_)
        if (const Entry* e = table->find(name)) return e;
    return nullptr;
}

bool Sprites::paint(std::string_view name, Bitmap& out) const {
    const Entry* entry = find(name);
    // An empty size is refused before the buffer is touched.
    if (!entry || !entry->painter || out.width <= 0 || out.height <= 0) return false;
    // A painter writes through at(), which trusts the pixel buffer to match the size.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    entry->painter(out);
    return true;
}

float Sprites::detail(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? entry->detail : 1.0f;
}

}  // namespace engine
