#include "engine/HitIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace engine {

namespace {

template <class V>
bool sameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Outside the viewport of a scroll view it lies in: scrolled out of sight, it takes no taps.
bool scrolledAway(const GameObject& o, Vec2 screen) {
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
    const float ownX = std::abs(offset.x) + size.x * 0.5f, ownY = std::abs(offset.y) + size.y * 0.5f;
    const float scaleX = std::abs(place.scale.x), scaleY = std::abs(place.scale.y);
    const float x = ownX * scaleX * 1.001f, y = ownY * scaleY * 1.001f;
    const auto measurable = [](float v) { return v >= 1e-20f && v <= 1e20f; };
    if (!measurable(ownX) || !measurable(ownY) || !measurable(scaleX) || !measurable(scaleY) || !measurable(x) ||
        !measurable(y))
        return {inf, inf};
    if (place.rotationZ == 0) return {x, y};
    return {x + y, x + y};
}

}  // namespace

void HitIndex::keepBox(const Node& node) {
    Box& box = boxes_[static_cast<size_t>(node.box)];
    box.size = box.collider->size();
    box.offset = box.collider->offset();
    reaches_[static_cast<size_t>(node.box)] = {node.place.position.xy(), reachOf(box.size, box.offset, node.place)};
}

void HitIndex::keep(Node& node) {
    const Transform& t = *node.transform;
    node.position = t.localPosition();
    node.turn = t.localEuler().z;
    node.scale = t.localScale();
    node.place = node.parent >= 0 ? nodes_[static_cast<size_t>(node.parent)].place.of(t) : t.placement();
    node.moved = true;
    if (node.box >= 0) keepBox(node);
}

bool HitIndex::listTree(GameObject& o, int parent, int parentRect) {
    const int rect = o.rectTransform() ? static_cast<int>(rects_.size()) : -1;
    if (rect >= 0) rects_.push_back({&o, parentRect});
    const BoxCollider* box = o.boxCollider();
    if (box && !box->isActiveAndEnabled()) box = nullptr;
    const auto& children = o.transform().children();
    if (!box && children.empty()) return false;
    const int index = static_cast<int>(nodes_.size());
    const size_t boxCount = boxes_.size();
    const int depth = parent >= 0 ? nodes_[static_cast<size_t>(parent)].depth + 1 : 0;
    nodes_.push_back({.transform = &o.transform(), .object = &o, .parent = parent, .depth = depth});
    if (box) {
        nodes_.back().box = static_cast<int>(boxCount);
        boxes_.push_back({.collider = box, .node = index});
        reaches_.emplace_back();
    }
    keep(nodes_.back());
    for (const Transform* c : children)
        if (c->gameObject().activeInHierarchy()) listTree(c->gameObject(), index, rect);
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
    nodes_.clear();
    boxes_.clear();
    reaches_.clear();
    rects_.clear();
    scenes_[0] = &engine.persistentScene();
    scenes_[1] = &engine.activeScene();
    ++listing_;
    for (const Scene* s : scenes_)
        for (auto& o : s->objects())
            if (!o->transform().parent() && o->activeInHierarchy()) listTree(*o, -1, -1);
    layouts_.resize(rects_.size());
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
    for (size_t i = first; i < nodes_.size() && (i == first || nodes_[i].depth > depth); ++i) {
        Node& node = nodes_[i];
        if (!node.transform) continue;
        node.transform = nullptr;
        if (node.box >= 0) boxes_[static_cast<size_t>(node.box)].collider = nullptr;
        ++struck_;
    }
}

size_t HitIndex::placeAmongChildren(int parentNode, const Transform& child) const {
    const auto& siblings = child.parent()->children();
    auto it = std::find(siblings.rbegin(), siblings.rend(), &child);
    // The nodes under the parent follow its children's order: the child comes after the last listed
    // sibling before it and what lies under that one.
    for (++it; it != siblings.rend(); ++it) {
        const int before = nodeOf((*it)->gameObject());
        if (before < 0) continue;
        const int depth = nodes_[static_cast<size_t>(before)].depth;
        size_t end = static_cast<size_t>(before) + 1;
        while (end < nodes_.size() && nodes_[end].depth > depth) ++end;
        return end;
    }
    return static_cast<size_t>(parentNode) + 1;
}

