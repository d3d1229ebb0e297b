#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Scene;

// Named factories that build an object with its components: a piece skin, an effect, a menu panel.
class Templates {
public:
    using Factory = std::function<void(GameObject&)>;
    void add(std::string id, Factory build) { factories_[std::move(id)] = std::move(build); }
    bool has(std::string_view id) const { return factories_.count(std::string(id)) != 0; }
    // Builds a copy in `scene` at the world position and z rotation; its components wake once all
    // are in place. Null (and a log line) when there is no such template.
    GameObject* instantiate(std::string_view id, Scene& scene, Vec3 position = {}, float rotationZ = 0);

private:
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace engine
