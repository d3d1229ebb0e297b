/*
 * Passes pointer events on a piece to the chain and the relay. The cell is looked up at each
 * event, so a changed arrayRef counts at once.
 */
#include "board/VynPieceTracker.h"

#include "board/VynGameManager.h"
#include "board/VynRelay.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"

VynGameManager* VynPieceTracker::gm() const { return VynUtils::gm; }

void VynPieceTracker::onPointerDown() {
    if (gm()) VynSwipeManager::swipeStart(gm()->iBoard(arrayRef));
}

void VynPieceTracker::onPointerEnter() {
    if (gm()) VynSwipeManager::swipeCall(gm()->iBoard(arrayRef));
}

void VynPieceTracker::onPointerClick() { VynRelay::onPieceClick(x(), y()); }