bool HitIndex::append(GameObject& o) {
    // Struck nodes at the end make way; the grid, made again after an append, forgets their boxes.
    while (!nodes_.empty() && !nodes_.back().transform) {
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
        if (parentNode < 0) return false;
        at = placeAmongChildren(parentNode, o.transform());
    } else if (&o.scene() != scenes_[1] || o.scene().objects().back().get() != &o) {
        return false;  // a root comes last only as the active scene's newest object
    }
    // The nodes and boxes after it move one place on.
    size_t box = boxes_.size();
    for (size_t i = at; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        if (node.parent >= static_cast<int>(at)) ++node.parent;
        if (node.box >= 0) {
            box = std::min(box, static_cast<size_t>(node.box));
            ++node.box;
        }
        if (node.transform) ++node.object->hitNode_;
    }
    for (size_t b = box; b < boxes_.size(); ++b) ++boxes_[b].node;
    const int depth = parentNode >= 0 ? nodes_[static_cast<size_t>(parentNode)].depth + 1 : 0;
    nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(at),
                  {.transform = &o.transform(), .object = &o, .parent = parentNode, .depth = depth,
                   .box = static_cast<int>(box)});
    boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(box), {.collider = o.boxCollider(), .node = static_cast<int>(at)});
    reaches_.insert(reaches_.begin() + static_cast<std::ptrdiff_t>(box), Reach{});
    keep(nodes_[at]);
    o.hitListing_ = listing_;
    o.hitNode_ = static_cast<int>(at);
    gridMade_ = false;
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
    if (o.rectTransform() || !o.transform().children().empty()) {
        listed_ = false;
        return;
    }
    strike(o);
    const BoxCollider* box = o.boxCollider();
    if (box && box->isActiveAndEnabled() && !append(o)) listed_ = false;
}

void HitIndex::objectLeaving(GameObject& o) {
    if (!listed_) return;
    if (holdsRect(o)) {
        listed_ = false;
        return;
    }
    strike(o);
}

bool HitIndex::placeMoved() {
    bool boxMoved = false;
    for (Node& node : nodes_) {
        if (!node.transform) continue;
        const Transform& t = *node.transform;
        const bool moved = (node.parent >= 0 && nodes_[static_cast<size_t>(node.parent)].moved) ||
                           !sameBits(node.position, t.localPosition()) || !sameBits(node.turn, t.localEuler().z) ||
                           !sameBits(node.scale, t.localScale());
        if (moved) {
            keep(node);
            boxMoved |= node.box >= 0;
            continue;
        }
        node.moved = false;
        if (node.box < 0) continue;
        const Box& box = boxes_[static_cast<size_t>(node.box)];
        if (!sameBits(box.size, box.collider->size()) || !sameBits(box.offset, box.collider->offset())) {
            keepBox(node);
            boxMoved = true;
        }
    }
    return boxMoved;
}

// The grid covers the area of the boxes' reaches with about one cell for every two boxes. A box
// goes into every cell its reach, widened a little for rounding, touches, so a point within a box's
// reach finds it in the point's cell. Each cell marks its boxes in a row of bits, one for each box
// on the grid in draw order: marking them costs little, and so a grid made again after every move
// costs little.
void HitIndex::makeGrid() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    gridMade_ = true;
    everywhere_.clear();
    spans_.clear();
    Vec2 low{inf, inf}, high{-inf, -inf};
    for (size_t i = 0; i < reaches_.size(); ++i) {
        if (!boxes_[i].collider) continue;
        const Reach& r = reaches_[i];
        const Vec2 widen{r.reach.x * 1.01f + std::abs(r.at.x) * 1e-6f, r.reach.y * 1.01f + std::abs(r.at.y) * 1e-6f};
        const Span s{static_cast<int>(i), {r.at.x - widen.x, r.at.y - widen.y}, {r.at.x + widen.x, r.at.y + widen.y}};
        if (!(std::isfinite(s.low.x) && std::isfinite(s.low.y) && std::isfinite(s.high.x) && std::isfinite(s.high.y))) {
            everywhere_.push_back(s.box);
            continue;
        }
        spans_.push_back(s);
        low = {std::min(low.x, s.low.x), std::min(low.y, s.low.y)};
        high = {std::max(high.x, s.high.x), std::max(high.y, s.high.y)};
    }
    if (!std::isfinite(high.x - low.x) || !std::isfinite(high.y - low.y)) {  // too wide to divide
        for (const Span& s : spans_) everywhere_.push_back(s.box);
        std::sort(everywhere_.begin(), everywhere_.end());
        spans_.clear();
    }
    words_ = (spans_.size() + 63) / 64;
    // The marks of every cell together stay within about two megabytes.
    const size_t cellCap = std::max<size_t>(1, (size_t{1} << 18) / std::max<size_t>(words_, 1));
    const float wanted = std::min(std::sqrt(static_cast<float>(spans_.size()) / 2), std::sqrt(static_cast<float>(cellCap)));
    side_ = spans_.empty() ? 0 : std::clamp(static_cast<int>(wanted), 1, 64);
    gridOrigin_ = low;
    const float cells = static_cast<float>(std::max(side_, 1));
    cellsPerUnit_ = {1 / std::max((high.x - low.x) / cells, 1e-30f), 1 / std::max((high.y - low.y) / cells, 1e-30f)};
    const int side = side_;
    const size_t words = words_;
    cellMarks_.assign(static_cast<size_t>(side * side) * words, 0);
    uint64_t* const marks = cellMarks_.data();
    for (size_t k = 0; k < spans_.size(); ++k) {
        const Span& s = spans_[k];
        const int x0 = cellAt(s.low.x, 0), x1 = cellAt(s.high.x, 0), y0 = cellAt(s.low.y, 1), y1 = cellAt(s.high.y, 1);
        const uint64_t bit = uint64_t{1} << (k & 63);
        uint64_t* const word = marks + k / 64;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) word[static_cast<size_t>(y * side + x) * words] |= bit;
    }
}

