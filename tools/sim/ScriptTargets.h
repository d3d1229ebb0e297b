#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ui.h"

class VynBoard;

namespace engine {
class Engine;
}

namespace tools {

// Where a script's lines press, found as a player would find them on the screen: the same for the
// simulator and for a play replayed in the window.

// The cell at [x, y] of the level on show, or a message saying why there is none.
std::optional<std::string> cellAt(engine::Engine& engine, int x, int y, VynBoard*& cell);
// On the cell's piece, or on its panel when it has none.
engine::Vec3 pressPoint(const VynBoard& cell);
// The middle of the shown button or toggle of the object named `name`, when a tap there reaches it;
// a message saying why not otherwise.
std::optional<std::string> buttonCentre(engine::Engine& engine, const std::string& name, engine::Vec2& centre);

struct TappableButton {
    std::string name;
    engine::Rect box;  // on the engine's screen, pixels, y down
};
// Every shown, interactable button and toggle that a tap at its middle reaches, in scene order.
std::vector<TappableButton> tappableButtons(engine::Engine& engine);

}  // namespace tools
