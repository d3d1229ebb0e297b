#include "engine/HitIndex.h"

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
    box.size = box.collider->size;
    box.offset = box.collider->offset;
    reaches_[static_cast<size_t>(node.box)] = {node.place.position.xy(), reachOf(box.size, box.offset, node.place)};
}

void HitIndex::keep(Node& node) {
    const Transform& t = *node.transform;
    node.position = t.localPosition;
    node.turn = t.localEuler.z;
    node.scale = t.localScale;
    node.place = node.parent >= 0 ? nodes_[static_cast<size_t>(node.parent)].place.of(t) : t.placement();
    node.moved = true;
    if (node.box >= 0) keepBox(node);
}

bool HitIndex::listTree(GameObject& o, int parent) {
    if (o.rectTransform()) rects_.push_back(&o);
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
        if (c->gameObject().activeInHierarchy()) listTree(c->gameObject(), index);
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
            if (!o->transform().parent() && o->activeInHierarchy()) listTree(*o, -1);
    listed_ = true;
}

void HitIndex::placeMoved() {
    for (Node& node : nodes_) {
        const Transform& t = *node.transform;
        const bool moved = (node.parent >= 0 && nodes_[static_cast<size_t>(node.parent)].moved) ||
                           !sameBits(node.position, t.localPosition) || !sameBits(node.turn, t.localEuler.z) ||
                           !sameBits(node.scale, t.localScale);
        if (moved) {
            keep(node);
            continue;
        }
        node.moved = false;
        if (node.box < 0) continue;
        const Box& box = boxes_[static_cast<size_t>(node.box)];
        if (!sameBits(box.size, box.collider->size) || !sameBits(box.offset, box.collider->offset)) keepBox(node);
    }
}

// Nearest the camera; among equals the latest in draw order.
void HitIndex::tryBoxes(Found& p) const {
    const Vec2 point = p.world.xy();
    for (size_t i = 0; i < reaches_.size(); ++i) {
        const Reach& r = reaches_[i];
        if (std::abs(point.x - r.at.x) > r.reach.x || std::abs(point.y - r.at.y) > r.reach.y) continue;
        const Box& box = boxes_[i];
        const WorldPlacement& place = nodes_[static_cast<size_t>(box.node)].place;
        if (!box.collider->contains(p.world, place)) continue;
        const float z = place.position.z + box.collider->depth * place.scale.z;
        if (!p.box || z <= p.boxZ) {
            p.box = &box;
            p.boxZ = z;
        }
    }
}

void HitIndex::hitEach(Engine& engine, std::span<const Vec2> screens, std::span<GameObject*> out) {
    Camera* camera = engine.mainCamera();
    if (!listed_ || scenes_[0] != &engine.persistentScene() || scenes_[1] != &engine.activeScene())
        list(engine);
    else if (camera)  // placements are kept by the values they came from: with no camera they may wait
        placeMoved();

    found_.clear();
    for (Vec2 screen : screens) found_.push_back({screen, camera ? camera->screenToWorld(screen) : Vec3{}});
    // The topmost rectangle: the latest in draw order among those on the highest sorted canvas.
    for (GameObject* o : rects_) {
        const RectTransform* rt = o->rectTransform();
        if (!rt->raycastTarget || !rt->isActiveAndEnabled()) continue;
        const Rect rect = rt->screenRect();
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
