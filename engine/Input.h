#pragma once
#include <functional>
#include <set>
#include <span>
#include <vector>

#include "engine/GameObject.h"
#include "engine/HitIndex.h"
#include "engine/Math.h"

namespace engine {

class Engine;

enum class Key { Escape, Space, Enter, Left, Right, Up, Down, F9 };

// The primary pointer (touch or mouse) and keys. Backends report raw events; once per frame the
// engine routes them: a press goes to the topmost UI rectangle or, failing that, the nearest
// collider under the pointer (onPointerDown); moving onto another collider sends onPointerEnter;
// releasing over the object that was pressed sends onPointerClick.
class Input {
public:
    // From backends, in screen pixels (y down).
    void pointerDown(Vec2 screen);
    void pointerMove(Vec2 screen);
    void pointerUp(Vec2 screen);
    void keyDown(Key key);

    // Polling, as of the current frame.
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    Vec2 pointerPosition() const { return position_; }
    bool keyPressed(Key key) const { return keysThisFrame_.count(key) != 0; }

    // The object under a screen point: UI first, then colliders.
    static GameObject* hit(Engine& engine, Vec2 screen);
    // The same for many points at once, in one pass over the objects.
    static std::vector<GameObject*> hitEach(Engine& engine, std::span<const Vec2> screens);
    // Told by the scenes what changes what the pointer can reach: an object reparented, shown,
    // hidden, given a box or rectangle or its box switched (after the change), an object about to
    // be destroyed, or anything else (a scene's objects released or adopted): listed again at the
    // next hit.
    void objectChanged(GameObject& o) { hits_.objectChanged(o); }
    void objectLeaving(GameObject& o) { hits_.objectLeaving(o); }
    void shapeChanged() { hits_.shapeChanged(); }

    // Called by the engine once per frame: the keys pressed since the last frame, and any pointer
    // event not delivered yet.
    void route(Engine& engine);
    // Delivers the pointer events queued so far at once, between frames, as a backend does the
    // moment it hears of them.
    void deliverPointerEvents(Engine& engine);

    // Told of every pointer event as it is delivered, with the object it reached: what records a
    // play.
    enum class PointerKind { Down, Move, Up };
    std::function<void(PointerKind, Vec2 screen, GameObject* target)> onPointerEvent;
    // Told of every key as it is queued.
    std::function<void(Key)> onKey;

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vec2 at;
    };
    std::vector<Event> events_;
    std::set<Key> keysPending_, keysThisFrame_;
    Vec2 position_{}, pressedAt_{};
    bool held_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false;
    bool pressedSinceFrame_ = false, releasedSinceFrame_ = false;
    ObjectHandle pressed_, over_;
    HitIndex hits_;
};

}  // namespace engine
