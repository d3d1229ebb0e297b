/*
 * Turns a request for a scene, by name or by index, into a replacement of the active scene at the
 * end of a frame. Loading calls resolve a registered builder and park it in a single pending slot;
 * nothing changes until endOfFrame takes it out and activates it. The caller of an asynchronous
 * load watches progress through an object shared with that slot.
 */
#include "engine/SceneManager.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine), active_(std::make_unique<Scene>(engine, "", -1)) {}

// Defined here because destroying the unique_ptr needs Scene's full type, which the header only
// declares.
SceneManager::~SceneManager() = default;

void SceneManager::add(std::string name, int buildIndex, Builder build) {
    entries_.push_back({std::move(name), buildIndex, std::move(build)});
}

void SceneManager::addRange(int firstIndex, int lastIndex, std::function<std::string(int)> nameOf, Builder build) {
    ranges_.push_back({firstIndex, lastIndex, std::move(nameOf), std::move(build)});
}

bool SceneManager::has(std::string_view name) const { return resolve(name).has_value(); }
bool SceneManager::has(int buildIndex) const { return resolve(buildIndex).has_value(); }

// Single entries win over ranges. Range names are made on the spot, both ends included: a range 1
// to 3 calls nameOf up to three times.
std::optional<SceneManager::Request> SceneManager::resolve(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return Request{e.name, e.buildIndex, e.build, nullptr, false};
    for (const auto& r : ranges_)
        for (int i = r.first; i <= r.last; ++i)
            if (r.nameOf(i) == name) return Request{std::string(name), i, r.build, nullptr, false};
    return std::nullopt;
}

std::optional<SceneManager::Request> SceneManager::resolve(int buildIndex) const {
    for (const auto& e : entries_)
        if (e.buildIndex == buildIndex) return Request{e.name, e.buildIndex, e.build, nullptr, false};
    for (const auto& r : ranges_)
        if (buildIndex >= r.first && buildIndex <= r.last) return Request{r.nameOf(buildIndex), buildIndex, r.build, nullptr, false};
    return std::nullopt;
}

bool SceneManager::queue(std::optional<Request> request, std::string_view what, bool async,
                         std::shared_ptr<AsyncLoad>* out) {
    if (!request) {
        engine_.log().error("Scene not found: " + std::string(what));
        return false;
    }
    request->progress = std::make_shared<AsyncLoad>();
    request->waitOneFrame = async;
    if (out) *out = request->progress;
    // The last request wins, replacing one still pending; an unknown scene returned earlier and
    // left that one alone.
    pending_ = std::move(request);
    return true;
}

bool SceneManager::load(std::string_view name) { return queue(resolve(name), name, false, nullptr); }
bool SceneManager::load(int buildIndex) {
    return queue(resolve(buildIndex), "build index " + std::to_string(buildIndex), false, nullptr);
}

// Returns null when the scene is not found.
std::shared_ptr<const SceneManager::AsyncLoad> SceneManager::loadAsync(std::string_view name) {
    std::shared_ptr<AsyncLoad> out;
    queue(resolve(name), name, true, &out);
    return out;
}

std::shared_ptr<const SceneManager::AsyncLoad> SceneManager::loadAsync(int buildIndex) {
    std::shared_ptr<AsyncLoad> out;
    queue(resolve(buildIndex), "build index " + std::to_string(buildIndex), true, &out);
    return out;
}

int SceneManager::activeBuildIndex() const { return active_->buildIndex(); }

void SceneManager::keepAcrossLoads(GameObject& object) {
    // Whole trees move, so a child passed in takes its topmost ancestor along.
    GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    if (&root->scene() == &engine_.persistentScene()) return;
    engine_.persistentScene().adopt(root->scene().release(root));
}

void SceneManager::endOfFrame() {
    if (!pending_) return;
    // An asynchronous load spends its first end of frame here, reporting 0.9, and activates at the
    // second.
    if (pending_->waitOneFrame) {
        pending_->waitOneFrame = false;
        pending_->progress->progress = 0.9f;
        return;
    }
    Request request = std::move(*pending_);
    // Emptied before activating, so that a load asked for while the new scene is built stays
    // queued for the next end of frame.
    pending_.reset();
    activate(request);
}

void SceneManager::activate(Request& request) {
    // The old scene ends before the new one is built; its routines and tweens end with its objects.
    auto old = std::move(active_);
    // In place before the old scene is destroyed, so that onDestroy handlers calling active()
    // don't meet a null pointer.
    active_ = std::make_unique<Scene>(engine_, request.name, request.buildIndex);
    old.reset();
    // Cleared before it is called, so a hook may set another for the following load.
    if (auto hook = std::exchange(beforeNextBuild, nullptr)) hook(request.buildIndex);
    {
        // Closes before the load is reported done, waking the components the builder added.
        Scene::Batch batch(*active_);
        request.build(*active_);
    }
    request.progress->progress = 1;
    request.progress->isDone = true;
}

}  // namespace engine
