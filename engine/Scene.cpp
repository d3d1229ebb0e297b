#include "engine/Scene.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Pool.h"
#include "engine/Recycler.h"
#include "engine/Tween.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), pools_(std::make_unique<Pools>(*this)) {}

Scene::~Scene() { destroyAll(); }

void Scene::destroyAll() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    // Every object goes, so the list is swept once, not once a root.
    for (auto* r : roots) markDestroyed(r);
    objects_.clear();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
    // Piece visuals come and go by the thousand in a play: their memory is recycled.
    auto obj = std::allocate_shared<GameObject>(RecyclingAllocator<GameObject>(), *this, std::move(name));
    obj->sceneOrder_ = nextObjectOrder_++;
    GameObject* made = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) made->transform().setParent(parent, false);
    return made;
}

void Scene::componentAdded(Component* c) {
    if (batchDepth_ > 0)
        pendingAwake_.push_back(c);
    else
        wake(c);
}

void Scene::wake(Component* c) {
    if (c->awoken_ || !c->owner_->activeInHierarchy()) return;  // inactive objects wake when activated
    c->awoken_ = true;
    startsPending_ = true;
    enterPasses(c);
    c->awake();
    if (c->enabled_ && !c->enableNotified_ && c->owner_->activeInHierarchy()) {
        c->enableNotified_ = true;
        c->onEnable();
    }
}

void Scene::flushAwake() {
    // Awake may add components (and open batches) of its own; those join the queue. A batch that
    // closes inside an awake leaves the waking to this pass, so that components still wake in the
    // order they were added.
    if (flushing_) return;
    flushing_ = true;
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        auto* c = pendingAwake_[i];
        if (!c->owner_->isDestroyed()) wake(c);
    }
    pendingAwake_.clear();
    flushing_ = false;
}

void Scene::destroy(GameObject* object, double delay) {
    if (!object || object->isDestroyed()) return;
    if (delay > 0) {
        ObjectHandle h = object->handle();
        engine_.routines().invoke(nullptr, delay, [this, h] {
            if (auto o = h.lock()) destroy(o.get());
        });
        return;
    }
    pendingDestroy_.push_back(object->handle());
}

void Scene::collect(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (auto* c : root->transform().children()) collect(&c->gameObject(), out);
}

void Scene::markDestroyed(GameObject* object) {
    if (object->isDestroyed()) return;
    engine_.input().objectLeaving(*object);
    // The list's memory is kept for the next; a destroy from within a destroy makes its own.
    std::vector<GameObject*> doomed = std::move(doomedScratch_);
    doomed.clear();
    collect(object, doomed);
    for (auto* o : doomed) {
        for (auto& c : o->components_) {
            if (!c->awoken_) continue;
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->onDisable();
            }
            c->onDestroy();
            engine_.routines().stopAll(c.get());
            leavePasses(c.get());
        }
        engine_.tweens().cancel(*o);
        pools_->forget(*o);
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
    }
    // Every object under it has been told and struck from the hit test: it only leaves its parent.
    object->transform().detachDestroyed();
    doomedScratch_ = std::move(doomed);
}

GameObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::PassList::add(const PassEntry& e) {
    if (running) {
        joining.push_back(e);
        return;
    }
    if (entries.empty() || entries.back() < e)
        entries.push_back(e);
    else
        entries.insert(std::upper_bound(entries.begin(), entries.end(), e), e);
}

void Scene::PassList::remove(uint64_t objectOrder, const Component* c) {
    const auto byObject = [](const PassEntry& e, uint64_t order) { return e.objectOrder < order; };
    for (auto it = std::lower_bound(entries.begin(), entries.end(), objectOrder, byObject);
         it != entries.end() && it->objectOrder == objectOrder; ++it) {
        if (it->component != c) continue;
        // Outside a pass the entry goes at once; the newest come last, so that moves little.
        if (running) {
            it->component = nullptr;
            holes = true;
        } else {
            entries.erase(it);
        }
        break;
    }
    std::erase_if(joining, [c](const PassEntry& e) { return e.component == c; });
}

