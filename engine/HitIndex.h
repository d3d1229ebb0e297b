#pragma once
#include <array>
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
// visual joins the list in its place, and one that goes is struck from it. A
// placement is worked out again only where a transform's values differ from those it was worked
// out from, which a hit compares once any transform or box has been written. The boxes are marked
// in a grid of the area they cover, made again when one moved, so that a point tries only those
// near it. A hit finds what a walk over every object would.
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
    // the boxes whose size or offset did; true if any box's did.
    bool placeMoved();
    void makeGrid();
    // The column (axis 0) or row of a world coordinate, the nearest one off the grid; never rising
    // as the coordinate falls.
    int cellAt(float v, int axis) const {
        const float cell = axis == 0 ? (v - gridOrigin_.x) * cellsPerUnit_.x : (v - gridOrigin_.y) * cellsPerUnit_.y;
        return !(cell >= 0) ? 0 : cell >= static_cast<float>(side_) ? side_ - 1 : static_cast<int>(cell);
    }
    void tryBox(int index, Found& p) const;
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

    // Each box's reach as a span of world coordinates.
    struct Span {
        int box;
        Vec2 low, high;
    };
    bool gridMade_ = false;
    Vec2 gridOrigin_{}, cellsPerUnit_{1, 1};
    int side_ = 0;  // cells along each axis
    // The boxes on the grid, in draw order, and those that may hold a point anywhere.
    std::vector<Span> spans_;
    std::vector<int> everywhere_;
    // For each cell, row after row, `words_` words of marks: the bit of each span the cell holds.
    size_t words_ = 0;
    std::vector<uint64_t> cellMarks_;
};

}  // namespace engine
