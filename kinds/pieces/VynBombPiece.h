#pragma once
#include <memory>

#include "board/VynPieceDefinition.h"
#include "engine/Routine.h"

// The special that blasts the ring of cells around it when destroyed. A chain of `minSwipeMatch` + 3
// leaves one on its last cell. With a line piece in the chain it merges into a cross three cells
// wide; with another bomb into a double blast over two seconds.
class VynBombPiece : public VynPieceDefinition {
public:
    bool createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) override;
    bool performPower(ArrayRef arrayRef) override;
    bool powerMerge(const std::vector<VynBoard*>& chain, VynGamePiece& target, VynGamePiece& refPiece,
                    ArrayRef arrayRef, bool isACheck) override;
    bool mergesPowers() const override { return true; }

    // Every cell at distance `radius` goes 0.1 s later; the cell itself is left.
    void doBombPower(ArrayRef arrayRef, int radius);
    // The bomb-and-line merge centred on `arrayRef`: both pieces go at once without their own powers,
    // a blast of `radius`, and the lines of the wide cross beyond the blast.
    void doPowerMergeX(ArrayRef arrayRef, int radius, VynGamePiece& target, VynGamePiece& refPiece);
    // The bomb-and-bomb merge: both bombs pulse for two seconds while the wide cross and the blasts
    // of `radius` go, then the rings next to them; the bombs leave at 2.1 s.
    engine::Routine doPowerMergeXX(int radius, std::shared_ptr<VynGamePiece> target,
                                   std::shared_ptr<VynGamePiece> refPiece);
};
