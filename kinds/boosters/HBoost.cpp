/*
 * Clears the tapped cell, then lines running out from it in opposite directions: left and right,
 * or all four diagonals on a hexagon board.
 */
#include "kinds/boosters/HBoost.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "kinds/pieces/PiecePowers.h"

using namespace piecekinds;

bool HBoost::performPower(int x, int y) {
    VynGameManager* gm = sgm();
    const VynBoard* cell = gm ? gm->iBoard(x, y) : nullptr;
    if (!cell) return true;
    gm->destroyInTime(x, y, 0, scorePerPiece);
    // The hexagon branch has no Left or Right line; its two slanted lines need four directions,
    // and each gets its own arrow effect.
    if (gm->boardType == VynBoardType::Hexagon) {
        showEffect(VynanimType::ARROWTLBR, {x, y});
        showEffect(VynanimType::ARROWTRBL, {x, y});
        playSound(PowerSound::Arrow);
        for (VynBoardDirection d : {VynBoardDirection::TopLeft, VynBoardDirection::TopRight, VynBoardDirection::BottomLeft,
                                    VynBoardDirection::BottomRight})
            destroyLine(*cell, d, scorePerPiece);
    } else {
        showEffect(VynanimType::ARROWH, {x, y});
        playSound(PowerSound::Arrow);
        destroyLine(*cell, VynBoardDirection::Left, scorePerPiece);
        destroyLine(*cell, VynBoardDirection::Right, scorePerPiece);
    }
    return true;
}
