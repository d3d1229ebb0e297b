#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Scene;

// Scenes are registered builders, found by name or by build index. A load takes effect at the end
// of the frame that asks for it (or, asynchronously, a frame later), replacing the active scene;
// objects kept across loads move to the persistent scene and survive.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    struct AsyncLoad {
        bool isDone = false;
        float progress = 0;
    };

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void add(std::string name, int buildIndex, Builder build);
    // A whole range of build indices served by one builder (the level scenes).
    void addRange(int firstIndex, int lastIndex, std::function<std::string(int)> nameOf, Builder build);
    bool has(std::string_view name) const;
    bool has(int buildIndex) const;

    // Returns false (and logs) when there is no such scene.
    bool load(std::string_view name);
    bool load(int buildIndex);
    std::shared_ptr<const AsyncLoad> loadAsync(std::string_view name);
    std::shared_ptr<const AsyncLoad> loadAsync(int buildIndex);

    Scene& active() { return *active_; }
    int activeBuildIndex() const;
    void keepAcrossLoads(GameObject& object);

    // Called by the engine at the end of each frame.
    void endOfFrame();
    // A load asked for is still to happen at the end of a coming frame.
    bool loadPending() const { return pending_.has_value(); }

    // Runs once, right before the next scene is built (after the old one has ended): what a
    // recording uses to seed the play it starts.
    std::function<void(int buildIndex)> beforeNextBuild;

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder build;
    };
    struct Range {
        int first, last;
        std::function<std::string(int)> nameOf;
        Builder build;
    };
    struct Request {
        std::string name;
        int buildIndex;
        Builder build;
        std::shared_ptr<AsyncLoad> progress;
        bool waitOneFrame;
    };
    std::optional<Request> resolve(std::string_view name) const;
    std::optional<Request> resolve(int buildIndex) const;
    bool queue(std::optional<Request> request, std::string_view what, bool async,
               std::shared_ptr<AsyncLoad>* out);
    void activate(Request& request);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<Range> ranges_;
    std::unique_ptr<Scene> active_;
    std::optional<Request> pending_;
};

}  // namespace engine
