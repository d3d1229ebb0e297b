#pragma once
#include <span>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class BoxCollider;
class Engine;
class Scene;

// What the pointer can reach, kept from one hit test to the next: in draw order, the objects with a
// user-interface rectangle, and the box colliders with the world placement of each and of the
// objects above it. The objects are listed again only after the scenes' shape changed (an object
// reparented, shown, hidden or destroyed, a box or rectangle added, a box switched on or off); a
// placement is worked out again only where a transform's values differ from those it was worked
// out from, which every hit compares. A hit finds what a walk over every object would.
class HitIndex {
public:
    void shapeChanged() { listed_ = false; }
    // For each screen point, the topmost rectangle under it or else the nearest box: `out` holds
    // one object (or none) per point.
    void hitEach(Engine& engine, std::span<const Vec2> screens, std::span<GameObject*> out);

private:
    struct Node {
        const Transform* transform;
        int parent;    // index among the nodes; -1 for a root
        int box = -1;  // index among the boxes; -1 for an object listed only as a box's parent
        // What the placement was worked out from, compared bit for bit.
        Vec3 position{}, scale{};
        float turn = 0;
        bool moved = false;  // placement worked out again in this hit
        WorldPlacement place{};
    };
    struct Box {
        const BoxCollider* collider;
        int node;
        Vec2 size{}, offset{};  // what the reach was worked out from
    };
    // Where a box stands and how far from there, along x or y, it may hold a point however its test
    // rounds (infinite where that cannot be told: a box flattened to no scale holds a whole line).
    // Kept apart from the rest so that the pass over every box for a point reads little.
    struct Reach {
        Vec2 at, reach;
    };
    struct Found {
        Vec2 screen;
        Vec3 world;
        GameObject* ui = nullptr;
        int uiSorting = 0;
        const Box* box = nullptr;
        float boxZ = 0;
    };

    void list(Engine& engine);
    // Lists the object and what lies under it; false if none of it holds a box.
    bool listTree(GameObject& o, int parent);
    void keep(Node& node);
    void keepBox(const Node& node);
    // Works out again the placements whose transform, or a parent's, changed, and the reaches of
    // the boxes whose size or offset did.
    void placeMoved();
    void tryBoxes(Found& p) const;

    std::vector<Node> nodes_;
    std::vector<Box> boxes_;
    std::vector<Reach> reaches_;  // one per box
    std::vector<GameObject*> rects_;
    std::vector<Found> found_;  // one per point of the current hit
    const Scene* scenes_[2] = {nullptr, nullptr};
    bool listed_ = false;
};

}  // namespace engine
