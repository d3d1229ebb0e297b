/*
 * Answers which object lies under a screen point from flat arrays kept between calls. Nodes stand
 * in depth-first draw order with parents before children, boxes follow the same order, and each
 * box has a reach at the same index; rectangles have a list of their own. Scene changes either
 * edit these arrays in place or clear `listed_`, and the next hit then rebuilds them. A hit first
 * brings list, placements and lanes up to date, in that order, then tests rectangles, and tries
 * boxes for the points no rectangle took.
 */
#include "engine/HitIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace engine {

namespace {

// Comparing bytes lets a value that is not a number equal itself, so it does not force new work at
// every hit. Zero and minus zero differ, which costs one needless recalculation at most.
template <class V>
bool sameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Outside the viewport of a scroll view it lies in: scrolled out of sight, it takes no taps.
bool scrolledAway(const GameObject& o, Vec2 screen) {
    // The walk starts at the parent, so a scroll view's own frame does not clip the view itself.
    // With nested views, the point has to lie inside the frame of each enabled one.
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        const auto* view = t->gameObject().getComponent<ScrollView>();
        const auto* frame = t->gameObject().rectTransform();
        if (view && view->enabled() && frame && !frame->screenRect().contains(screen)) return true;
    }
    return false;
}

// How far from the placement's position along x and y a point the box holds can lie: unturned, the
// box's own reach scaled; turned, the two together. A thousandth more leaves room for the box test's
// rounding. A box of no reach, flattened to no scale or out of float range is always measured.
Vec2 reachOf(Vec2 size, Vec2 offset, const WorldPlacement& place) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The box is centred on its offset, so the furthest edge is the offset plus half the size.
    // Size 2 by 1, offset (0.5, 0) and scale (3, 1) give 1.5 * 3 = 4.5 along x and 0.5 along y,
    // before the margin.
    const float ownX = std::abs(offset.x) + size.x * 0.5f, ownY = std::abs(offset.y) + size.y * 0.5f;
    const float scaleX = std::abs(place.scale.x), scaleY = std::abs(place.scale.y);
    const float x = ownX * scaleX * 1.001f, y = ownY * scaleY * 1.001f;
    // Written so that a value that is not a number fails too and ends in the infinite reach.
    const auto measurable = [](float v) { return v >= 1e-20f && v <= 1e20f; };
    if (!measurable(ownX) || !measurable(ownY) || !measurable(scaleX) || !measurable(scaleY) || !measurable(x) ||
        !measurable(y))
        return {inf, inf};
    if (place.rotationZ == 0) return {x, y};
    // Whatever the angle, a turned point's x or y cannot exceed the sum of its unturned distances,
    // so no sine or cosine is needed.
    return {x + y, x + y};
}

}  // namespace

void HitIndex::keepBox(const Node& node) {
    Box& box = boxes_[static_cast<size_t>(node.box)];
    box.size = box.collider->size();
    box.offset = box.collider->offset();
    const auto index = static_cast<size_t>(node.box);
    reaches_[index] = {node.place.position.xy(), reachOf(box.size, box.offset, node.place)};
    // Lanes already made are patched in place, so one moved box does not cost a rebuild of them
    // all.
    if (lanesMade_) laneOf(index, reaches_[index]);
}

void HitIndex::keep(Node& node) {
    const Transform& t = *node.transform;
    node.position = t.localPosition();
    node.turn = t.localEuler().z;
    node.scale = t.localScale();
    // Reads the parent's stored placement, which has to be current already; the passes that call
    // this go through parents before children.
    node.place = node.parent >= 0 ? nodes_[static_cast<size_t>(node.parent)].place.of(t) : t.placement();
    // Children met later in the same pass see this flag and work out their own placements again.
    node.moved = true;
    if (node.box >= 0) keepBox(node);
}

