#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"

namespace engine {
class Engine;
}

// Stand-in pictures and sounds until the generated art and sound exist: a coloured square per
// colour, a tinted tile per panel kind and strength, short tones. Ids are stable, so a later picture
// registered under the same id replaces a stand-in.
namespace content::placeholder {

// The skins a level gets for a kind whose skin lists it leaves out: one per colour for pieces
// (specials are marked), one per remaining durability for panels.
std::vector<std::string> pieceSkins(bool special);
std::vector<std::string> panelSkins(std::string_view className);

// Visual manager templates: background tiles, the per-cell score pop-up, swipe marker and line, and
// the one effect every animation type shows.
inline const std::string squareTile = "tile.square";
inline const std::string altSquareTile = "tile.squareAlt";
inline const std::string hexTile = "tile.hex";
inline const std::string scorePopUp = "hud.score";
inline const std::string swipeMarker = "swipe.marker";
inline const std::string swipeLine = "swipe.line";
inline const std::string effect = "effect.flash";

// Registers every stand-in sprite and template that the engine does not have yet.
void registerArt(engine::Engine& engine, const std::vector<std::string>& panelClasses);

// A short tone for the sound effect `name` (the clip is named after it); `index` sets its pitch.
engine::ClipRef effectClip(std::string_view name, int index);

}  // namespace content::placeholder
