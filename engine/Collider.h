#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct WorldPlacement;

// A box in the object's plane, centred on the object plus `offset`, turning and scaling with it.
// The pointer events of the object's components come through it.
class BoxCollider : public Component {
public:
    Vec2 size() const { return size_; }
    Vec2 offset() const { return offset_; }
    void setSize(Vec2 size);
    void setOffset(Vec2 offset);
    // How far behind the object, along z in its own units, the box lies: the pointer goes to the
    // nearest box.
    float depth = 0;
    bool contains(Vec3 worldPoint) const;
    // The same, with the object's placement already known.
    bool contains(Vec3 worldPoint, const WorldPlacement& place) const;

private:
    Vec2 size_{1, 1};
    Vec2 offset_{};
};

}  // namespace engine
