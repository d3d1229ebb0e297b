#pragma once

namespace engine {
class GameObject;
}  // namespace engine
class UIManager;

namespace progression {

struct UiBuilder;
enum class MenusMade;

// The six boosters on the bar `hBoosters`, each a button named after its kind ("ShovelBoost",
// "BombBoost", "HBoost", "VBoost", "Special5Boost", "Special6Boost") with its stock label
// ("<name> Stock") and its buy-more marker ("<name> Add"); the levels that do not offer one hide it.
void buildBoosterBar(UiBuilder& b, UIManager& ui);

// The in-level booster shop "Menu Buy Booster" (`UIManager.menuItem`), hidden: the balance
// ("Total Coin Text") and what was just spent ("Sub Screen Text"), one buy button per booster
// ("Buy <name>", showing "<name> Current" and "<name> Price"), "Close Btn", and the question shown
// when the coins fall short ("Question" with "Yes Button" and "No Button").
// Its contents are made with it or when it is first shown.
void buildBoosterMenu(UiBuilder& b, UIManager& ui, engine::GameObject* gui, MenusMade contents);

}  // namespace progression
