#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/NameHash.h"

namespace engine {

// An RGBA picture in memory, rows from the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Named pictures, drawn on demand at the size they will be shown in pixels, so they stay crisp at
// any window size. A painter fills a bitmap of the asked size. A soft picture (a blurred backdrop)
// may ask for less detail: it is painted at that fraction of its size and stretched smoothly.
// Like the templates, it may consult shared read-only tables after its own painters.
class Sprites {
public:
    using Painter = std::function<void(Bitmap&)>;
    void add(std::string name, Painter painter, float detail = 1) {
        painters_[std::move(name)] = {std::move(painter), detail};
        ++generation_;
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Consults `shared` after everything before it; sharing the same table again changes nothing.
    void share(std::shared_ptr<const Sprites> shared);
    // The fraction of its size on screen that the named sprite is painted at (1 when unknown).
    float detail(std::string_view name) const;
    // Renders the named sprite at width × height pixels; false when there is no such sprite.
    bool paint(std::string_view name, Bitmap& out) const;
    // Bumped when a painter changes, so backends can drop their cached textures.
    uint64_t generation() const { return generation_; }

private:
    struct Entry {
        Painter painter;
        float detail = 1;
    };
    const Entry* find(std::string_view name) const;
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> painters_;
    std::vector<std::shared_ptr<const Sprites>> shared_;
    uint64_t generation_ = 0;
};

}  // namespace engine
