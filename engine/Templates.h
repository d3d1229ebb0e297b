#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/NameHash.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// Named factories that build an object with its components: a piece skin, an effect, a menu panel.
// Beside its own, it may consult tables made once and shared read-only (the generated art, by every
// engine of a process); its own factories come first, then the shared tables in the order given.
class Templates {
public:
    using Factory = std::function<void(GameObject&)>;
    void add(std::string id, Factory build) {
        factories_[std::move(id)] = std::move(build);
        recent_ = {};
    }
    bool has(std::string_view id) const { return find(id) != nullptr; }
    // Consults `shared` after everything before it; sharing the same table again changes nothing.
    void share(std::shared_ptr<const Templates> shared);
    // Builds a copy in `scene` at the world position and z rotation; its components wake once all
    // are in place. Null (and a log line) when there is no such template.
    GameObject* instantiate(std::string_view id, Scene& scene, Vec3 position = {}, float rotationZ = 0) const;
    // The same copy made straight as the newest child of `parent`, in the parent's scene, holding what
    // a copy made at `position` and then moved under the parent keeping its world placement holds.
    GameObject* instantiateUnder(std::string_view id, Transform& parent, Vec3 position) const;

private:
    const Factory* find(std::string_view id) const;
    // The latest finds, a few by the id's length and last letter: a play makes its pieces' few
    // skins over and over. Emptied when a table is added to.
    struct Found {
        std::string id;
        const Factory* factory = nullptr;
    };
    const Factory* findRecent(std::string_view id) const;
    std::unordered_map<std::string, Factory, NameHash, std::equal_to<>> factories_;
    std::vector<std::shared_ptr<const Templates>> shared_;
    mutable std::array<Found, 16> recent_;
};

}  // namespace engine