bool HitIndex::listTree(GameObject& o, int parent, int parentRect) {
    const int rect = o.rectTransform() ? static_cast<int>(rects_.size()) : -1;
    // Entered before the early return below, since a rectangle counts even where no box lies under
    // it.
    if (rect >= 0) rects_.push_back({&o, parentRect});
    const BoxCollider* box = o.boxCollider();
    if (box && !box->isActiveAndEnabled()) box = nullptr;
    const auto& children = o.transform().children();
    if (!box && children.empty()) return false;
    const int index = static_cast<int>(nodes_.size());
    const size_t boxCount = boxes_.size();
    const int depth = parent >= 0 ? nodes_[static_cast<size_t>(parent)].depth + 1 : 0;
    // Added provisionally, before it is known whether a box lies below, because the children need
    // its index and placement.
    nodes_.push_back({.transform = &o.transform(), .object = &o, .parent = parent, .depth = depth});
    if (box) {
        nodes_.back().box = static_cast<int>(boxCount);
        boxes_.push_back({.collider = box, .node = index});
        reaches_.emplace_back();
    }
    keep(nodes_.back());
    for (const Transform* c : children)
        if (c->gameObject().activeInHierarchy()) listTree(c->gameObject(), index, rect);
    // Children without boxes have removed their own nodes by now, so when no box was added this
    // node is the last one and the resize drops just it.
    const bool holdsBox = boxes_.size() > boxCount;
    if (!holdsBox) {
        nodes_.resize(static_cast<size_t>(index));
        return false;
    }
    o.hitListing_ = listing_;
    o.hitNode_ = index;
    return true;
}

// Draw order: each scene's roots in order, children depth first.
void HitIndex::list(Engine& engine) {
    // Cleared first, because `keepBox` would otherwise write into lanes sized for the previous
    // list.
    lanesMade_ = false;
    nodes_.clear();
    boxes_.clear();
    reaches_.clear();
    rects_.clear();
    scenes_[0] = &engine.persistentScene();
    scenes_[1] = &engine.activeScene();
    // A new number makes the node index stored in each object stale at once, with no need to visit
    // the objects.
    ++listing_;
    for (const Scene* s : scenes_)
        for (auto& o : s->objects())
            if (!o->transform().parent() && o->activeInHierarchy()) listTree(*o, -1, -1);
    layouts_.resize(rects_.size());
    // Zero matches no hit, as the count is raised before any layout is asked for.
    laidOutIn_.assign(rects_.size(), 0);
    hitCount_ = 0;
    struck_ = 0;
    listed_ = true;
}

void HitIndex::strike(const GameObject& o) {
    const int listed = nodeOf(o);
    if (listed < 0) return;
    const auto first = static_cast<size_t>(listed);
    const int depth = nodes_[first].depth;
    // A subtree is the run of deeper nodes after its root: with depths 0, 1, 2, 1, striking index
    // 1 takes 1 and 2 and stops at 3. Struck nodes keep their place and depth, so other indices
    // hold and later walks still work.
    for (size_t i = first; i < nodes_.size() && (i == first || nodes_[i].depth > depth); ++i) {
        Node& node = nodes_[i];
        // Skipping nodes struck before keeps `struck_` a true count.
        if (!node.transform) continue;
        node.transform = nullptr;
        if (node.box >= 0) {
            boxes_[static_cast<size_t>(node.box)].collider = nullptr;
            if (lanesMade_) laneOf(static_cast<size_t>(node.box), unreachable);
        }
        ++struck_;
    }
}

size_t HitIndex::placeAmongChildren(int parentNode, const Transform& child) const {
    const auto& siblings = child.parent()->children();
    // Searched from the back, so a child just added at the end is found at once.
    auto it = std::find(siblings.rbegin(), siblings.rend(), &child);
    // The nodes under the parent follow its children's order: the child comes after the last listed
    // sibling before it and what lies under that one.
    for (++it; it != siblings.rend(); ++it) {
        const int before = nodeOf((*it)->gameObject());
        if (before < 0) continue;
        const int depth = nodes_[static_cast<size_t>(before)].depth;
        // Steps over all that lies under that sibling: a sibling at 4 with two nodes below it
        // gives 7.
        size_t end = static_cast<size_t>(before) + 1;
        while (end < nodes_.size() && nodes_[end].depth > depth) ++end;
        return end;
    }
    return static_cast<size_t>(parentNode) + 1;
}

