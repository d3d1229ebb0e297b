#pragma once
#include <span>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {

class BoxCollider;
class Engine;
class Scene;

// What the pointer can reach, kept from one hit test to the next: in draw order, the objects with a
// user-interface rectangle, and the box colliders with the world placement of each and of the
// objects above it. The objects are listed again after the scenes' shape changed (an object
// reparented, shown, hidden or destroyed, a box or rectangle added, a box switched on or off),
// except where the change is one object with no children and no rectangle: a piece's or panel's
// visual joins the list in its place, and one that goes is struck from it (the struck ones are
// dropped once they are a quarter of the list). A placement is worked out again only where a
// transform's values differ from those it was worked out from, which a hit compares once any
// transform or box has been written. A point tries only the boxes whose reach holds it, told from
// the reaches of four boxes at a time. A hit finds what a walk over every object would.
class HitIndex {
public:
    void shapeChanged() { listed_ = false; }
    // After the object was shown, hidden, reparented, given a box or its box switched.
    void objectChanged(GameObject& o);
    // Before the object and all under it are destroyed or leave the scene.
    void objectLeaving(GameObject& o);
    // For each screen point, the topmost rectangle under it or else the nearest box: `out` holds
    // one object (or none) per point.
    void hitEach(Engine& engine, std::span<const Vec2> screens, std::span<GameObject*> out);

private:
    struct Node {
        const Transform* transform;  // null once struck from the list
        GameObject* object;
        int parent;    // index among the nodes; -1 for a root
        int depth;     // parents above it: the nodes under it follow it, deeper than it
        int box = -1;  // index among the boxes; -1 for an object listed only as a box's parent
        // What the placement was worked out from, compared bit for bit.
        Vec3 position{}, scale{};
        float turn = 0;
        bool moved = false;  // placement worked out again in this hit
        WorldPlacement place{};
    };
    struct Box {
        const BoxCollider* collider;  // null once struck from the list
        int node;
        Vec2 size{}, offset{};  // what the reach was worked out from
    };
    // Where a box stands and how far from there, along x or y, it may hold a point however its test
    // rounds (infinite where that cannot be told: a box flattened to no scale holds a whole line).
    // Kept apart from the rest so that the pass over every box for a point reads little.
    struct Reach {
        Vec2 at, reach;
    };
    // What no point reaches: a struck box's, and the lanes past the last box.
    static constexpr Reach unreachable{{0, 0}, {-1, -1}};
    // The reaches of four boxes side by side.
    struct Lanes {
        alignas(16) float atX[4];
        alignas(16) float atY[4];
        alignas(16) float reachX[4];
        alignas(16) float reachY[4];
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
    // The object's node, -1 if it is not listed.
    int nodeOf(const GameObject& o) const {
        const auto i = static_cast<size_t>(o.hitNode_);
        return o.hitListing_ == listing_ && i < nodes_.size() && nodes_[i].object == &o && nodes_[i].transform
                   ? o.hitNode_
                   : -1;
    }
    // Strikes the object and what lies under it from the list, if listed.
    void strike(const GameObject& o);
    // Lists a leaf object whose box the pointer can reach, in its place in draw order; false where
    // that cannot be told without listing again (a root that is not the newest object).
    bool append(GameObject& o);
    // Where in the nodes a listed parent's child comes.
    size_t placeAmongChildren(int parentNode, const Transform& child) const;
    // Lists the object and what lies under it; false if none of it holds a box. `parentRect` is the
    // parent's place among the rectangles, -1 where it has none.
    bool listTree(GameObject& o, int parent, int parentRect);
    // The layout of a rectangle in the current hit, worked out once a hit from its parent's.
    const RectLayout& layoutAt(int rect);
    void keep(Node& node);
    void keepBox(const Node& node);
    // Works out again the placements whose transform, or a parent's, changed, and the reaches of
    // the boxes whose size or offset did.
    void placeMoved();
    // Drops the struck nodes and boxes, keeping the rest in order.
    void compact();
    void laneOf(size_t box, const Reach& r);
    void makeLanes();
    // A box whose reach holds the point: taken if it holds the point and is nearest the camera.
    void tryBox(size_t index, Found& p) const;
    void tryBoxes(Found& p) const;

    std::vector<Node> nodes_;
    std::vector<Box> boxes_;
    std::vector<Reach> reaches_;  // one per box
    struct RectEntry {
        GameObject* object;
        int parent;  // the parent object's entry; -1 where the parent has no rectangle
    };
    std::vector<RectEntry> rects_;
    std::vector<RectLayout> layouts_;  // one per rectangle, valid where `laidOutIn_` is the current hit
    std::vector<uint64_t> laidOutIn_;
    uint64_t hitCount_ = 0;
    std::vector<Found> found_;  // one per point of the current hit
    const Scene* scenes_[2] = {nullptr, nullptr};
    bool listed_ = false;
    uint64_t listing_ = 0;  // lists made so far
    size_t struck_ = 0;     // nodes struck from the list since it was made
    uint64_t writesSeen_ = 0;  // `placementWrites` when the placements were last compared

    std::vector<Lanes> lanes_;  // box 4k + j in lane j of the kth
    bool lanesMade_ = false;
    std::vector<int> nodeMoves_;  // where each node goes as the list is compacted
};

}  // namespace engine
