#pragma once
#include "board/VynPieceDefinition.h"

// The line piece that clears its row when destroyed (on a hexagon board the two diagonals through
// its cell). A chain of `minSwipeMatch` + 2 leaves one on its last cell; two line pieces in one
// chain merge into a cross.
class VynHorizontalPiece : public VynPieceDefinition {
public:
    bool createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) override;
    bool performPower(ArrayRef arrayRef) override;
    // With another line piece: the cross at `arrayRef`, the cell of the later piece of the pair.
    bool powerMerge(const std::vector<VynBoard*>& chain, VynGamePiece& target, VynGamePiece& refPiece,
                    ArrayRef arrayRef, bool isACheck) override;
    bool mergesPowers() const override { return true; }

    void doHorizontalPower(ArrayRef arrayRef);
    // The row and the column through the cell (every line through it on a hexagon board).
    void doPowerMergeHV(ArrayRef arrayRef);
};
