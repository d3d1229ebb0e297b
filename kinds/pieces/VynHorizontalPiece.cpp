/*
 * Clears the row through a cell, or the two diagonals on a hexagon board, and turns two line
 * pieces of one chain into a cross. The hooks decide whether a power applies; the clearing runs in
 * doHorizontalPower, which doPowerMergeHV calls before adding the column.
 */
#include "kinds/pieces/VynHorizontalPiece.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "kinds/pieces/PiecePowers.h"

using D = VynBoardDirection;
using namespace piecekinds;

bool VynHorizontalPiece::createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) {
    return swipeLength >= gm()->minSwipeMatch + 2 && becomeSpecial(gp, *this);
}

bool VynHorizontalPiece::performPower(ArrayRef arrayRef) {
    doHorizontalPower(arrayRef);
    // False leaves the destruction of the piece itself to the caller; the power only clears the
    // cells around it.
    return false;
}

bool VynHorizontalPiece::powerMerge(const std::vector<VynBoard*>&, VynGamePiece& target, VynGamePiece&,
                                    ArrayRef arrayRef, bool isACheck) {
    if (!isLineKind(target.pd)) return false;
    // A check only reports that the pair would merge and leaves the board untouched.
    if (!isACheck) doPowerMergeHV(arrayRef);
    return true;
}

void VynHorizontalPiece::doHorizontalPower(ArrayRef arrayRef) {
    const VynBoard* c = gm()->iBoard(arrayRef);
    if (!c) return;
    raiseRunningPowers();
    if (gm()->boardType == VynBoardType::Hexagon) {
        showEffect(VynanimType::ARROWTLBR, arrayRef);
        showEffect(VynanimType::ARROWTRBL, arrayRef);
        playSound(PowerSound::Arrow);
        for (D d : {D::TopLeft, D::TopRight, D::BottomLeft, D::BottomRight}) destroyLine(*c, d, scorePerPiece);
    } else {
        showEffect(VynanimType::ARROWH, arrayRef);
        playSound(PowerSound::Arrow);
        destroyLine(*c, D::Left, scorePerPiece);
        destroyLine(*c, D::Right, scorePerPiece);
    }
    startDelayTimeProcess(*this);
}

void VynHorizontalPiece::doPowerMergeHV(ArrayRef arrayRef) {
    const VynBoard* c = gm()->iBoard(arrayRef);
    // Looked up before raiseRunningPowers, so this return leaves no raise without the
    // startDelayTimeProcess that follows it.
    if (!c) return;
    playSound(PowerSound::Arrow);
    raiseRunningPowers();
    doHorizontalPower(arrayRef);
    showEffect(VynanimType::ARROWV, arrayRef);
    destroyLine(*c, D::Top, scorePerPiece);
    destroyLine(*c, D::Bottom, scorePerPiece);
    startDelayTimeProcess(*this);
}
