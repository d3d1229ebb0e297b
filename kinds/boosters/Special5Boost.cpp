/*
 * Clears one colour in two steps. performPower refuses empty and special cells, notes the tapped
 * piece's slotNum and starts the routine; that marks the tapped cell, waits two seconds, then
 * destroys the plain pieces that match.
 */
#include "kinds/boosters/Special5Boost.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "kinds/pieces/PiecePowers.h"

using namespace piecekinds;

bool Special5Boost::performPower(int x, int y) {
    VynGameManager* gm = sgm();
    const VynBoard* cell = gm ? gm->iBoard(x, y) : nullptr;
    if (gm && (!cell || !cell->isFilled() || cell->pd()->isSpecial)) return false;
    // The colour is taken now: by the time the blast comes the tapped piece is gone.
    startRoutine("specialFiveBooster", specialFiveBooster(x, y, cell ? cell->piece()->slotNum : -1));
    return true;
}

engine::Routine Special5Boost::specialFiveBooster(int x, int y, int colour) {
    if (!sgm()) {
        co_await engine::waitSeconds(0);
        co_return;
    }
    playSound(PowerSound::MatchFive);
    showEffect(VynanimType::Special5, {x, y});
    sgm()->destroyInTimeMarked(x, y, 2, scorePerPiece);
    co_await engine::waitSeconds(2);
    // Fetched again, since the manager may have gone during the wait.
    VynGameManager* gm = sgm();
    if (!gm) co_return;
    gm->forEachCell([&](VynBoard& c) {
        // Judged after the wait, so the board as it is now counts: with colour 3, a special piece
        // of slotNum 3 stays.
        if (c.isFilled() && !c.pd()->isSpecial && c.piece()->slotNum == colour) gm->destroyInTime(c, 0, scorePerPiece);
    });
    co_await engine::waitSeconds(0);
}
