#pragma once
#include <memory>

#include "board/VynPieceDefinition.h"
#include "engine/Routine.h"

// The colour clear: destroyed, it clears every plain piece of one colour. A chain of
// `minSwipeMatch` + 4 leaves one (colour 0) on its last cell, and a chain may start on it. In a
// chain it merges with a plain piece next to it (to pick the colour), with a line piece (the line
// storm), with a bomb (the colour bomb) and with another special five (the double five).
class VynSpecialFive : public VynPieceDefinition {
public:
    bool useAsFirstSwipe(VynGamePiece& gp, bool isBoardCheck) override;
    bool createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) override;
    // A colour drawn among the colours in play is cleared; the five itself leaves 2 seconds later,
    // so the power takes over its destruction.
    bool performPower(ArrayRef arrayRef) override;
    bool powerMerge(const std::vector<VynBoard*>& chain, VynGamePiece& target, VynGamePiece& refPiece,
                    ArrayRef arrayRef, bool isACheck) override;
    bool mergesPowers() const override { return true; }

    // The five is marked now and leaves after `delay`; 0.01 s after that every plain piece of colour
    // `slotNum` goes. `visuals`: its sound and effect.
    engine::Routine specialFiveColored(std::shared_ptr<VynGamePiece> refPiece, int slotNum, float delay, bool visuals);
    // The line storm: every plain piece of colour `slotNum` turns into a line piece, and after `delay`
    // they fire one by one in random order.
    engine::Routine doPowerMergeFiveVH(std::shared_ptr<VynGamePiece> target, std::shared_ptr<VynGamePiece> refPiece,
                                       float delay, int slotNum);
    // The colour bomb: colour `slotNum` goes at once with a blast of radius 2 at the bomb, a second
    // colour two seconds later.
    engine::Routine doPowerMergeFiveX(std::shared_ptr<VynGamePiece> target, std::shared_ptr<VynGamePiece> refPiece,
                                      int slotNum);
    // The double five: the whole board, spreading from `arrayRef`.
    void doPowerMergeFiveFive(ArrayRef arrayRef, VynGamePiece& target, VynGamePiece& refPiece);

private:
    // The second colour of the colour bomb: any colour in play but `first`, or none (-1) when there
    // is no other.
    int otherColour(int first);
};
