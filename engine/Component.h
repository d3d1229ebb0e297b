#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/Recycler.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

// Behaviour attached to a GameObject. The engine calls, in this order: awake (created), onEnable,
// start (before the first frame it is active in), fixedUpdate (50 per second), update (every
// frame), and the pointer events on the object's collider.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    // Pieces and their visuals come and go by the thousand in a play: components' memory is recycled.
    static void* operator new(std::size_t size) { return recycler::take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { recycler::give(p, size); }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    // A component that overrides neither is never called for them again (see Scene's pass lists).
    virtual void fixedUpdate() { skipsFixedUpdate_ = true; }
    virtual void update() { skipsUpdate_ = true; }
    virtual void onDestroy() {}
    // Pointer events on this object's collider: pressed on it, entered it, released over it
    // after being pressed on it.
    virtual void onPointerDown() {}
    virtual void onPointerEnter() {}
    virtual void onPointerClick() {}

    // Routines and delayed calls end with the component, and with its scene.
    RoutineId startRoutine(Routine routine) { return startRoutine({}, std::move(routine)); }
    RoutineId startRoutine(std::string name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    void invoke(std::string name, double delay, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable delivered and onDisable not yet
    bool skipsUpdate_ = false, skipsFixedUpdate_ = false;  // found to keep the empty defaults
};

}  // namespace engine
