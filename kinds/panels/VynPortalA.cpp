/*
 * Feeds pieces from portal entries to their exits. onGameStart fills boardA and boardB in step,
 * and allowsGravity later looks an entry up in them, so an entry refuses pieces until its pairing
 * is made. The jump happens inside that gravity question, so asking it can change the board.
 */
#include "kinds/panels/VynPortalA.h"

#include <algorithm>

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceTracker.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "kinds/panels/PanelKindFx.h"
#include "kinds/panels/VynPortalB.h"

void VynPortalA::onGameStart(VynBoard& board) {
    if (!board.gm || !board.panel) return;
    const int channel = board.panel->durability;
    board.gm->forEachCell([&](VynBoard& cell) {
        // Durability is the channel: an entry of 2 facing two exits of 2 adds two pairs, both
        // under the same entry.
        if (cell.panel && dynamic_cast<VynPortalB*>(cell.panel->pnd) && cell.panel->durability == channel) {
            boardA.push_back(&board);
            boardB.push_back(&cell);
        }
    });
}

void VynPortalA::onPanelCreate(VynBoardPanel& bp) { panelkinds::spinBackPanel(bp); }

ArrayRef VynPortalA::getExitPath(const VynBoard& board) const {
    const int x = board.x(), y = board.y();
    switch (board.gm ? board.gm->currentGravity : VynGravity::DOWN) {
        case VynGravity::UP: return {x, y + 1};
        case VynGravity::DOWN: return {x, y - 1};
        case VynGravity::LEFT: return {x - 1, y};
        case VynGravity::RIGHT: return {x + 1, y};
    }
    return {x, y - 1};
}

bool VynPortalA::allowsGravity(VynBoardPanel& bp) {
    // Only the first pairing of an entry is ever used.
    const auto at = std::find(boardA.begin(), boardA.end(), bp.master);
    if (at == boardA.end()) return false;
    VynBoard& a = **at;
    VynBoard& b = *boardB[at - boardA.begin()];
    VynGameManager& gm = *a.gm;
    // Taken from the exit cell, not the entry: with gravity down and the exit at (3, 4), this is
    // (3, 3).
    const ArrayRef exit = getExitPath(b);
    if (!gm.iBoard(exit)) return false;
    if (a.isFilled() && !b.isFilled() && !a.isFalling) {
        // The piece rests in the entry: it jumps to the exit at once and falls on from there.
        b.setPiece(a.pieceRecord());
        // Emptied after the exit has taken the record, so a cell holds the piece throughout.
        a.setPiece(nullptr);
        VynGamePiece& piece = *b.piece();
        piece.position = b.position;
        if (engine::GameObject* visual = piece.thisPiece) {
            // A running tween would otherwise go on moving the visual after it is put at the exit.
            gm.engine().tweens().cancel(*visual);
            visual->transform().setPosition({b.position.x, b.position.y, visual->transform().position().z});
            if (piece.tracker) piece.tracker->arrayRef = b.arrayRef;
        }
        b.isFalling = false;
        gm.dropPieces(exit[0], exit[1]);
    }
    // After a jump the exit may still hold the piece, and then the entry refuses the next one.
    return gm.countUnfilled(b.x(), b.y(), true) > 0 && !b.isFilled();
}
