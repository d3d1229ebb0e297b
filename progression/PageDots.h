#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
}
class ScrollingSnap;

// A row of dots under a paging view, the selected page's lit.
class PageDots : public engine::Component {
public:
    ScrollingSnap* pages = nullptr;
    std::vector<engine::Image*> dots;
    engine::Color lit{1, 0.84f, 0.32f, 1}, unlit{1, 1, 1, 0.4f};
    void update() override;
};
