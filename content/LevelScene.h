#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "content/LevelFile.h"

namespace engine {
class Scene;
class SceneManager;
}

namespace content {

// What a level scene carries beyond the level itself; tools that play many levels leave out what
// a play does not need.
struct LevelSceneOptions {
    // The loading overlay that holds play for a few seconds with a tutorial card or a tip.
    bool loadingOverlay = true;
};
// A level that plays as soon as its scene starts: for tools and tests of the level itself.
inline constexpr LevelSceneOptions playAtOnce{.loadingOverlay = false};

// Assembles a level scene from checked level data: "Camera", the two objects carrying the piece and
// panel kinds, "GameManagerPanel" (game manager, layout, visual manager, default animations),
// "GUI" (starts play as soon as the scene has started, until the loading overlay exists) and
// "AudioManager". Pictures and sounds the level leaves out are stand-ins.
void loadLevelScene(engine::Scene& scene, const LevelData& level, const LevelSceneOptions& options = {});

// Registers a level as a scene of the scene manager, by name and build index.
void registerLevelScene(engine::SceneManager& scenes, std::string name, int buildIndex,
                        std::shared_ptr<const LevelData> level, LevelSceneOptions options = {});
// Reads and checks a level file now and, when it loads, registers it; the problems otherwise.
LevelLoad registerLevelFile(engine::SceneManager& scenes, const std::filesystem::path& path, std::string name,
                            int buildIndex, LevelSceneOptions options = {});

}  // namespace content
