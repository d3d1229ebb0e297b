/*
 * Keeps the object tree, its world placements and the active state that follows from it. World
 * values are worked out on demand by walking up the parents, while the active state is cached in
 * each object and pushed down to the children when it changes. A change of parent or of activity
 * first refreshes that cache for the whole subtree and only then notifies components, so their
 * callbacks see the tree already settled. Input is told of such changes too.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace engine {

namespace {
// One counter for all scenes and engines, so ids are not reused within a run and 0 is no object's
// id.
uint64_t nextObjectId = 1;
}

// The new parent must not be this transform or one below it: the walks up and down the tree would
// never end.
void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Taken while the old parent still counts; after the move the same local values would give
    // another place.
    const WorldPlacement world = keepWorld ? placement() : WorldPlacement{};
    leaveParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.refreshActiveInHierarchy();
    owner_.scene().engine().input().objectChanged(owner_);
    if (keepWorld) setWorldPlacement(world);
    const bool active = owner_.activeInHierarchy();
    // Runs even when the active state is unchanged; enableNotified_ keeps components from hearing
    // onEnable or onDisable twice.
    owner_.notifyActivation(active);
}

void Transform::leaveParent() {
    if (!parent_) return;
    // From the back: the children that come and go (pieces, effects) are the latest added.
    auto& siblings = parent_->children_;
    // A reverse iterator's base is one past its element, hence the step: with A, B, C and B found,
    // next(it).base() points at B. The other children keep their order.
    if (auto it = std::find(siblings.rbegin(), siblings.rend(), this); it != siblings.rend())
        siblings.erase(std::next(it).base());
}

void Transform::detachDestroyed() {
    leaveParent();
    parent_ = nullptr;
}

Transform* Transform::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

Vec3 WorldPlacement::inverseTransformPoint(Vec3 world) const {
    const Vec3 p = position, s = scale;
    const Vec2 r = unturned(world.xy());
    // An axis scaled to zero has no inverse and gives 0 instead of a division by zero.
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? (world.z - p.z) / s.z : 0};
}

WorldPlacement Transform::placement() const {
    // Adding 0.0f turns a roll of -0 into +0, as rotationZ() does for a transform without a
    // parent.
    return parent_ ? parent_->placement().of(*this) : WorldPlacement{localPosition_, localEuler_.z + 0.0f, localScale_};
}

Vec3 Transform::transformPoint(Vec3 local) const { return placement().transformPoint(local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const { return placement().inverseTransformPoint(world); }

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setWorldPlacement(const WorldPlacement& world) {
    // The parent's placement, worked out once: its scale and roll are its lossyScale and rotationZ.
    const WorldPlacement above = parent_ ? parent_->placement() : WorldPlacement{};
    const Vec3 ps = above.scale;
    // Undoes what the parent adds: under a parent of roll 30 and scale 2, a world roll of 50 and
    // scale of 6 become a local 20 and 3.
    setLocalRotationZ(world.rotationZ - (parent_ ? above.rotationZ : 0.0f));
    setLocalScale({ps.x != 0 ? world.scale.x / ps.x : 0, ps.y != 0 ? world.scale.y / ps.y : 0,
                   ps.z != 0 ? world.scale.z / ps.z : 0});
    setLocalPosition(parent_ ? above.inverseTransformPoint(world.position) : world.position);
}

float Transform::rotationZ() const { return localEuler_.z + (parent_ ? parent_->rotationZ() : 0.0f); }

Vec3 Transform::lossyScale() const {
    return parent_ ? localScale_.scaled(parent_->lossyScale()) : localScale_;
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), id_(nextObjectId++), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::refreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    // Reads the parent's cached state, so the parent must be up to date first; the recursion goes
    // from the top down for that reason.
    activeInHierarchy_ = active_ && !destroyed_ && (!p || p->gameObject().activeInHierarchy_);
    for (auto* child : transform_.children_) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    const bool before = activeInHierarchy();
    active_ = active;
    refreshActiveInHierarchy();
    // Under an inactive parent only active_ changes: the object stays inactive in the hierarchy
    // and nobody is told until the parent comes back.
    if (activeInHierarchy() == before) return;
    scene_->engine().input().objectChanged(*this);
    notifyActivation(!before);
}

// Delivers onEnable/onDisable (and a first awake) to this object and its children after the
// hierarchy's active state changed. Deactivation stops the components' routines.
void GameObject::notifyActivation(bool nowActive) {
    if (nowActive) scene_->startsMayBePending();
    // By index: a component waking here may add others.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The component's own address holds when the list grows; a reference into the list would
        // not.
        Component* c = components_[i].get();
        if (nowActive) {
            if (!c->awoken_) {
                scene_->wake(c);
                continue;
            }
            if (c->enabled_ && !c->enableNotified_) {
                // Marked before the call, so that an activation set off from inside onEnable does
                // not deliver it again.
                c->enableNotified_ = true;
                c->onEnable();
            }
        } else if (c->awoken_) {
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->onDisable();
            }
            scene_->engine().routines().stopAll(c);
        }
    }
    // A child switched off itself was inactive before and still is, so its whole branch is passed
    // over.
    for (auto* child : transform_.children())
        if (child->gameObject().activeSelf()) child->gameObject().notifyActivation(nowActive);
}

void GameObject::attach(std::unique_ptr<Component> c, RectTransform* rect, BoxCollider* box) {
    c->owner_ = this;
    if (components_.empty()) components_.reserve(4);  // a piece's visual has three or four
    if (!rectTransform_) rectTransform_ = rect;
    if (!boxCollider_) boxCollider_ = box;
    // True only when this component has just become the object's first rectangle or box; later
    // ones leave input alone.
    if ((rect && rectTransform_ == rect) || (box && boxCollider_ == box)) scene_->engine().input().objectChanged(*this);
    // Listed before the scene hears of it, so getComponent already finds it by then.
    components_.push_back(std::move(c));
    scene_->componentAdded(components_.back().get());
}

}  // namespace engine
