#pragma once

namespace engine {
class GameObject;
class Label;
class Scene;
}  // namespace engine

// The main menu's daily gift: a "Daily Reward Button" on `mainPanel` with the time left or
// "Ready!", and the "Daily Reward Panel" over the menu listing the week's rewards ("Reward 1" …,
// the next one marked by its "Reward N Marker"), the "Waiting Text", and while a reward is ready
// the offered reward and the "Claim Button"; "Daily Reward Close Button" closes it. `coins` is the
// menu's coin label, refreshed by a coin reward.
void buildDailyRewards(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& mainPanel,
                       engine::Label* coins);
