/*
 * Registers the builders for the launch screen, the main menu, the level-select screens and the
 * numbered levels. A level scene takes its number from its build index, looks first for a
 * replacement level in the settings, then for the campaign file, and ends at an "unavailable"
 * screen if neither gives a level. Replacements therefore have to be placed in the settings before
 * these are handed to the registration, which moves them into one constant object shared by the
 * level builders.
 */
#include "content/GameScenes.h"

#include <cstdio>

#include "content/Art.h"
#include "content/KindCatalog.h"
#include "content/Sound.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progression/DailyRewards.h"
#include "progression/GameData.h"
#include "progression/LaunchScreen.h"
#include "progression/RewardVideoButton.h"
#include "progression/ShopCoins.h"
#include "progression/MenuScreens.h"

namespace content {

namespace {

// Menus show the game's pieces and panels too.
void withArt(engine::Scene& scene) { art::registerArt(scene.engine(), panelClassNames()); }

// Success returns early from two places, so whatever reaches the end has been logged as missing or
// faulty and gets the unavailable screen.
void buildLevel(engine::Scene& scene, const GameSceneSettings& settings) {
    const int level = scene.buildIndex();
    if (const auto it = settings.levelAt.find(level); it != settings.levelAt.end()) {
        loadLevelScene(scene, *it->second, settings.levelScene);
        return;
    }
    const std::filesystem::path file = campaignLevelFile(settings.levelsFolder, level);
    // The overload with an error code does not throw: a folder that cannot be queried answers
    // false and is reported as missing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        scene.engine().log().error("level " + std::to_string(level) + ": " + file.string() + " is missing");
    } else if (LevelLoad load = loadLevelFile(file); load.ok()) {
        loadLevelScene(scene, *load.level, settings.levelScene);
        return;
    } else {
        // The load result declared in the condition above is still in scope here, so its problems
        // can be logged one by one.
        for (const auto& problem : load.problems) scene.engine().log().error(problem);
    }
    withArt(scene);
    progression::buildLevelUnavailableScene(scene, level);
}

}  // namespace

std::filesystem::path campaignLevelFile(const std::filesystem::path& levelsFolder, int level) {
    char name[16];
    // Pads to four digits: 7 gives 0007.json and 1500 gives 1500.json, well within the 16 bytes.
    std::snprintf(name, sizeof name, "%04d.json", level);
    return levelsFolder / "campaign" / name;
}

bool placeLevelAt(GameSceneSettings& settings, int level, const std::filesystem::path& file,
                  std::vector<std::string>& problems) {
    // Checked before the file is read, so a bad number adds a single message and leaves the
    // settings unchanged.
    if (level < 1 || level > progress::lastLevel) {
        problems.push_back("--level-at: level " + std::to_string(level) + " is not from 1 to " +
                           std::to_string(progress::lastLevel));
        return false;
    }
    LevelLoad load = loadLevelFile(file);
    if (!load.ok()) {
        problems.insert(problems.end(), load.problems.begin(), load.problems.end());
        return false;
    }
    // A second file for the same level replaces the first.
    settings.levelAt[level] = std::make_shared<const LevelData>(std::move(*load.level));
    return true;
}

void registerGameScenes(engine::SceneManager& scenes, GameSceneSettings settings) {
    scenes.add("Loading", launchBuildIndex, [](engine::Scene& scene) {
        withArt(scene);
        progression::buildLaunchScene(scene);
    });
    scenes.add("Start", startBuildIndex, [](engine::Scene& scene) {
        withArt(scene);
        progression::buildStartScene(scene);
        if (auto* holder = scene.find("Daily Rewards"))
            holder->getComponent<DailyRewardSystem::DailyRewards>()->ClaimComplete = sound::effect("treasureCollectedFx");
        // The shop's panels are hidden, which searches do not see.
        for (const auto& object : scene.objects()) {
            if (auto* shop = object->getComponent<ShopCoins>()) {
                shop->buyIapComlete = sound::effect("buyCoinsComplete");
                shop->buyFail = sound::effect("buyFail");
            }
            if (auto* videos = object->getComponent<RewardVideoButton>()) videos->buyIapComlete = sound::effect("buyCoinsComplete");
        }
    });
    for (int world = 1; world <= progress::worldCount; ++world)
        scenes.add("Maps " + std::to_string(world), mapsBuildIndex(world), [world](engine::Scene& scene) {
            withArt(scene);
            progression::buildMapsScene(scene, world);
            // Worlds count from 1, while the music index starts at 0.
            sound::music(world - 1);  // composed while the player chooses a level of this world
        });
    // Sharing one object spares a copy of the settings per level, and the builder's pointer keeps
    // it alive after this function returns.
    auto shared = std::make_shared<const GameSceneSettings>(std::move(settings));
    scenes.addRange(
        1, progress::lastLevel, [](int level) { return "Level " + std::to_string(level); },
        [shared](engine::Scene& scene) { buildLevel(scene, *shared); });
}

}  // namespace content
