#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace progression {

// The level loading overlay over the in-level screen "GUI": the "Loading" text, the tutorial cards
// (progression/TutorialCards.h: each a short sentence over a small drawing of the game's own pieces)
// and the tips. It becomes the screen's `LoadingBg`.
engine::GameObject* buildLoadingOverlay(engine::Scene& scene, engine::GameObject& gui);

}  // namespace progression
