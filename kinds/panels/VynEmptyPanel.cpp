/*
 * Answers the gravity question afresh on each call from the manager's count; without a cell or
 * manager the answer is no.
 */
#include "kinds/panels/VynEmptyPanel.h"

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"

bool VynEmptyPanel::allowsGravity(VynBoardPanel& bp) {
    const VynBoard* cell = bp.master;
    return cell && cell->gm && cell->gm->countBlockedUnfilled(cell->x(), cell->y(), true) > 0;
}