bool HitIndex::append(GameObject& o) {
    // Struck nodes at the end make way; the lanes, laid again after an append, forget their boxes.
    while (!nodes_.empty() && !nodes_.back().transform) {
        // Boxes follow node order, so the last node that has a box owns the last box.
        if (nodes_.back().box >= 0) {
            boxes_.pop_back();
            reaches_.pop_back();
        }
        nodes_.pop_back();
        --struck_;
    }
    const Transform* parent = o.transform().parent();
    int parentNode = -1;
    size_t at = nodes_.size();
    if (parent) {
        parentNode = nodeOf(parent->gameObject());
        // A parent that held no box has no node to hang the child on, so the caller has everything
        // listed again.
        if (parentNode < 0) return false;
        at = placeAmongChildren(parentNode, o.transform());
    } else if (&o.scene() != scenes_[1] || o.scene().objects().back().get() != &o) {
        return false;  // a root comes last only as the active scene's newest object
    }
    // Has to come before `keep` below: box indices are about to shift, and the old lanes would
    // take the new reach in another box's slot.
    lanesMade_ = false;
    // The nodes and boxes after it move one place on.
    size_t box = boxes_.size();
    // Inserting at 3 among five nodes turns 3 and 4 into 4 and 5, so links to them from parents,
    // boxes and objects all rise by one. The lowest box index met on the way is where the new box
    // goes; with none met, it goes last.
    for (size_t i = at; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        if (node.parent >= static_cast<int>(at)) ++node.parent;
        if (node.box >= 0) {
            box = std::min(box, static_cast<size_t>(node.box));
            ++node.box;
        }
        // A struck node's object may be destroyed by now, so its pointer is not followed.
        if (node.transform) ++node.object->hitNode_;
    }
    for (size_t b = box; b < boxes_.size(); ++b) ++boxes_[b].node;
    const int depth = parentNode >= 0 ? nodes_[static_cast<size_t>(parentNode)].depth + 1 : 0;
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at),
                  {.transform = &o.transform(), .object = &o, .parent = parentNode, .depth = depth,
                   .box = static_cast<int>(box)});
    boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(box), {.collider = o.boxCollider(), .node = static_cast<int>(at)});
    reaches_.insert(reaches_.begin() + static_cast<std::ptrdiff_t>(box), Reach{});
    // Box and reach have to be in their arrays already, since `keep` writes to both through the
    // node's box index.
    keep(nodes_[at]);
    o.hitListing_ = listing_;
    o.hitNode_ = static_cast<int>(at);
    return true;
}

namespace {
bool holdsRect(const GameObject& o) {
    if (o.rectTransform()) return true;
    for (const Transform* c : o.transform().children())
        if (holdsRect(c->gameObject())) return true;
    return false;
}
}  // namespace

void HitIndex::objectChanged(GameObject& o) {
    if (!listed_ || o.isDestroyed()) return;  // struck as it left
    if (!o.activeInHierarchy() && !holdsRect(o)) {  // nothing under it can be reached
        strike(o);
        return;
    }
    // Only a childless object without a rectangle can be edited in place; `rects_` has no way to
    // strike or insert an entry.
    if (o.rectTransform() || !o.transform().children().empty()) {
        listed_ = false;
        return;
    }
    // Striking the old entry first lets one path serve a reparented, shown or switched object: it
    // leaves its old place, then joins at the new one if its box is active.
    strike(o);
    const BoxCollider* box = o.boxCollider();
    if (box && box->isActiveAndEnabled() && !append(o)) listed_ = false;
}

void HitIndex::objectLeaving(GameObject& o) {
    if (!listed_) return;
    // The rectangle entries hold plain pointers to the objects, so the list must be made anew
    // before they are read again.
    if (holdsRect(o)) {
        listed_ = false;
        return;
    }
    strike(o);
}

void HitIndex::placeMoved() {
    for (Node& node : nodes_) {
        if (!node.transform) continue;
        const Transform& t = *node.transform;
        // The parent's flag was already set or cleared in this pass, because parents come first; a
        // change at the top thus reaches the whole subtree in one sweep.
        const bool moved = (node.parent >= 0 && nodes_[static_cast<size_t>(node.parent)].moved) ||
                           !sameBits(node.position, t.localPosition()) || !sameBits(node.turn, t.localEuler().z) ||
                           !sameBits(node.scale, t.localScale());
        if (moved) {
            keep(node);
            continue;
        }
        node.moved = false;
        if (node.box < 0) continue;
        // The transform is unchanged here, but the box's size or offset may have been written by
        // itself.
        const Box& box = boxes_[static_cast<size_t>(node.box)];
        if (!sameBits(box.size, box.collider->size()) || !sameBits(box.offset, box.collider->offset()))
            keepBox(node);
    }
}

