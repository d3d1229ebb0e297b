#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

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

    void invoke(std::string name, double delay, Callback fn);
    // A delayed call without a name: only stopAllRoutines or the component's end cancels it.
    void invoke(double delay, Callback fn);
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

// The component as a T, or null when it is not one: what dynamic_cast<T*> answers. Where a T sits in
// an object depends only on the object's exact type, so the answer for each exact type is kept (per
// thread) and found again by a look at its type: the rules ask every falling piece for its parts.
template <class T>
T* componentAs(Component* c);

namespace detail {
// What casts of each exact component type to one T give: the T's offset in it, or none.
class CastMemo {
public:
    static constexpr std::ptrdiff_t notOne = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t unknown = PTRDIFF_MAX;
    // The offset kept for `type`, or `unknown`.
    std::ptrdiff_t find(const std::type_info* type) const {
        for (std::size_t i = slotOf(type), n = 0; n < slots; i = (i + 1) % slots, ++n) {
            if (entries_[i].type == type) return entries_[i].offset;
            if (!entries_[i].type) break;
        }
        return unknown;
    }
    // A full memo keeps no more: the types past it are cast each time.
    void keep(const std::type_info* type, std::ptrdiff_t offset) {
        if (used_ == slots - 1) return;
        std::size_t i = slotOf(type);
        while (entries_[i].type) i = (i + 1) % slots;
        entries_[i] = {type, offset};
        ++used_;
    }

private:
    static constexpr std::size_t slots = 64;
    static std::size_t slotOf(const std::type_info* type) {
        return (reinterpret_cast<std::uintptr_t>(type) >> 4) % slots;
    }
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    Entry entries_[slots];
    std::size_t used_;
};
}  // namespace detail

template <class T>
T* componentAs(Component* c) {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        thread_local detail::CastMemo memo;  // zero-initialised: no guard on each use
        const std::type_info* type = &typeid(*c);
        char* base = reinterpret_cast<char*>(c);
        std::ptrdiff_t offset = memo.find(type);
        if (offset == detail::CastMemo::unknown) {
            T* t = dynamic_cast<T*>(c);
            memo.keep(type, t ? reinterpret_cast<char*>(t) - base : detail::CastMemo::notOne);
            return t;
        }
        return offset == detail::CastMemo::notOne ? nullptr : reinterpret_cast<T*>(base + offset);
    }
}

}  // namespace engine
