/*
 * Forwards a component's requests to its owner, scene and engine, and turns changes of the enabled
 * flag into paired onEnable and onDisable calls. Routines and delayed calls go to the engine's
 * routines, reached through the owner, so the component must belong to an object first.
 */
#include "engine/Component.h"

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the callbacks, so isActiveAndEnabled() already gives the new state inside them.
    enabled_ = enabled;
    if (owner_ && owner_->boxCollider() == this) engine().input().objectChanged(*owner_);
    if (enabled && owner_) owner_->scene().startsMayBePending();
    // Before waking, or in an inactive object, no callback runs from here.
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (enabled && !enableNotified_) {
        // Marked first, so an onEnable that disables the component again still gets its onDisable.
        enableNotified_ = true;
        onEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

RoutineId Component::startRoutine(std::string name, Routine routine) {
    return engine().routines().start(this, std::move(name), std::move(routine));
}
void Component::stopRoutine(std::string_view name) { engine().routines().stop(this, name); }
// An id is passed alone, while a name goes together with `this`.
void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }
bool Component::isRoutineRunning(std::string_view name) const { return engine().routines().isRunning(this, name); }

void Component::invoke(std::string name, double delay, Callback fn) {
    engine().routines().invoke(this, std::move(name), delay, std::move(fn));
}
void Component::invoke(double delay, Callback fn) { engine().routines().invoke(this, delay, std::move(fn)); }
void Component::cancelInvoke(std::string_view name) { engine().routines().cancelInvoke(this, name); }
bool Component::isInvoking(std::string_view name) const { return engine().routines().isInvoking(this, name); }

}  // namespace engine
