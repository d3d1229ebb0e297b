#include "engine/Templates.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

GameObject* Templates::instantiate(std::string_view id, Scene& scene, Vec3 position, float rotationZ) {
    auto it = factories_.find(std::string(id));
    if (it == factories_.end()) {
        scene.engine().log().error("Template not found: " + std::string(id));
        return nullptr;
    }
    Scene::Batch batch(scene);
    GameObject* obj = scene.createObject(std::string(id));
    it->second(*obj);
    obj->transform().localPosition = position;
    obj->transform().localEuler.z = rotationZ;
    return obj;
}

}  // namespace engine