void HitIndex::compact() {
    size_t kept = 0, keptBoxes = 0;
    nodeMoves_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // Copied out because the array is packed onto itself; `kept` does not pass `i`, so no
        // unread node is overwritten.
        Node node = nodes_[i];
        if (!node.transform) continue;
        nodeMoves_[i] = static_cast<int>(kept);
        // A struck node's children were struck with it.
        if (node.parent >= 0) node.parent = nodeMoves_[static_cast<size_t>(node.parent)];
        if (node.box >= 0) {
            boxes_[keptBoxes] = boxes_[static_cast<size_t>(node.box)];
            boxes_[keptBoxes].node = static_cast<int>(kept);
            reaches_[keptBoxes] = reaches_[static_cast<size_t>(node.box)];
            node.box = static_cast<int>(keptBoxes++);
        }
        node.object->hitNode_ = static_cast<int>(kept);
        nodes_[kept++] = node;
    }
    nodes_.resize(kept);
    boxes_.resize(keptBoxes);
    reaches_.resize(keptBoxes);
    struck_ = 0;
    // Box indices changed, so the lanes no longer match them.
    lanesMade_ = false;
}

void HitIndex::laneOf(size_t box, const Reach& r) {
    // Box 6 goes to lane 2 of group 1.
    Lanes& l = lanes_[box / 4];
    const size_t j = box % 4;
    l.atX[j] = r.at.x;
    l.atY[j] = r.at.y;
    l.reachX[j] = r.reach.x;
    l.reachY[j] = r.reach.y;
}

void HitIndex::makeLanes() {
    lanes_.resize((reaches_.size() + 3) / 4);
    // Runs to the end of the last group: five boxes fill two groups, and lanes 5 to 7 are made
    // unreachable. A reach of -1 does that, as any distance, being at least 0, exceeds it.
    for (size_t i = 0; i < lanes_.size() * 4; ++i)
        laneOf(i, i < reaches_.size() && boxes_[i].collider ? reaches_[i] : unreachable);
    lanesMade_ = true;
}

void HitIndex::tryBox(size_t index, Found& p) const {
    const Box& box = boxes_[index];
    if (!box.collider) return;
    const WorldPlacement& place = nodes_[static_cast<size_t>(box.node)].place;
    if (!box.collider->contains(p.world, place)) return;
    // The depth is scaled and added to the placement's z, and the smaller result wins: z 5, depth
    // -0.5 and scale 2 give 4.
    const float z = place.position.z + box.collider->depth * place.scale.z;
    if (!p.box || z <= p.boxZ) {  // nearest the camera; among equals the latest in draw order
        p.box = &box;
        p.boxZ = z;
    }
}

// Every box whose reach holds the point, in draw order. Four reaches are compared at once where the
// processor can; a point that is not a number is held by every reach, as the comparison is false.
void HitIndex::tryBoxes(Found& p) const {
#if defined(__SSE2__)
    // Gathered first, so that the pass over the lanes calls nothing.
    constexpr size_t batch = 32;
    size_t found[batch];
    const Lanes* const lanes = lanes_.data();
    const size_t groups = lanes_.size(), count = boxes_.size();
    // Minus zero has the sign bit alone set, so the and-not below strips the sign and leaves the
    // absolute difference.
    const __m128 x = _mm_set1_ps(p.world.x), y = _mm_set1_ps(p.world.y), sign = _mm_set1_ps(-0.0f);
    for (size_t k = 0; k < groups;) {
        size_t n = 0;
        // One group can add four boxes, so the pass stops while fewer than four places are free.
        for (; k < groups && n + 4 <= batch; ++k) {
            const Lanes& l = lanes[k];
            const __m128 dx = _mm_andnot_ps(sign, _mm_sub_ps(x, _mm_load_ps(l.atX)));
            const __m128 dy = _mm_andnot_ps(sign, _mm_sub_ps(y, _mm_load_ps(l.atY)));
            const __m128 out = _mm_or_ps(_mm_cmpgt_ps(dx, _mm_load_ps(l.reachX)), _mm_cmpgt_ps(dy, _mm_load_ps(l.reachY)));
            // The mask has a bit for each lane out of reach; inverted, it lists those within. A
            // mask of 1010 leaves 0101, lanes 0 and 2, which in group 3 are boxes 12 and 14. Each
            // turn clears the lowest bit, which keeps draw order.
            for (int in = ~_mm_movemask_ps(out) & 0xF; in; in &= in - 1)
                found[n++] = k * 4 + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(in)));
        }
        // Lanes past the last box can pass the comparison when the point is not a number; indices
        // ascend, so the first such one ends the loop.
        for (size_t i = 0; i < n && found[i] < count; ++i) tryBox(found[i], p);
    }
