#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Recycler.h"

namespace engine {

class BoxCollider;
class GameObject;
class RectTransform;
class Scene;

// Position, rotation (Euler degrees; the view axis is z) and scale, relative to the parent.
class Transform;

// Counts, on this thread, every write of a transform's local values and of a box collider's size or
// offset: what the pointer's hit test kept stays true while the count stands still.
inline constinit thread_local uint64_t placementWrites = 0;

// Where a transform stands in the world: position, roll in degrees and scale. Worked out from the
// parent's once, rather than asking every parent up the chain for each of the three.
struct WorldPlacement {
    Vec3 position{};
    float rotationZ = 0;
    Vec3 scale{1, 1, 1};
    Vec3 transformPoint(Vec3 local) const {
        const Vec2 r = rotated({local.x * scale.x, local.y * scale.y}, rotationZ);
        return {position.x + r.x, position.y + r.y, position.z + local.z * scale.z};
    }
    Vec3 inverseTransformPoint(Vec3 world) const;
    // A world point's offset from the position, turned into the placement's axes, not yet unscaled.
    Vec2 unturned(Vec2 world) const { return rotated({world.x - position.x, world.y - position.y}, -rotationZ); }
    // The placement of a child of the transform placed here.
    inline WorldPlacement of(const Transform& child) const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when `keepWorld` is set.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    Transform* findChild(std::string_view name) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Vec3& localEuler() const { return localEuler_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(Vec3 v) { write(localPosition_, v); }
    void setLocalEuler(Vec3 v) { write(localEuler_, v); }
    void setLocalScale(Vec3 v) { write(localScale_, v); }
    // The roll alone, in degrees.
    void setLocalRotationZ(float degrees) { write(localEuler_, {localEuler_.x, localEuler_.y, degrees}); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    // Sets the local values that put it at `world` under its parent.
    void setWorldPlacement(const WorldPlacement& world);
    float rotationZ() const;  // world roll in degrees
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    WorldPlacement placement() const;

private:
    friend class GameObject;
    friend class Scene;
    // Leaves the parent's children, and nothing else: for an object already destroyed, whose
    // components have heard of it and whose hit-test entry is gone.
    void detachDestroyed();
    void leaveParent();
    static void write(Vec3& field, Vec3 v) {
        field = v;
        ++placementWrites;
    }
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

inline WorldPlacement WorldPlacement::of(const Transform& child) const {
    return {transformPoint(child.localPosition()), child.localEuler().z + rotationZ, child.localScale().scaled(scale)};
}

// A weak reference: tells whether the object still exists.
using ObjectHandle = std::weak_ptr<GameObject>;

// An object's components, in the order they were added; their list's memory is recycled, as piece
// visuals come and go by the thousand in a play.
using ComponentList = std::vector<std::unique_ptr<Component>, RecyclingAllocator<std::unique_ptr<Component>>>;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    uint64_t id() const { return id_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    ObjectHandle handle() { return weak_from_this(); }
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // A kind that keeps an empty default is known from its type: it never enters that pass,
        // where an object that stays inactive would keep it waiting for its first call.
        if constexpr (std::is_same_v<decltype(&T::update), void (Component::*)()>) raw->skipsUpdate_ = true;
        if constexpr (std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) raw->skipsFixedUpdate_ = true;
        // One that keeps the empty start too (a piece's picture, box and tracker) is in no pass at
        // all: it counts as started from the first, and the start pass never sees it.
        if constexpr (std::is_same_v<decltype(&T::start), void (Component::*)()>)
            if (raw->skipsUpdate_ && raw->skipsFixedUpdate_) raw->started_ = true;
        // Whether it is a rectangle or a box is known from its type too: no cast when it is added.
        RectTransform* rect = nullptr;
        BoxCollider* box = nullptr;
        if constexpr (std::is_base_of_v<RectTransform, T>) rect = raw;
        if constexpr (std::is_base_of_v<BoxCollider, T>) box = raw;
        attach(std::move(c), rect, box);
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : transform_.children_)
            if (includeInactive || child->gameObject().activeSelf())
                if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }
    // The first of these, found when added: the pointer's hit test asks every object for them.
    RectTransform* rectTransform() const { return rectTransform_; }
    BoxCollider* boxCollider() const { return boxCollider_; }

private:
    friend class HitIndex;
    friend class Scene;
    friend class Transform;
    // `rect` and `box` are the component as a rectangle and as a box, or null when it is not one.
    void attach(std::unique_ptr<Component> c, RectTransform* rect, BoxCollider* box);
    void notifyActivation(bool nowActive);
    // Recomputes the cached active state of this object and its children from their parents.
    void refreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    uint64_t id_;
    bool active_ = true;
    bool destroyed_ = false;
    bool activeInHierarchy_ = true;
    uint64_t sceneOrder_ = 0;  // place among the scene's objects, for the order of its passes
    RectTransform* rectTransform_ = nullptr;
    BoxCollider* boxCollider_ = nullptr;
    // Its node in the pointer's hit index, as listed the `hitListing_`th time.
    uint64_t hitListing_ = 0;
    int hitNode_ = -1;
    Transform transform_;
    ComponentList components_;
};

}  // namespace engine
