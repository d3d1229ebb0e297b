/*
 * Passes level events to the piece and panel kinds they concern, then to the subscribed hooks;
 * some events go to hooks alone. Board-wide events walk the cells through the game manager, and
 * without one that part is skipped while the hooks still run. onPreGameStart empties the hooks, so
 * subscriptions must come after it.
 */
#include "board/VynRelay.h"

#include "presentation/VynAudioPlayer.h"
#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"

void VynRelay::onPreGameStart() {
    // Grouped by signature, since a braced list of pointers needs one type; a new hook must be
    // added here by hand.
    for (onEventDelegate* h : {&dlgOnGameStart, &dlgOnPlayerMove, &dlgOnBoardStabilize, &dlgOnCombo, &dlgOnComboEnd,
                               &dlgOnNoMoreMoves, &dlgOnBoardReset})
        h->clear();
    for (onEventDelegateSwipe* h : {&dlgOnSwipeAdded, &dlgOnSwipeRemoved, &dlgOnSwipeBackTracked}) h->clear();
    dlgOnSwipeFailed.clear();
    dlgOnSwipeValidating.clear();
    dlgOnSwipeValidated.clear();
    dlgOnScoreIssue.clear();
    dlgOnPieceClick.clear();
    dlgOnPanelClick.clear();
}

void VynRelay::onGameStart() { dlgOnGameStart(); }

void VynRelay::onPlayerMove() {
    if (VynGameManager* gm = VynUtils::gm)
        gm->forEachCell([](VynBoard& cell) {
            // The panel is read after the piece's kind has acted, so it reflects what that kind
            // did to the cell.
            if (cell.isFilled()) cell.pd()->onPlayerMove(cell);
            if (cell.panel && cell.panel->pnd) cell.panel->pnd->onPlayerMove(*cell.panel);
        });
    dlgOnPlayerMove();
}

void VynRelay::onBoardStabilize() {
    // Ends the combo first, so the kinds are told of the stable board after currentCombo went back
    // to 0.
    onComboEnd();
    if (VynGameManager* gm = VynUtils::gm)
        gm->forEachCell([](VynBoard& cell) {
            if (cell.isFilled()) cell.pd()->onBoardStabilize(cell);
            if (cell.panel && cell.panel->pnd) cell.panel->pnd->onBoardStabilize(*cell.panel);
        });
    dlgOnBoardStabilize();
}

void VynRelay::onCombo() { dlgOnCombo(); }

void VynRelay::onComboEnd() {
    if (VynGameManager* gm = VynUtils::gm) {
        if (VynAudioPlayer* audio = gm->audioScript) {
            // Tested from the highest down: a combo of 7 fails the first test and plays the middle
            // sound, and 3 plays none.
            if (gm->currentCombo >= 8)
                audio->comboHighFx.play();
            else if (gm->currentCombo >= 6)
                audio->comboMidFx.play();
            else if (gm->currentCombo >= 4)
                audio->comboLowFx.play();
        }
        // Reset before the hook runs, so its subscribers read 0 and not the combo reached.
        gm->currentCombo = 0;
    }
    dlgOnComboEnd();
}

void VynRelay::onNoMoreMoves() { dlgOnNoMoreMoves(); }

void VynRelay::onBoardReset() {
    VynSwipeManager::voidCurrentSwipe();
    dlgOnBoardReset();
}

void VynRelay::onPieceClick(int x, int y) {
    if (VynGameManager* gm = VynUtils::gm)
        if (VynBoard* cell = gm->iBoard(x, y); cell && cell->isFilled()) cell->pd()->onPieceClicked(*cell->piece());
    // Looks the cell up again, so the panel's kind hears the click even if the piece is gone. The
    // panel hook therefore runs before the piece hook.
    onPanelClick(x, y);
    dlgOnPieceClick(x, y);
}

void VynRelay::onPanelClick(int x, int y) {
    if (VynGameManager* gm = VynUtils::gm)
        if (VynBoard* cell = gm->iBoard(x, y); cell && cell->panel && cell->panel->pnd)
            cell->panel->pnd->onPanelClicked(*cell->panel);
    dlgOnPanelClick(x, y);
}

int VynRelay::onScoreIssue(int scoreGain, int x, int y) {
    // A hook without subscribers would answer 0 and lose the gain, hence the test. With several,
    // each gets the original gain and the last answer counts.
    return dlgOnScoreIssue.empty() ? scoreGain : dlgOnScoreIssue(scoreGain, x, y);
}

void VynRelay::onSwipeAdded(VynGamePiece& gp, bool isBoardCheck) {
    if (gp.pd) gp.pd->onSwipeAdded(gp, isBoardCheck);
    dlgOnSwipeAdded(gp, isBoardCheck);
}

void VynRelay::onSwipeRemoved(VynGamePiece& gp, bool isBoardCheck) {
    if (gp.pd) gp.pd->onSwipeRemoved(gp, isBoardCheck);
    dlgOnSwipeRemoved(gp, isBoardCheck);
}

void VynRelay::onSwipeBackTracked(VynGamePiece& gp, bool isBoardCheck) {
    if (gp.pd) gp.pd->onSwipeBackTracked(gp, isBoardCheck);
    dlgOnSwipeBackTracked(gp, isBoardCheck);
}

void VynRelay::onSwipeFailed(VynGamePiece& gp) { dlgOnSwipeFailed(gp); }

void VynRelay::onSwipeValidating(VynGamePiece& gp) {
    // The default answer scores the piece and destroys it, so subscribers of the hook may find gp
    // already without a kind.
    if (gp.pd) gp.pd->onSwipeValidating(gp);
    dlgOnSwipeValidating(gp);
}

void VynRelay::onSwipeValidated(bool status, int ChainLength) { dlgOnSwipeValidated(status, ChainLength); }
