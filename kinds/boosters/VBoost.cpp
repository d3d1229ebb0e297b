/*
 * Clears the tapped cell at once and both halves of its column outward, 0.1 s apart; where there
 * is no cell it changes nothing yet still answers true.
 */
#include "kinds/boosters/VBoost.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "kinds/pieces/PiecePowers.h"

using namespace piecekinds;

bool VBoost::performPower(int x, int y) {
    VynGameManager* gm = sgm();
    const VynBoard* cell = gm ? gm->iBoard(x, y) : nullptr;
    if (!cell) return true;
    gm->destroyInTime(x, y, 0, scorePerPiece);
    showEffect(VynanimType::ARROWV, {x, y});
    playSound(PowerSound::Arrow);
    destroyLine(*cell, VynBoardDirection::Top, scorePerPiece);
    destroyLine(*cell, VynBoardDirection::Bottom, scorePerPiece);
    return true;
}
