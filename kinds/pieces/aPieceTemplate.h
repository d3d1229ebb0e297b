#pragma once
#include "board/VynPieceDefinition.h"

// The starting point for new piece kinds: every operation keeps the default, except that a chain
// piece is validated even when a power has already marked it (it scores and splashes; being marked,
// it is then left to that power).
class aPieceTemplate : public VynPieceDefinition {
public:
    void onSwipeValidating(VynGamePiece& gp) override { validateChainPiece(gp); }
};
