#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Engine;
class Sprites;
struct Bitmap;
}

// The generated art of the game: every picture is a painter drawn at the size it is shown, so it
// stays crisp in any window. Ids are stable; a template or sprite registered under the same id
// before the art is registered replaces the generated one.
namespace content::art {

constexpr int colourCount = 9;
constexpr int worldCount = 15;

// The colour of each piece colour number, as it shows at the middle of a plain piece.
const std::array<engine::Color, colourCount>& palette();

// The skins a kind gets when its level leaves them out, by class name: one per colour for pieces
// (the four treasures for the treasure kind), one per remaining durability for panels.
std::vector<std::string> pieceSkins(std::string_view className, bool special);
std::vector<std::string> panelSkins(std::string_view className, bool hexagon);

// Visual manager templates.
inline const std::string squareTile = "tile.square";
inline const std::string altSquareTile = "tile.squareAlt";
inline const std::string hexTile = "tile.hex";
inline const std::string altHexTile = "tile.hexAlt";
inline const std::string scorePopUp = "hud.score";
inline const std::string swipeMarker = "swipe.marker";
inline const std::string swipeLine = "swipe.line";

// The template of an effect field of the default animations ("effect.starAnim", …).
std::string effectTemplate(std::string_view field);
// The sprites of the scene: a world's background and the frame behind the board.
std::string backgroundSprite(int world);
inline const std::string boardFrameSprite = "board.frame";
// The size of the frame's sprite whose panel, inside its soft shadow, covers `panel`.
engine::Vec2 boardFrameSize(engine::Vec2 panel);

// The game's icon for a phone's home screen, at the bitmap's size, from the registered art: a
// world's backdrop with three pieces of a chain. Opaque, with the pieces inside the middle 80 % that
// a launcher keeps when it masks an icon to its shape. False when the art is not registered.
bool paintAppIcon(const engine::Sprites& sprites, engine::Bitmap& out);

// Gives the engine every generated sprite and template it has none of its own by that id (its own,
// added before or after, come first); `panelClasses` are the panel kind classes that get skins.
// The art is made once a process and shared read-only by every engine that asks for it.
void registerArt(engine::Engine& engine, const std::vector<std::string>& panelClasses);

}  // namespace content::art
