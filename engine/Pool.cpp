/*
 * Keeps objects built from templates for reuse. A record in copies_ holds each copy's template,
 * original scale and angles, and whether it is idle, while idle_ lists handles of the returned
 * ones. spawn takes from that list or has the template build a new object, despawn puts the object
 * back, and forget drops the record of one that is gone, which keeps the counts right.
 */
#include "engine/Pool.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Tween.h"

namespace engine {

Pool::Pool(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject* Pool::spawn(std::string_view templateId, Vec3 position, float rotationZ) {
    if (auto idle = idle_.find(std::string(templateId)); idle != idle_.end()) {
        auto& list = idle->second;
        while (!list.empty()) {
            auto obj = list.back().lock();
            list.pop_back();
            // This handle's object no longer exists; try the next one.
            if (!obj) continue;
            Copy& copy = copies_.at(obj->id());
            copy.idle = false;
            Transform& t = obj->transform();
            t.setLocalScale(copy.scale);
            // The template's x and y angles come back, but z is the caller's.
            t.setLocalEuler({copy.euler.x, copy.euler.y, rotationZ});
            t.setPosition(position);
            // Activated last, so whatever activation sets off finds the object already placed.
            obj->setActive(true);
            return obj.get();
        }
    }
    GameObject* obj = scene_.engine().templates().instantiate(templateId, scene_, position, rotationZ);
    if (!obj) return nullptr;
    const Transform& t = obj->transform();
    copies_[obj->id()] = Copy{std::string(templateId), t.localScale(), t.localEuler()};
    return obj;
}

void Pool::despawn(GameObject& object) {
    auto it = copies_.find(object.id());
    if (it == copies_.end()) {
        scene_.engine().log().warning("Pool " + name_ + ": " + object.name() + " was not spawned by it; destroyed");
        object.scene().destroy(&object);
        return;
    }
    if (it->second.idle) return;
    // Idle before the object hears of it, so an onDisable that despawns it again does nothing.
    it->second.idle = true;
    idle_[it->second.templateId].push_back(object.handle());
    scene_.engine().tweens().cancel(object);
    object.setActive(false);  // stops its components' routines
    object.transform().setParent(nullptr);
}

void Pool::despawn(GameObject& object, double delay) {
    // Written this way round so that a NaN delay, like zero or a negative one, returns the object
    // at once.
    if (!(delay > 0)) {
        despawn(object);
        return;
    }
    // Found again through the object's scene when the time comes: the object may have outlived
    // this pool by being kept across a load, and a destroyed object is skipped.
    scene_.engine().routines().invoke(nullptr, delay, [h = object.handle(), name = name_] {
        if (auto obj = h.lock(); obj && !obj->isDestroyed()) obj->scene().pools().get(name).despawn(*obj);
    });
}

bool Pool::isSpawned(const GameObject& object) const {
    auto it = copies_.find(object.id());
    return it != copies_.end() && !it->second.idle;
}

size_t Pool::idleCount() const {
    size_t n = 0;
    for (auto& [id, list] : idle_) n += list.size();
    return n;
}

// copies_ counts idle copies too: 5 copies with 2 idle leave 3 spawned.
size_t Pool::spawnedCount() const { return copies_.size() - idleCount(); }

void Pool::forget(GameObject& object) {
    auto it = copies_.find(object.id());
    if (it == copies_.end()) return;
    if (it->second.idle)
        std::erase_if(idle_[it->second.templateId], [&](const ObjectHandle& h) {
            auto obj = h.lock();
            return !obj || obj.get() == &object;
        });
    // Erased last, because the idle list above is looked up through the record's templateId.
    copies_.erase(it);
}

Pool& Pools::get(std::string_view name) {
    auto& pool = pools_[std::string(name)];
    // A new name starts as a null entry, filled here. Pools sit behind pointers, so references
    // given out earlier survive a rehash of the map.
    if (!pool) pool = std::make_unique<Pool>(scene_, std::string(name));
    return *pool;
}

bool Pools::has(std::string_view name) const { return pools_.count(std::string(name)) != 0; }

void Pools::forget(GameObject& object) {
    for (auto& [name, pool] : pools_) pool->forget(object);
}

}  // namespace engine
