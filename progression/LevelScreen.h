#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace progression {

// Builds the in-level screen of a level scene: "GUI" with its canvas and `UIManager`, the labels of
// the limit, score, level and goal counters, the menu panels, the booster bar ("Boosters" with the
// bars `hBoosters` and `vBoosters`), "Banner UP", and the cloud cover's objects and templates.
// Positions are in the canvas's reference units (1280 high), measured from the screen's centre.
// A timed level's game-over menu says the time ran out, any other's that the moves did.
engine::GameObject* buildLevelScreen(engine::Scene& scene, bool timedLevel);

}  // namespace progression
