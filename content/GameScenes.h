#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/LevelScene.h"

namespace engine {
class SceneManager;
}

namespace content {

// Build indices: the launch screen, the levels 1 … 1500, then the main menu and the fifteen
// level-select scenes. The main menu follows the last level, so "Next" after it goes home.
inline constexpr int launchBuildIndex = 0;
inline constexpr int startBuildIndex = 1501;
inline constexpr int mapsBuildIndex(int world) { return startBuildIndex + world; }

struct GameSceneSettings {
    // Holds campaign/NNNN.json, level N's file.
    std::filesystem::path levelsFolder;
    // Levels played from other files in their place (a designer trying a level where it sits).
    std::map<int, std::shared_ptr<const LevelData>> levelAt;
    LevelSceneOptions levelScene;
};

// The file of campaign level N: `campaign/0237.json` for 237.
std::filesystem::path campaignLevelFile(const std::filesystem::path& levelsFolder, int level);

// Plays `file` in the place of level N; false, with the loader's messages or what is wrong with N,
// when it cannot.
bool placeLevelAt(GameSceneSettings& settings, int level, const std::filesystem::path& file,
                  std::vector<std::string>& problems);

// Registers every scene of the game. A level whose file is missing or does not load shows that it
// is not available, with a log line naming the file and why; it never opens an empty board.
void registerGameScenes(engine::SceneManager& scenes, GameSceneSettings settings);

}  // namespace content
