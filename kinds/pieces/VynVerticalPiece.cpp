/*
 * Clears the column through a cell and turns two line pieces of one chain into a cross. The hooks
 * decide whether a power applies; doVerticalPower clears the column, and doPowerMergeHV calls it
 * before adding the other lines.
 */
#include "kinds/pieces/VynVerticalPiece.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "kinds/pieces/PiecePowers.h"

using D = VynBoardDirection;
using namespace piecekinds;

bool VynVerticalPiece::createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) {
    // gp.master is dereferenced below, so a piece without a cell is turned away here along with
    // short chains.
    if (swipeLength < gm()->minSwipeMatch + 2 || !gp.master) return false;
    // The chain ended with an upward or downward step.
    const VynBoard* before = VynSwipeManager::secondLastSwipeChainBoard();
    // The cell before the last must lie directly above or below it; a chain of sufficient length
    // that ends sideways leaves no vertical piece.
    if (!before || (before != gp.master->top && before != gp.master->bottom)) return false;
    return becomeSpecial(gp, *this);
}

bool VynVerticalPiece::performPower(ArrayRef arrayRef) {
    doVerticalPower(arrayRef);
    // False leaves the destruction of the piece itself to the caller.
    return false;
}

bool VynVerticalPiece::powerMerge(const std::vector<VynBoard*>&, VynGamePiece& target, VynGamePiece&,
                                  ArrayRef arrayRef, bool isACheck) {
    if (!isLineKind(target.pd)) return false;
    if (!isACheck) doPowerMergeHV(arrayRef);
    return true;
}

void VynVerticalPiece::doVerticalPower(ArrayRef arrayRef) {
    const VynBoard* c = gm()->iBoard(arrayRef);
    if (!c) return;
    showEffect(VynanimType::ARROWV, arrayRef);
    playSound(PowerSound::Arrow);
    raiseRunningPowers();
    destroyLine(*c, D::Top, scorePerPiece);
    destroyLine(*c, D::Bottom, scorePerPiece);
    startDelayTimeProcess(*this);
}

void VynVerticalPiece::doPowerMergeHV(ArrayRef arrayRef) {
    const VynBoard* c = gm()->iBoard(arrayRef);
    if (!c) return;
    playSound(PowerSound::Arrow);
    raiseRunningPowers();
    doVerticalPower(arrayRef);
    showEffect(VynanimType::ARROWV, arrayRef);
    // The column is already cleared by doVerticalPower. On a hexagon board the two diagonals take
    // the place of the row.
    if (gm()->boardType == VynBoardType::Hexagon) {
        showEffect(VynanimType::ARROWTLBR, arrayRef);
        showEffect(VynanimType::ARROWTRBL, arrayRef);
        for (D d : {D::TopLeft, D::TopRight, D::BottomLeft, D::BottomRight}) destroyLine(*c, d, scorePerPiece);
    } else {
        showEffect(VynanimType::ARROWVH, arrayRef);
        destroyLine(*c, D::Left, scorePerPiece);
        destroyLine(*c, D::Right, scorePerPiece);
    }
    startDelayTimeProcess(*this);
}
