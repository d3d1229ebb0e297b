/*
 * Lets a chain change colour: whether the rainbow starts the chain or joins it, the next piece may
 * be of any colour, once.
 */
#include "kinds/pieces/VynRainbowPiece.h"

#include "board/VynSwipeManager.h"
#include "engine/Engine.h"
#include "engine/Random.h"

VynPieceDefinition* VynRainbowPiece::chanceToSpawnThis(int, int) {
    return engine().random().range(0, 40) == 0 ? this : nullptr;
}

bool VynRainbowPiece::useAsFirstSwipe(VynGamePiece&, bool) {
    VynSwipeManager::allowAnyColorOnce();
    return true;
}

void VynRainbowPiece::onSwipeAdded(VynGamePiece&, bool) { VynSwipeManager::allowAnyColorOnce(); }
