/*
 * Runs the bomb's blast and its merges with line pieces and other bombs. powerMerge chooses by the
 * target's kind: a line piece leads straight to doPowerMergeX, a bomb to the routine
 * doPowerMergeXX, which uses doPowerMergeX and doBombPower for a first round and blasts again
 * after 2 s. With isACheck it answers without starting either.
 */
#include "kinds/pieces/VynBombPiece.h"

#include <initializer_list>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "kinds/pieces/PiecePowers.h"

using D = VynBoardDirection;
using namespace piecekinds;

bool VynBombPiece::createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) {
    // With minSwipeMatch 3 a chain needs 6 pieces; a shorter one stops at the comparison and
    // becomeSpecial is not called.
    return swipeLength >= gm()->minSwipeMatch + 3 && becomeSpecial(gp, *this);
}

bool VynBombPiece::performPower(ArrayRef arrayRef) {
    doBombPower(arrayRef, 1);
    return false;
}

bool VynBombPiece::powerMerge(const std::vector<VynBoard*>&, VynGamePiece& target, VynGamePiece& refPiece,
                              ArrayRef arrayRef, bool isACheck) {
    if (isLineKind(target.pd)) {
        if (!isACheck) doPowerMergeX(arrayRef, 1, target, refPiece);
        return true;
    }
    if (!isBombKind(target.pd)) return false;
    if (!isACheck) {
        // Shared records keep both pieces alive across the routine's wait, which plain references
        // would not.
        auto targetRecord = recordOf(target), refRecord = recordOf(refPiece);
        if (!targetRecord || !refRecord) return false;
        startRoutine(doPowerMergeXX(2, std::move(targetRecord), std::move(refRecord)));
    }
    return true;
}

void VynBombPiece::doBombPower(ArrayRef arrayRef, int radius) {
    if (!gm()->iBoard(arrayRef)) return;
    showEffect(VynanimType::BOMB, arrayRef);
    playSound(PowerSound::Bomb);
    // The delay is the same 0.1 s whatever a cell's distance from the centre.
    for (VynBoard* cell : gm()->getBoardsFromDistance(arrayRef, radius))
        gm()->destroyInTime(*cell, 0.1f, scorePerPiece);
}

void VynBombPiece::doPowerMergeX(ArrayRef arrayRef, int radius, VynGamePiece& target, VynGamePiece& refPiece) {
    VynGameManager& manager = *gm();
    const VynBoard* c = manager.iBoard(arrayRef);
    if (!c) return;
    if (target.master) manager.destroyInTimeMarked(*target.master, 0, scorePerPiece);
    if (refPiece.master) manager.destroyInTimeMarked(*refPiece.master, 0, scorePerPiece);
    doBombPower(arrayRef, radius);
    playSound(PowerSound::Arrow);
    // Every line starts one cell out: the cells next to its start are the blast's.
    auto lines = [this](const VynBoard& from, std::initializer_list<D> directions) {
        for (D d : directions) destroyLine(from, d, scorePerPiece, true);
    };
    lines(*c, {D::Top, D::Bottom});
    showEffect(VynanimType::ARROWV, arrayRef);
    if (manager.boardType == VynBoardType::Square) {
        showEffect(VynanimType::ARROWVH, arrayRef);
        lines(*c, {D::Left, D::Right});
        // With the centre's own lines this makes three rows and three columns; a neighbour missing
        // at the edge is left out. From column 4, a row's lines start at columns 2 and 6, since 3
        // and 5 are left to the blast.
        for (const VynBoard* row : {c->top, c->bottom})
            if (row) {
                showEffect(VynanimType::ARROWH, row->arrayRef);
                lines(*row, {D::Left, D::Right});
            }
        for (const VynBoard* column : {c->left, c->right})
            if (column) {
                showEffect(VynanimType::ARROWV, column->arrayRef);
                lines(*column, {D::Top, D::Bottom});
            }
    } else if (manager.boardType == VynBoardType::Hexagon) {
        showEffect(VynanimType::ARROWTLBR, arrayRef);
        showEffect(VynanimType::ARROWTRBL, arrayRef);
        // With Top and Bottom above, these complete the six directions of a hexagonal cell.
        lines(*c, {D::TopLeft, D::TopRight, D::BottomLeft, D::BottomRight});
    }
}

engine::Routine VynBombPiece::doPowerMergeXX(int radius, std::shared_ptr<VynGamePiece> target,
                                             std::shared_ptr<VynGamePiece> refPiece) {
    VynGameManager& manager = *gm();
    // Raised first and lowered by the routine started last, so the count covers both waits: 2 s
    // here and 2 s there, about 4 s in all.
    raiseRunningPowers();
    manager.destroyInTimeMarked(*target->master, 2.1f, scorePerPiece);
    manager.destroyInTimeMarked(*refPiece->master, 2.1f, scorePerPiece);
    // Read before the pulses start to change it; both pieces get this one value.
    const engine::Vec3 s = visualScale(*refPiece);
    pulse(*target, s);
    pulse(*refPiece, s);
    doPowerMergeX(target->master->arrayRef, radius, *target, *refPiece);
    doBombPower(refPiece->master->arrayRef, radius);
    co_await engine::waitSeconds(2);
    // The bombs may have fallen meanwhile: their cells are where they are now.
    doBombPower(target->master->arrayRef, 1);
    doBombPower(refPiece->master->arrayRef, 1);
    startDelayTimeProcess(*this);
}
