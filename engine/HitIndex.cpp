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
    nodes_.push_back({.transform = &o.transform(), .parent = parent});
    if (box) {
        nodes_.back().box = static_cast<int>(boxCount);
        boxes_.push_back({.collider = box, .node = index});
        reaches_.emplace_back();
    }
    keep(nodes_.back());
    for (const Transform* c : children)
        if (c->gameObject().activeInHierarchy()) listTree(c->gameObject(), index, rect);
    const bool holdsBox = boxes_.size() > boxCount;
    if (!holdsBox) nodes_.resize(static_cast<size_t>(index));
    return holdsBox;
}

// Draw order: each scene's roots in order, children depth first.
void HitIndex::list(Engine& engine) {
    nodes_.clear();
    boxes_.clear();
    reaches_.clear();
    rects_.clear();
    scenes_[0] = &engine.persistentScene();
    scenes_[1] = &engine.activeScene();
    for (const Scene* s : scenes_)
        for (auto& o : s->objects())
            if (!o->transform().parent() && o->activeInHierarchy()) listTree(*o, -1, -1);
    layouts_.resize(rects_.size());
    laidOutIn_.assign(rects_.size(), 0);
    hitCount_ = 0;
    listed_ = true;
}

bool HitIndex::placeMoved() {
    bool boxMoved = false;
    for (Node& node : nodes_) {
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
// reach finds it in the point's cell; each cell lists its boxes in draw order.
void HitIndex::makeGrid() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    gridMade_ = true;
    everywhere_.clear();
    spans_.clear();
    Vec2 low{inf, inf}, high{-inf, -inf};
    for (size_t i = 0; i < reaches_.size(); ++i) {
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
    side_ = spans_.empty() ? 0 : std::clamp(static_cast<int>(std::sqrt(static_cast<float>(spans_.size()) / 2)), 1, 64);
    gridOrigin_ = low;
    const float cells = static_cast<float>(std::max(side_, 1));
    cellSize_ = {std::max((high.x - low.x) / cells, 1e-30f), std::max((high.y - low.y) / cells, 1e-30f)};
    for (Span& s : spans_)
        s.cells = {cellAt(s.low.x, 0), cellAt(s.high.x, 0), cellAt(s.low.y, 1), cellAt(s.high.y, 1)};
    // Counted, then placed in box order.
    cellStart_.assign(static_cast<size_t>(side_ * side_) + 1, 0);
    for (const Span& s : spans_)
        for (int y = s.cells[2]; y <= s.cells[3]; ++y)
            for (int x = s.cells[0]; x <= s.cells[1]; ++x) ++cellStart_[static_cast<size_t>(y * side_ + x) + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellBoxes_.resize(static_cast<size_t>(cellStart_.back()));
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (const Span& s : spans_)
        for (int y = s.cells[2]; y <= s.cells[3]; ++y)
            for (int x = s.cells[0]; x <= s.cells[1]; ++x)
                cellBoxes_[static_cast<size_t>(cellFill_[static_cast<size_t>(y * side_ + x)]++)] = s.box;
}

void HitIndex::tryBox(int index, Found& p) const {
    const Reach& r = reaches_[static_cast<size_t>(index)];
    if (std::abs(p.world.x - r.at.x) > r.reach.x || std::abs(p.world.y - r.at.y) > r.reach.y) return;
    const Box& box = boxes_[static_cast<size_t>(index)];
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
    const int* from = cellBoxes_.data();
    const int* to = from;
    if (side_ > 0 && !std::isnan(p.world.x) && !std::isnan(p.world.y)) {
        const auto cell = static_cast<size_t>(cellAt(p.world.y, 1) * side_ + cellAt(p.world.x, 0));
        to = from + cellStart_[cell + 1];
        from += cellStart_[cell];
    }
    auto wide = everywhere_.begin();
    while (from != to || wide != everywhere_.end()) {
        const bool takeWide = wide != everywhere_.end() && (from == to || *wide < *from);
        tryBox(takeWide ? *wide++ : *from++, p);
    }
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
