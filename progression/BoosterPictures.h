#pragma once
#include "engine/Math.h"

namespace progression {

// The picture of each booster kind: the same on the level's bar, in both shops and in the daily
// rewards, so a player knows a booster by sight wherever it is offered.
struct BoosterPicture {
    const char* sprite;
    engine::Color tint;
};
namespace boosterPicture {
inline constexpr BoosterPicture shovel{"ui.icon.shovel", {0.55f, 0.38f, 0.22f, 1}};
inline constexpr BoosterPicture lineH{"piece.lineH.0", {1, 1, 1, 1}};
inline constexpr BoosterPicture lineV{"piece.lineV.0", {1, 1, 1, 1}};
inline constexpr BoosterPicture bomb{"piece.bomb.0", {1, 1, 1, 1}};
inline constexpr BoosterPicture colourClear{"piece.five.0", {1, 1, 1, 1}};
inline constexpr BoosterPicture boardClear{"piece.six.0", {1, 1, 1, 1}};
}  // namespace boosterPicture

}  // namespace progression
