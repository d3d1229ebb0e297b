#pragma once
#include "board/VynEnums.h"

class VynBoardPanel;
class VynPanelDefinition;

// What several panel kinds share: the hit sound and effect, the splash that counts as a hit, and
// the spin of a portal's visual.
namespace panelkinds {

// The audio player's panel hit sounds (the player sits in a higher layer, so headers name them here).
enum class HitSound { Rock, Shaded, Ice, Locked };

// The level's sound, then the effect at the panel's cell; either may be absent.
void playHitFx(VynBoardPanel& bp, HitSound sound, VynanimType anim);
// One durability less, then the kind's sounds; always taken.
bool splashAsHit(VynPanelDefinition& kind, VynBoardPanel& bp);
// Turns the back visual once every 3 seconds, for as long as it exists.
void spinBackPanel(VynBoardPanel& bp);

}  // namespace panelkinds
