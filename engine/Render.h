#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A picture in the world, `size` world units across before the object's scale, centred on the
// object. Drawn back to front by `sortingOrder`, then by larger z first.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};
    int sortingOrder = 0;
};

// Text in the world, `fontSize` world units high.
class TextRenderer : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 0.5f;
    int sortingOrder = 10;
    bool bold = true;
};

// Hides the world pictures and texts of the object's children outside a rectangle `size` world
// units across, centred on the object, turned with it on screen: what lets pieces slide into a
// board from behind its edge.
class ClipArea : public Component {
public:
    Vec2 size{1, 1};
};

}  // namespace engine
