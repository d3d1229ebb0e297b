#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class Scene;

// A pool of copies of templates: spawning reuses a returned copy of the same template when there
// is one, and builds a new one otherwise. Returned copies are deactivated until reused.
class Pool {
public:
    Pool(Scene& scene, std::string name);
    const std::string& name() const { return name_; }
    // Null (the templates log why) when the template is unknown.
    GameObject* spawn(std::string_view templateId, Vec3 position, float rotationZ = 0);
    // Cancels the object's tweens, deactivates and detaches it. An object this pool did not
    // spawn is destroyed instead, with a warning; returning an idle copy again is harmless.
    void despawn(GameObject& object);
    void despawn(GameObject& object, double delay);  // after `delay` game seconds
    bool isSpawned(const GameObject& object) const;
    size_t spawnedCount() const;
    size_t idleCount() const;
    // Called when an object is destroyed or leaves the scene.
    void forget(GameObject& object);

private:
    // What a copy looked like when its template built it, restored when it is reused.
    struct Copy {
        std::string templateId;
        Vec3 scale;
        Vec3 euler;
        bool idle = false;
    };

    Scene& scene_;
    std::string name_;
    std::unordered_map<uint64_t, Copy> copies_;  // by object id: every live copy this pool built
    std::unordered_map<std::string, std::vector<ObjectHandle>> idle_;  // by template id
};

// The pools of a scene, found by name and made on first use.
class Pools {
public:
    explicit Pools(Scene& scene) : scene_(scene) {}
    Pool& get(std::string_view name);
    bool has(std::string_view name) const;
    // Called when an object is destroyed or leaves the scene.
    void forget(GameObject& object);

private:
    Scene& scene_;
    std::unordered_map<std::string, std::unique_ptr<Pool>> pools_;
};

}  // namespace engine