void HitIndex::tryBox(int index, Found& p) const {
    const Reach& r = reaches_[static_cast<size_t>(index)];
    if (std::abs(p.world.x - r.at.x) > r.reach.x || std::abs(p.world.y - r.at.y) > r.reach.y) return;
    const Box& box = boxes_[static_cast<size_t>(index)];
    if (!box.collider) return;
    const WorldPlacement& place = nodes_[static_cast<size_t>(box.node)].place;
    if (!box.collider->contains(p.world, place)) return;
    const float z = place.position.z + box.collider->depth * place.scale.z;
    if (!p.box || z <= p.boxZ) {  // nearest the camera; among equals the latest in draw order
        p.box = &box;
        p.boxZ = z;
    }
}

// The boxes of the point's cell and those that may reach anywhere, together in draw order. A point
// off the grid looks in the nearest cell along each axis: the boxes there are tried and refused.
void HitIndex::tryBoxes(Found& p) const {
    const uint64_t* marks = nullptr;
    if (side_ > 0 && !std::isnan(p.world.x) && !std::isnan(p.world.y))
        marks = cellMarks_.data() + static_cast<size_t>(cellAt(p.world.y, 1) * side_ + cellAt(p.world.x, 0)) * words_;
    auto wide = everywhere_.begin();
    for (size_t w = 0; marks && w < words_; ++w)
        for (uint64_t word = marks[w]; word; word &= word - 1) {
            const int box = spans_[w * 64 + static_cast<size_t>(__builtin_ctzll(word))].box;
            while (wide != everywhere_.end() && *wide < box) tryBox(*wide++, p);
            tryBox(box, p);
        }
    while (wide != everywhere_.end()) tryBox(*wide++, p);
}

const RectLayout& HitIndex::layoutAt(int rect) {
    const auto i = static_cast<size_t>(rect);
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
    if (struck_ > 64 && struck_ > 3 * (nodes_.size() - struck_)) listed_ = false;  // made again without them
    if (!listed_ || scenes_[0] != &engine.persistentScene() || scenes_[1] != &engine.activeScene()) {
        list(engine);
        gridMade_ = false;
        writesSeen_ = placementWrites;
    } else if (camera && writesSeen_ != placementWrites) {  // with no camera the placements may wait
        writesSeen_ = placementWrites;
        if (placeMoved()) gridMade_ = false;
    }
    if (camera && !gridMade_) makeGrid();

    found_.clear();
    for (Vec2 screen : screens) found_.push_back({screen, camera ? camera->screenToWorld(screen) : Vec3{}});
    // The topmost rectangle: the latest in draw order among those on the highest sorted canvas.
    ++hitCount_;
    for (size_t i = 0; i < rects_.size(); ++i) {
        GameObject* o = rects_[i].object;
        const RectTransform* rt = o->rectTransform();
        if (!rt->raycastTarget || !rt->isActiveAndEnabled()) continue;
        const Rect rect = rt->onScreen(layoutAt(static_cast<int>(i)));
        for (Found& p : found_) {
            if (!rect.contains(p.screen) || scrolledAway(*o, p.screen)) continue;
            const Canvas* canvas = rt->canvas();
            const int sorting = canvas ? canvas->sortingOrder : 0;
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
        out[i] = p.ui ? p.ui : p.box ? &p.box->collider->gameObject() : nullptr;
    }
}

}  // namespace engine
