/*
 * Sweeps the whole board from the six's cell. performPower makes sure the cell holds a piece and
 * passes it to doSpecial6Power, which marks the six before it starts the wave.
 */
#include "kinds/pieces/VynSpecialSix.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "kinds/pieces/PiecePowers.h"

using namespace piecekinds;

bool VynSpecialSix::useAsFirstSwipe(VynGamePiece&, bool) {
    VynSwipeManager::allowAnyColorOnce();
    return true;
}

bool VynSpecialSix::createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) {
    const int colour = 0;
    // With a minSwipeMatch of 3 this takes a chain of 9.
    return swipeLength >= gm()->minSwipeMatch + 6 && becomeSpecial(gp, *this, &colour);
}

bool VynSpecialSix::performPower(ArrayRef arrayRef) {
    VynBoard* cell = gm()->iBoard(arrayRef);
    if (!cell || !cell->isFilled()) return false;
    doSpecial6Power(arrayRef, *cell->piece());
    return true;
}

void VynSpecialSix::doSpecial6Power(ArrayRef arrayRef, VynGamePiece& refPiece) {
    // Tested ahead of the sound and raiseRunningPowers, so a piece without a cell starts nothing.
    if (!refPiece.master) return;
    playSound(PowerSound::Bomb);
    showEffect(VynanimType::CIRCLEZOOM, refPiece.master->arrayRef);
    raiseRunningPowers();
    showEffect(VynanimType::Special6, arrayRef);
    gm()->destroyInTimeMarked(*refPiece.master, 0, scorePerPiece);
    boardSweep(arrayRef, scorePerPiece);
    startDelayTimeProcess(*this);
}
