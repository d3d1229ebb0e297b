#pragma once

namespace engine {
class Scene;
}

namespace progression {

// The main menu ("Start") and the level select of a world ("Maps 1" … "Maps 15"), as scene
// builders to register with the scene manager. Buttons and labels carry stable object names
// ("Play Button", "Maps 3 Button", "Level 37 Button", "Total Coins", "World 3 Progress", …).
void buildStartScene(engine::Scene& scene);
// `world` is 1 … 15.
void buildMapsScene(engine::Scene& scene, int world);

}  // namespace progression
