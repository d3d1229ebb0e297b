/*
 * Digs out one plain piece. performPower refuses an empty or special cell before anything starts,
 * so useBooster keeps the stock; otherwise the routine does the removal.
 */
#include "kinds/boosters/ShovelBoost.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynPieceDefinition.h"
#include "kinds/pieces/PiecePowers.h"

using namespace piecekinds;

bool ShovelBoost::performPower(int x, int y) {
    if (VynGameManager* gm = sgm()) {
        const VynBoard* cell = gm->iBoard(x, y);
        if (!cell || !cell->isFilled() || cell->pd()->isSpecial) return false;
    }
    startRoutine("specialShovelBooster", specialShovelBooster(x, y));
    return true;
}

engine::Routine ShovelBoost::specialShovelBooster(int x, int y) {
    if (VynGameManager* gm = sgm()) {
        playSound(PowerSound::Match);
        showEffect(VynanimType::CONVERTSPEC, {x, y});
        // Marked: the piece goes without its power and whatever its panel holds it with.
        gm->destroyInTimeMarked(x, y, 0, scorePerPiece);
    }
    // This co_await is what makes the body a coroutine, as returning a Routine requires; no work
    // follows it.
    co_await engine::waitSeconds(0);
}
