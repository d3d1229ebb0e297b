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
    // What only a player sees or hears: score and combo pop-ups, swipe markers and lines, effects,
    // the board's frame, the backgrounds, sound and music. Without it the same board, kinds, rules,
    // piece visuals (which take the pointer) and level screen play the same game for a bot.
    bool presentation = true;
};
// A level that plays as soon as its scene starts: for tools and tests of the level itself.
inline constexpr LevelSceneOptions playAtOnce{.loadingOverlay = false};
// The same, for a play that nobody watches.
inline constexpr LevelSceneOptions playUnseen{.loadingOverlay = false, .presentation = false};

// Assembles a level scene from checked level data: "Camera", the two objects carrying the piece and
// panel kinds, "GameManagerPanel" (game manager, layout, visual manager, default animations),
// "GUI" (starts play as soon as the scene has started, until the loading overlay exists) and
// "AudioManager" (silent without presentation). Pictures and sounds the level leaves out are stand-ins.
void loadLevelScene(engine::Scene& scene, const LevelData& level, const LevelSceneOptions& options = {});

// Registers a level as a scene of the scene manager, by name and build index.
void registerLevelScene(engine::SceneManager& scenes, std::string name, int buildIndex,
                        std::shared_ptr<const LevelData> level, LevelSceneOptions options = {});
// Reads and checks a level file now and, when it loads, registers it; the problems otherwise.
LevelLoad registerLevelFile(engine::SceneManager& scenes, const std::filesystem::path& path, std::string name,
                            int buildIndex, LevelSceneOptions options = {});

}  // namespace content
