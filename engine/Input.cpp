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

void depthFirst(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (auto* c : o.transform().children()) depthFirst(c->gameObject(), out);
}

std::vector<GameObject*> drawOrder(Engine& engine) {
    std::vector<GameObject*> out;
    for (Scene* s : {&engine.persistentScene(), &engine.activeScene()})
        for (auto& o : s->objects())
            if (!o->transform().parent()) depthFirst(*o, out);
    return out;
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

GameObject* uiHit(const std::vector<GameObject*>& order, Vec2 screen) {
    GameObject* best = nullptr;
    int bestCanvas = 0;
    for (auto* o : order) {
        auto* rt = o->rectTransform();
        if (!rt || !rt->raycastTarget || !rt->isActiveAndEnabled() || !rt->screenRect().contains(screen) || scrolledAway(*o, screen))
            continue;
        const Canvas* canvas = rt->canvas();
        const int sorting = canvas ? canvas->sortingOrder : 0;
        if (!best || sorting >= bestCanvas) {  // later in draw order is on top
            best = o;
            bestCanvas = sorting;
        }
    }
    return best;
}

GameObject* worldHit(Engine& engine, const std::vector<GameObject*>& order, Vec2 screen) {
    Camera* camera = engine.mainCamera();
    if (!camera) return nullptr;
    const Vec3 point = camera->screenToWorld(screen);
    GameObject* best = nullptr;
    float bestZ = 0;
    for (auto* o : order) {
        auto* box = o->boxCollider();
        if (!box || !box->isActiveAndEnabled() || !box->contains(point)) continue;
        const float z = o->transform().position().z + box->depth * o->transform().lossyScale().z;
        if (!best || z <= bestZ) {  // nearest the camera; among equals the latest made
            best = o;
            bestZ = z;
        }
    }
    return best;
}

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

GameObject* Input::hit(Engine& engine, Vec2 screen) {
    const auto order = drawOrder(engine);
    if (auto* ui = uiHit(order, screen)) return ui;
    return worldHit(engine, order, screen);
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
