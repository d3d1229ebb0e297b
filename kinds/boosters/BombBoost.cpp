/*
 * Blasts the tapped cell at time 0 and its neighbours at 0.1, so the blast spreads outwards.
 * Without a manager it still counts as spent.
 */
#include "kinds/boosters/BombBoost.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "kinds/pieces/PiecePowers.h"

using namespace piecekinds;

bool BombBoost::performPower(int x, int y) {
    VynGameManager* gm = sgm();
    if (!gm) return true;
    showEffect(VynanimType::BOMB, {x, y});
    playSound(PowerSound::Bomb);
    gm->destroyInTime(x, y, 0, scorePerPiece);
    for (VynBoard* cell : gm->getBoardsFromDistance(ArrayRef{x, y}, 1)) gm->destroyInTime(*cell, 0.1f, scorePerPiece);
    return true;
}
