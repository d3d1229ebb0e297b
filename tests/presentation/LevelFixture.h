#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "presentation/VynAudioPlayer.h"

namespace presentationtest {

// A level scene as the game builds it, with the generated art and sound, driven headless.
struct LevelFixture {
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};

    void load(std::string_view levelJson = "{}", int buildIndex = 1) {
        auto loaded = content::parseLevel(levelJson, "test.json");
        ASSERT_TRUE(loaded.ok()) << (loaded.problems.empty() ? "" : loaded.problems[0]);
        content::registerLevelScene(engine.scenes(), "Level", buildIndex,
                                    std::make_shared<const content::LevelData>(*loaded.level), content::playAtOnce);
        engine.scenes().load(buildIndex);
        backend.step(2);  // the load takes effect, then the scene starts
    }
    engine::Scene& scene() { return engine.activeScene(); }
    VynGameManager& gm() { return *VynUtils::gm; }
    VynAudioPlayer& audio() { return *scene().find("AudioManager")->getComponent<VynAudioPlayer>(); }
    // How often a clip has been started.
    int played(std::string_view clip) {
        const auto& list = engine.audio().played();
        const auto n = std::count_if(list.begin(), list.end(), [clip](const engine::Audio::Played& p) { return p.clip == clip; });
        return static_cast<int>(n);
    }
};

}  // namespace presentationtest
