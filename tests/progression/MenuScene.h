#pragma once
// The main menu and the level selects registered as the game registers them, with a bare scene
// at every level build index that counts how often it was loaded; driven headless by taps on the
// buttons' screen rectangles.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progression/GameData.h"
#include "progression/MenuScreens.h"

namespace menustest {

class MenuScene {
public:
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};
    std::map<int, int> levelLoads;  // build index → times loaded

    MenuScene() {
        auto& scenes = engine.scenes();
        scenes.add("Start", 1501, progression::buildStartScene);
        for (int k = 1; k <= progress::worldCount; ++k)
            scenes.add("Maps " + std::to_string(k), 1501 + k,
                       [k](engine::Scene& s) { progression::buildMapsScene(s, k); });
        scenes.addRange(1, progress::lastLevel, [](int n) { return "Level " + std::to_string(n); },
                        [this](engine::Scene& s) {
                            ++levelLoads[s.buildIndex()];
                            s.createObject("Level");
                        });
    }

    engine::SettingsStore& store() { return engine.settings(); }

    void open(const std::string& scene) {
        ASSERT_TRUE(engine.scenes().load(scene));
        backend.step(3);
    }
    std::string sceneName() { return engine.activeScene().name(); }

    // An object of the scene by name: the one shown when there is one (several panels have their
    // own "Back Button"), else a hidden one.
    engine::GameObject* object(const std::string& name) {
        engine::GameObject* hidden = nullptr;
        for (auto& o : engine.activeScene().objects()) {
            if (o->name() != name) continue;
            if (o->activeInHierarchy()) return o.get();
            if (!hidden) hidden = o.get();
        }
        return hidden;
    }
    engine::GameObject& require(const std::string& name) {
        engine::GameObject* o = object(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) { return require(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return require(name).getComponent<engine::Label>()->text; }
    engine::Button& button(const std::string& name) { return *require(name).getComponent<engine::Button>(); }

    // A press and release in the middle of the object's rectangle, as a finger would.
    void tap(const std::string& name) {
        const engine::Rect r = require(name).getComponent<engine::RectTransform>()->screenRect();
        const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        engine.input().pointerDown(centre);
        backend.step();
        engine.input().pointerUp(centre);
        backend.step(3);
    }
    void key(engine::Key k) {
        backend.keyDown(k);
        backend.step(3);
    }
};

}  // namespace menustest
