/*
 * Plays the effects and hands the tapped cell to boardSweep; without a manager it only counts as
 * spent.
 */
#include "kinds/boosters/Special6Boost.h"

#include "board/VynGameManager.h"
#include "kinds/pieces/PiecePowers.h"

using namespace piecekinds;

bool Special6Boost::performPower(int x, int y) {
    if (!sgm()) return true;
    playSound(PowerSound::Bomb);
    showEffect(VynanimType::CIRCLEZOOM, {x, y});
    showEffect(VynanimType::Special6, {x, y});
    boardSweep({x, y}, scorePerPiece);
    return true;
}
