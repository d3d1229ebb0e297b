#pragma once
#include <functional>
#include <string>
#include <vector>

namespace content {
struct GameSceneSettings;
}

namespace tools {

class Simulator;

// One screen or panel of the game, reached as a player reaches it: a simulator script from a fresh
// store, with what the script cannot say done before it (to the game's scenes and services) or after it.
struct ScreenVisit {
    std::string name;
    std::string script;
    std::function<void(Simulator&, content::GameSceneSettings&)> before;
    std::function<void(Simulator&)> after;
    // The panel the screen is about, which must be up when the picture is taken (a tour whose wait
    // ends too early would otherwise check the screen beneath it and pass).
    std::string shows;
};

// Every screen and panel a player meets, each once.
std::vector<ScreenVisit> screenTour();

// The levels the tour plays in the place of campaign levels, by number, as files under the source
// folder: one won by its first chain, one lost after it (and the same on a level that offers no
// booster), and a hexagonal board.
inline constexpr int wonLevel = 40, lostLevel = 41, hexagonLevel = 42, lostEarlyLevel = 3;
std::vector<std::pair<int, std::string>> tourLevels();

}  // namespace tools
