#pragma once
#include "board/VynPieceDefinition.h"

// The line piece that clears its column when destroyed. A chain of `minSwipeMatch` + 2 whose last
// step is upward or downward leaves one on its last cell; two line pieces in one chain merge into a
// cross.
class VynVerticalPiece : public VynPieceDefinition {
public:
    bool createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) override;
    bool performPower(ArrayRef arrayRef) override;
    // With another line piece: the cross at `arrayRef`, the cell of the later piece of the pair.
    bool powerMerge(const std::vector<VynBoard*>& chain, VynGamePiece& target, VynGamePiece& refPiece,
                    ArrayRef arrayRef, bool isACheck) override;
    bool mergesPowers() const override { return true; }

    void doVerticalPower(ArrayRef arrayRef);
    // The column and the row through the cell (every line through it on a hexagon board).
    void doPowerMergeHV(ArrayRef arrayRef);
};