#else
    for (size_t i = 0; i < reaches_.size(); ++i) {
        const Reach& r = reaches_[i];
        // A struck box keeps its old reach in this array, and `tryBox` turns it away by its null
        // collider.
        if (!(std::abs(p.world.x - r.at.x) > r.reach.x) && !(std::abs(p.world.y - r.at.y) > r.reach.y)) tryBox(i, p);
    }
#endif
}

const RectLayout& HitIndex::layoutAt(int rect) {
    const auto i = static_cast<size_t>(rect);
    // Matching the hit's number means the layout is done, so rectangles sharing a parent lay it
    // out once. The recursion does not resize `layouts_`, so the returned references stay valid.
    if (laidOutIn_[i] != hitCount_) {
        const RectTransform& rt = *rects_[i].object->rectTransform();
        const int parent = rects_[i].parent;
        layouts_[i] = parent >= 0 ? rt.layoutIn(layoutAt(parent)) : rt.topLayout();
        laidOutIn_[i] = hitCount_;
    }
    return layouts_[i];
}

void HitIndex::hitEach(Engine& engine, std::span<const Vec2> screens, std::span<GameObject*> out) {
    Camera* camera = engine.mainCamera();
    if (!listed_ || scenes_[0] != &engine.persistentScene() || scenes_[1] != &engine.activeScene()) {
        list(engine);
        // Listing worked out every placement, so the writes up to now are accounted for.
        writesSeen_ = placementWrites;
    } else if (camera && writesSeen_ != placementWrites) {  // with no camera the placements may wait
        writesSeen_ = placementWrites;
        placeMoved();
    }
    // With 17 struck, a list of 67 nodes is packed and one of 68 is not; the floor of 16 spares
    // short lists. This comes before the lanes are made because it discards them.
    if (struck_ > 16 && struck_ * 4 > nodes_.size()) compact();
    if (camera && !lanesMade_) makeLanes();

    found_.clear();
    // Without a camera the world point is a mere filler, as no box is tried then.
    for (Vec2 screen : screens) found_.push_back({screen, camera ? camera->screenToWorld(screen) : Vec3{}});
    // The topmost rectangle: the latest in draw order among those on the highest sorted canvas.
    ++hitCount_;
    for (size_t i = 0; i < rects_.size(); ++i) {
        GameObject* o = rects_[i].object;
        const RectTransform* rt = o->rectTransform();
        // Read afresh at each hit, so turning `raycastTarget` on or off needs no new listing.
        if (!rt->raycastTarget || !rt->isActiveAndEnabled()) continue;
        const Rect rect = rt->onScreen(layoutAt(static_cast<int>(i)));
        for (Found& p : found_) {
            if (!rect.contains(p.screen) || scrolledAway(*o, p.screen)) continue;
            const Canvas* canvas = rt->canvas();
            const int sorting = canvas ? canvas->sortingOrder : 0;
            // Equal sorting replaces the earlier find: rectangles sorted 5, 0, 5 in draw order
            // leave the third.
            if (!p.ui || sorting >= p.uiSorting) {
                p.ui = o;
                p.uiSorting = sorting;
            }
        }
    }
    // Else a box, when a camera shows the world.
    for (size_t i = 0; i < found_.size(); ++i) {
        Found& p = found_[i];
        if (!p.ui && camera) tryBoxes(p);
        // `out` needs room for as many entries as there are points.
        out[i] = p.ui ? p.ui : p.box ? &p.box->collider->gameObject() : nullptr;
    }
}

}  // namespace engine
