#pragma once

namespace engine {
class Scene;
}

namespace progression {

// The launch screen (build index 0): the game's name over a row of its pieces, and "Loading".
void buildLaunchScene(engine::Scene& scene);

// What a level that cannot be played shows instead of an empty board: its label, "this level is
// not available yet" and the way back to its world.
void buildLevelUnavailableScene(engine::Scene& scene, int level);

}  // namespace progression
