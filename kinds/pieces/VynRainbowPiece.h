#pragma once
#include "board/VynPieceDefinition.h"

// The wildcard: it joins any chain, and the piece after it may be of any colour, which then becomes
// the chain's colour, so a chain red–red–rainbow–blue–blue holds. One refill in 40 is a rainbow.
// Destroyed, it has no power.
class VynRainbowPiece : public VynPieceDefinition {
public:
    VynPieceDefinition* chanceToSpawnThis(int x, int y) override;
    // The chain colour stays as it is: the next piece sets it.
    bool useAsFirstSwipe(VynGamePiece& gp, bool isBoardCheck) override;
    bool addToSwipeChain(VynGamePiece&, int, bool) override { return true; }
    void onSwipeAdded(VynGamePiece& gp, bool isBoardCheck) override;
};
