#include "engine/Templates.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

void Templates::share(std::shared_ptr<const Templates> shared) {
    if (!shared || shared.get() == this || std::find(shared_.begin(), shared_.end(), shared) != shared_.end()) return;
    shared_.push_back(std::move(shared));
}

const Templates::Factory* Templates::find(std::string_view id) const {
    if (const auto it = factories_.find(id); it != factories_.end()) return &it->second;
    for (const auto& table : shared_)
        if (const Factory* f = table->find(id)) return f;
    return nullptr;
}

GameObject* Templates::instantiate(std::string_view id, Scene& scene, Vec3 position, float rotationZ) const {
    const Factory* build = find(id);
    if (!build) {
        scene.engine().log().error("Template not found: " + std::string(id));
        return nullptr;
    }
    Scene::Batch batch(scene);
    GameObject* obj = scene.createObject(std::string(id));
    (*build)(*obj);
    obj->transform().setLocalPosition(position);
    obj->transform().setLocalRotationZ(rotationZ);
    return obj;
}

}  // namespace engine