template <class F>
void Scene::PassList::run(F&& f) {
    if (entries.empty() && joining.empty()) return;  // the fixed steps of most scenes
    running = true;
    // By index: a call may only blank entries, never move them.
    for (size_t i = 0, n = entries.size(); i < n; ++i) {
        Component* c = entries[i].component;
        if (c && c->enabled_ && c->owner_->activeInHierarchy() && !f(c)) {
            entries[i].component = nullptr;
            holes = true;
        }
    }
    running = false;
    if (holes) {
        std::erase_if(entries, [](const PassEntry& e) { return e.component == nullptr; });
        holes = false;
    }
    if (!joining.empty())
        for (const auto& e : std::exchange(joining, {})) add(e);
}

void Scene::enterPasses(Component* c) {
    if (c->started_ && c->skipsUpdate_ && c->skipsFixedUpdate_) return;  // in no pass (a piece's parts)
    const auto& all = c->owner_->components_;
    size_t index = 0;
    while (index < all.size() && all[index].get() != c) ++index;
    const PassEntry entry{c->owner_->sceneOrder_, index, c};
    if (!c->started_) starters_.add(entry);
    if (!c->skipsUpdate_) updaters_.add(entry);
    if (!c->skipsFixedUpdate_) fixedUpdaters_.add(entry);
}

void Scene::leavePasses(const Component* c) {
    if (!c->started_) starters_.remove(c->owner_->sceneOrder_, c);
    if (!c->skipsUpdate_) updaters_.remove(c->owner_->sceneOrder_, c);
    if (!c->skipsFixedUpdate_) fixedUpdaters_.remove(c->owner_->sceneOrder_, c);
}

void Scene::runStarts() {
    if (!startsPending_) return;
    startsPending_ = false;
    // A component that is not ready (disabled, or on an inactive object) waits in the list.
    starters_.run([](Component* c) {
        c->started_ = true;
        c->start();
        return false;
    });
}

void Scene::runFixedUpdate() {
    fixedUpdaters_.run([](Component* c) {
        if (!c->started_) return true;
        c->fixedUpdate();
        return !c->skipsFixedUpdate_;
    });
}

void Scene::runUpdate() {
    updaters_.run([](Component* c) {
        if (!c->started_) return true;
        c->update();
        return !c->skipsUpdate_;
    });
}

void Scene::runEndOfFrame() {
    if (pendingDestroy_.empty()) return;
    // The two lists trade places, so neither's memory is made again each frame; a destroy from
    // within goes to the other, for the next frame.
    std::vector<ObjectHandle> doomed = std::exchange(pendingDestroy_, std::move(destroyingScratch_));
    uint64_t earliest = UINT64_MAX;
    for (auto& h : doomed) {
        const auto o = h.lock();
        if (!o || o->isDestroyed()) continue;
        markDestroyed(o.get());
        // The kept list now holds what went with it.
        for (const GameObject* gone : doomedScratch_) earliest = std::min(earliest, gone->sceneOrder_);
    }
    // Objects stand in the order they were made, so the sweep starts at the earliest that went:
    // the board's panels and the level screen, made first, are not looked at again.
    const auto first = std::lower_bound(objects_.begin(), objects_.end(), earliest,
                                        [](const auto& o, uint64_t order) { return o->sceneOrder_ < order; });
    objects_.erase(std::remove_if(first, objects_.end(), [](const auto& o) { return o->isDestroyed(); }), objects_.end());
    doomed.clear();
    destroyingScratch_ = std::move(doomed);
}

std::vector<std::shared_ptr<GameObject>> Scene::release(GameObject* root) {
    root->transform().setParent(nullptr);
    engine_.input().shapeChanged();
    std::vector<GameObject*> tree;
    collect(root, tree);
    std::vector<std::shared_ptr<GameObject>> out;
    for (auto* o : tree) {
        pools_->forget(*o);
        for (auto& c : o->components_) leavePasses(c.get());
        out.push_back(o->shared_from_this());
    }
    std::erase_if(objects_, [&](const auto& o) { return std::find(tree.begin(), tree.end(), o.get()) != tree.end(); });
    return out;
}

void Scene::adopt(std::vector<std::shared_ptr<GameObject>> tree) {
    startsPending_ = true;
    engine_.input().shapeChanged();
    for (auto& o : tree) {
        o->scene_ = this;
        o->sceneOrder_ = nextObjectOrder_++;
        for (auto& c : o->components_)
            if (c->awoken_) enterPasses(c.get());
        objects_.push_back(std::move(o));
    }
}

}  // namespace engine
