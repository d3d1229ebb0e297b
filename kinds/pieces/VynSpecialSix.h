#pragma once
#include "board/VynPieceDefinition.h"

// The board sweep: destroyed, it clears the whole board in a wave spreading from its cell. A chain
// of `minSwipeMatch` + 6 leaves one (colour 0) on its last cell; it starts or joins a chain of any
// colour and merges with nothing.
class VynSpecialSix : public VynPieceDefinition {
public:
    bool useAsFirstSwipe(VynGamePiece& gp, bool isBoardCheck) override;
    bool addToSwipeChain(VynGamePiece&, int, bool) override { return true; }
    bool createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) override;
    // The sweep marks the six, which leaves with the sweep's first step, so the power takes over
    // its destruction.
    bool performPower(ArrayRef arrayRef) override;

    void doSpecial6Power(ArrayRef arrayRef, VynGamePiece& refPiece);
};
