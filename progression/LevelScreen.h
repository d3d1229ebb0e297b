#pragma once
#include <array>
#include <string>

#include "progression/UiBuilder.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace progression {

// The pictures of what each goal counter asks for, as sprite names, taken from the level's own
// kinds; a counter whose picture is empty names its goal in words instead.
struct GoalPictures {
    std::array<std::string, 9> colours;
    std::array<std::string, 4> treasures;
    // Horizontal line, vertical line, bomb, special five, special six.
    std::array<std::string, 5> specials;
    // Shaded, rock, locked, frost, block.
    std::array<std::string, 5> panels;
    // The empty cell the panels' pictures lie on.
    std::string cell;
    // The counters of goals the level does not have, each set here left out of the screen from
    // the start, as the level screen would remove them when play begins: none unless told.
    struct LeftOut {
        std::array<bool, 9> colours{};
        std::array<bool, 4> treasures{};
        std::array<bool, 5> specials{};
        std::array<bool, 5> panels{};
    } leftOut;
};

// Builds the in-level screen of a level scene: "GUI" with its canvas and `UIManager`, the labels of
// the limit, score, level and goal counters, the menus, the booster bar ("Boosters" with the bars
// `hBoosters` and `vBoosters`), "Banner UP", and the cloud cover's objects and templates.
// Positions are in the canvas's reference units (1280 high, at least 720 wide), measured from the
// screen's centre. A timed level's game-over menu says the time ran out, any other's that the
// moves did. The pause, end and booster menus are made with the screen or when first shown.
engine::GameObject* buildLevelScreen(engine::Scene& scene, bool timedLevel, const GoalPictures& pictures,
                                     MenusMade menus = MenusMade::WithTheScreen);

}  // namespace progression
