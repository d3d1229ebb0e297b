#include "engine/Input.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace engine {

void Input::pointerDown(Vec2 screen) { events_.push_back({Kind::Down, screen}); }
void Input::pointerMove(Vec2 screen) { events_.push_back({Kind::Move, screen}); }
void Input::pointerUp(Vec2 screen) { events_.push_back({Kind::Up, screen}); }
void Input::keyDown(Key key) {
    keysPending_.insert(key);
    if (onKey) onKey(key);
}

namespace {

// Outside the viewport of a scroll view it lies in: scrolled out of sight, it takes no taps.
bool scrolledAway(const GameObject& o, Vec2 screen) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        const auto* view = t->gameObject().getComponent<ScrollView>();
        const auto* frame = t->gameObject().rectTransform();
        if (view && view->enabled() && frame && !frame->screenRect().contains(screen)) return true;
    }
    return false;
}

// One walk over the active objects in draw order (each scene's roots in order, children depth
// first) finding for each point both the topmost UI rectangle under it and the nearest collider.
// Each object's placement comes from its parent's on the way down, where a box or a child needs it.
class HitSearch {
public:
    HitSearch(Engine& engine, std::span<const Vec2> screens) : camera_(engine.mainCamera()) {
        for (Vec2 screen : screens) points_.push_back({screen, camera_ ? camera_->screenToWorld(screen) : Vec3{}});
        for (Scene* s : {&engine.persistentScene(), &engine.activeScene()})
            for (auto& o : s->objects())
                if (!o->transform().parent() && o->activeInHierarchy()) visit(*o, nullptr);
    }
    GameObject* result(size_t point) const { return points_[point].ui ? points_[point].ui : points_[point].world; }

private:
    // `parent`: the placement of the object's parent, none for a root.
    void visit(GameObject& o, const WorldPlacement* parent) {
        if (auto* rt = o.rectTransform(); rt && rt->raycastTarget && rt->isActiveAndEnabled()) {
            const Rect rect = rt->screenRect();
            for (Found& p : points_) {
                if (!rect.contains(p.screen) || scrolledAway(o, p.screen)) continue;
                const Canvas* canvas = rt->canvas();
                const int sorting = canvas ? canvas->sortingOrder : 0;
                if (!p.ui || sorting >= p.uiSorting) {  // later in draw order is on top
                    p.ui = &o;
                    p.uiSorting = sorting;
                }
            }
        }
        auto* box = o.boxCollider();
        const auto& children = o.transform().children();
        if (!box && children.empty()) return;  // nothing here needs the object's placement
        const WorldPlacement place = parent ? parent->of(o.transform()) : o.transform().placement();
        if (camera_ && box && box->isActiveAndEnabled())
            for (Found& p : points_) {
                if (!box->contains(p.world3, place)) continue;
                const float z = place.position.z + box->depth * place.scale.z;
                if (!p.world || z <= p.worldZ) {  // nearest the camera; among equals the latest made
                    p.world = &o;
                    p.worldZ = z;
                }
            }
        for (auto* c : children)
            if (c->gameObject().activeInHierarchy()) visit(c->gameObject(), &place);
    }

    struct Found {
        Vec2 screen;
        Vec3 world3;
        GameObject* ui = nullptr;
        int uiSorting = 0;
        GameObject* world = nullptr;
        float worldZ = 0;
    };
    Camera* camera_;
    std::vector<Found> points_;
};

template <class F>
void deliver(GameObject* target, F&& call) {
    if (!target) return;
    std::vector<Component*> receivers;
    for (auto& c : target->components())
        if (c->isActiveAndEnabled()) receivers.push_back(c.get());
    ObjectHandle alive = target->handle();
    for (auto* c : receivers) {
        if (alive.expired() || target->isDestroyed()) return;
        call(c);
    }
}

ScrollView* scrollViewAbove(GameObject* target) {
    if (!target || target->getComponent<ScrollView>()) return nullptr;
    for (auto* t = target->transform().parent(); t; t = t->parent())
        if (auto* list = t->gameObject().getComponent<ScrollView>(); list && list->isActiveAndEnabled()) return list;
    return nullptr;
}

// A release this far from the press is a drag, not a tap, inside a scrolling list.
float dragThreshold(Engine& engine) { return 0.02f * static_cast<float>(engine.screenHeight()); }

}  // namespace

GameObject* Input::hit(Engine& engine, Vec2 screen) { return HitSearch(engine, {&screen, 1}).result(0); }

std::vector<GameObject*> Input::hitEach(Engine& engine, std::span<const Vec2> screens) {
    const HitSearch search(engine, screens);
    std::vector<GameObject*> out;
    for (size_t i = 0; i < screens.size(); ++i) out.push_back(search.result(i));
    return out;
}

void Input::route(Engine& engine) {
    keysThisFrame_ = std::move(keysPending_);
    keysPending_.clear();
    deliverPointerEvents(engine);
    pressedThisFrame_ = std::exchange(pressedSinceFrame_, false);
    releasedThisFrame_ = std::exchange(releasedSinceFrame_, false);
}

void Input::deliverPointerEvents(Engine& engine) {
    auto events = std::move(events_);
    events_.clear();
    for (const auto& e : events) {
        // A flood of inputs between two frames (a script's taps with no wait) would pile up the
        // objects they destroy, and every hit test walks them: past a few dozen they go at once, as
        // at the end of a frame, so that many inputs cost linear time.
        for (Scene* s : {&engine.persistentScene(), &engine.activeScene()})
            if (s->destroysPending() > 64) s->runEndOfFrame();
        position_ = e.at;
        GameObject* target = hit(engine, e.at);
        switch (e.kind) {
            case Kind::Down:
                if (onPointerEvent) onPointerEvent(PointerKind::Down, e.at, target);
                held_ = true;
                pressedSinceFrame_ = true;
                pressed_ = target ? target->handle() : ObjectHandle{};
                over_ = pressed_;
                pressedAt_ = e.at;
                deliver(target, [](Component* c) { c->onPointerDown(); });
                // A press on an item of a scrolling list also starts dragging the list.
                if (auto* list = scrollViewAbove(target)) list->onPointerDown();
                break;
            case Kind::Move:
                if (onPointerEvent) onPointerEvent(PointerKind::Move, e.at, target);
                if (target != over_.lock().get()) {
                    over_ = target ? target->handle() : ObjectHandle{};
                    deliver(target, [](Component* c) { c->onPointerEnter(); });
                }
                break;
            case Kind::Up: {
                if (onPointerEvent) onPointerEvent(PointerKind::Up, e.at, target);
                held_ = false;
                releasedSinceFrame_ = true;
                auto pressed = pressed_.lock();
                pressed_.reset();
                over_.reset();
                const Vec2 moved = e.at - pressedAt_;
                const bool dragged = std::hypot(moved.x, moved.y) > dragThreshold(engine);
                if (target && pressed.get() == target && !(dragged && scrollViewAbove(target)))
                    deliver(target, [](Component* c) { c->onPointerClick(); });
                break;
            }
        }
    }
}

}  // namespace engine
