#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Engine;
class Pools;

// A set of objects loaded together. Destroying an object is deferred to the end of the frame, as
// is the awakening of components added while the scene is being built (see Batch).
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    Pools& pools() { return *pools_; }

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Destroys the object and its children at the end of this frame, or after `delay` game seconds.
    void destroy(GameObject* object, double delay = 0);
    void destroyAll();

    // Searches see active objects only.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                for (auto* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    // While a batch is open, components added are awakened when it closes, in the order they were
    // added: a level or a template sets every field before any component wakes.
    class Batch {
    public:
        explicit Batch(Scene& s) : scene_(s) { ++scene_.batchDepth_; }
        ~Batch() {
            if (--scene_.batchDepth_ == 0) scene_.flushAwake();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Scene& scene_;
    };

    // Frame phases, in the engine's order.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runEndOfFrame();
    // Objects destroyed since the last end of frame and not gone yet.
    size_t destroysPending() const { return pendingDestroy_.size(); }

    // A component may have become ready to start (woken, enabled, or its object activated): the next
    // start pass looks. Without one, the pass has nothing to do and is skipped.
    void startsMayBePending() { startsPending_ = true; }
    bool startsPending() const { return startsPending_; }

    // Moving objects between scenes (objects kept across loads).
    std::vector<std::shared_ptr<GameObject>> release(GameObject* root);
    void adopt(std::vector<std::shared_ptr<GameObject>> tree);

private:
    friend class GameObject;
    void componentAdded(Component* c);
    void wake(Component* c);
    void flushAwake();
    // Tells the object's components and marks it and its children destroyed; `objects_` keeps them
    // until the caller sweeps them out, once for any number of objects.
    void markDestroyed(GameObject* object);
    void collect(GameObject* root, std::vector<GameObject*>& out);
    // The components still to start, and those that may do something each fixed step or frame, in
    // the order of their objects and, within one, of their adding: a component leaves the first list
    // when it starts, and the others after its first call when it keeps the empty default.
    struct PassEntry {
        uint64_t objectOrder;
        size_t index;  // among its object's components
        Component* component;
        bool operator<(const PassEntry& o) const {
            return objectOrder != o.objectOrder ? objectOrder < o.objectOrder : index < o.index;
        }
    };
    struct PassList {
        std::vector<PassEntry> entries;
        std::vector<PassEntry> joining;  // woken during a pass: it waits for the next
        bool running = false, holes = false;
        void add(const PassEntry& e);
        // Found by its object's place in the order, not by a walk: a frame may see a great many
        // components come and go (a million taps between two frames).
        void remove(uint64_t objectOrder, const Component* c);
        template <class F>
        void run(F&& f);
    };
    void enterPasses(Component* c);
    void leavePasses(const Component* c);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> pendingAwake_;
    PassList starters_, updaters_, fixedUpdaters_;
    uint64_t nextObjectOrder_ = 1;
    std::vector<ObjectHandle> pendingDestroy_, destroyingScratch_;
    std::vector<GameObject*> doomedScratch_;
    int batchDepth_ = 0;
    bool flushing_ = false;
    bool startsPending_ = true;
    std::unique_ptr<Pools> pools_;
};

}  // namespace engine
