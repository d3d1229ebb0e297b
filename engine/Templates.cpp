/*
 * Finds a factory by id and builds a game object with it, either directly in a scene or under a
 * parent. Both ways look the id up through a small cache of recent finds, which is emptied when
 * this table gains a factory or a shared table, since another factory may then be the right one.
 */
#include "engine/Templates.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

void Templates::share(std::shared_ptr<const Templates> shared) {
    if (!shared || shared.get() == this || std::find(shared_.begin(), shared_.end(), shared) != shared_.end()) return;
    shared_.push_back(std::move(shared));
    recent_ = {};
}

const Templates::Factory* Templates::find(std::string_view id) const {
    if (const auto it = factories_.find(id); it != factories_.end()) return &it->second;
    for (const auto& table : shared_)
        if (const Factory* f = table->find(id)) return f;
    return nullptr;
}

const Templates::Factory* Templates::findRecent(std::string_view id) const {
    // back() needs at least one character, so an empty id bypasses the cache.
    if (id.empty()) return find(id);
    // An id of 10 characters ending in "a" (97) gives 167 % 16, slot 7. Different ids can share a
    // slot, so the full id is compared before a hit counts.
    Found& slot = recent_[(id.size() * 7 + static_cast<unsigned char>(id.back())) % recent_.size()];
    if (slot.factory && slot.id == id) return slot.factory;
    const Factory* f = find(id);
    if (f) slot = {std::string(id), f};
    return f;
}

GameObject* Templates::instantiate(std::string_view id, Scene& scene, Vec3 position, float rotationZ) const {
    const Factory* build = findRecent(id);
    if (!build) {
        scene.engine().log().error("Template not found: " + std::string(id));
        return nullptr;
    }
    Scene::Batch batch(scene);
    GameObject* obj = scene.createObject(std::string(id));
    (*build)(*obj);
    // Set after the factory has run, so the requested placement overrides what the factory chose.
    obj->transform().setLocalPosition(position);
    obj->transform().setLocalRotationZ(rotationZ);
    return obj;
}

GameObject* Templates::instantiateUnder(std::string_view id, Transform& parent, Vec3 position) const {
    Scene& scene = parent.gameObject().scene();
    const Factory* build = findRecent(id);
    if (!build) {
        scene.engine().log().error("Template not found: " + std::string(id));
        return nullptr;
    }
    Scene::Batch batch(scene);
    GameObject* obj = scene.createObject(std::string(id), &parent);
    (*build)(*obj);
    // Built as a root, its local values would be its world ones, with no roll.
    Transform& t = obj->transform();
    // The factory's scale is kept, while its position and roll are replaced.
    t.setWorldPlacement({position, 0.0f, t.localScale()});
    return obj;
}

}  // namespace engine
