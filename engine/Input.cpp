#include "engine/Input.h"

#include <algorithm>
#include <utility>
#include <cmath>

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
    GameObject* out = nullptr;
    engine.input().hits_.hitEach(engine, {&screen, 1}, {&out, 1});
    return out;
}

std::vector<GameObject*> Input::hitEach(Engine& engine, std::span<const Vec2> screens) {
    std::vector<GameObject*> out(screens.size());
    engine.input().hits_.hitEach(engine, screens, out);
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
