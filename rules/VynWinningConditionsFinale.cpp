// The finale of a won level: leftover seconds or moves become special pieces, and every special
// left on the board goes off, one at a time. And the count of specials chains make.
#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "engine/Engine.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "kinds/pieces/VynBombPiece.h"
#include "kinds/pieces/VynHorizontalPiece.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "kinds/pieces/VynSpecialFive.h"
#include "kinds/pieces/VynSpecialSix.h"
#include "kinds/pieces/VynVerticalPiece.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"

// Spends what is left of a level on special pieces, sets off the specials on the board, and
// separately tallies new specials by kind. convertTime and convertMoves each pay for one special
// per call, place it through randomSpecialABoard and return false once too little is left, so a
// caller can repeat them. hasRemainingSpecials and popASpecialPiece share one test for what counts
// as a special, so the first is true exactly when the second has something to destroy.
void VynWinningConditions::countNewSpecial(const VynPieceDefinition* pd, bool withNewColour) {
    // A kind that is not available is null in the lists below, so a null pd could otherwise match
    // it and be counted.
    if (!pd) return;
    const std::array<const VynPieceDefinition*, 3> withoutColour{pieceKind<VynHorizontalPiece>(),
                                                                 pieceKind<VynVerticalPiece>(), pieceKind<VynBombPiece>()};
    const std::array<const VynPieceDefinition*, 2> withColour{pieceKind<VynSpecialFive>(), pieceKind<VynSpecialSix>()};
    // Slots 0 to 2 of numBoom are horizontal, vertical and bomb; 3 and 4 are the five and the six.
    // The flag picks which list is searched, so a bomb passed with withNewColour set is not
    // counted.
    size_t index = 0;
    bool found = false;
    if (!withNewColour) {
        for (size_t i = 0; i < withoutColour.size() && !found; ++i)
            if (withoutColour[i] == pd) index = i, found = true;
    } else {
        for (size_t i = 0; i < withColour.size() && !found; ++i)
            if (withColour[i] == pd) index = withoutColour.size() + i, found = true;
    }
    if (found && index < numBoom.size()) numBoom[index] += 1;
}

bool VynWinningConditions::convertTime() {
    // Needs the full price: with 8 seconds left at 5 each, one special is made, and the remaining
    // 3 seconds buy nothing.
    if (secondsPerSpecial > TimeGiven - timeKeeper) return false;
    if (ui()) ui()->LimitLeft();
    randomSpecialABoard();
    // Paid even if no cell could be drawn, so repeated calls still use up the time.
    timeKeeper += secondsPerSpecial;
    return true;
}

bool VynWinningConditions::convertMoves() {
    VynGameManager* g = gm();
    if (!g || allowedMoves - g->moves <= 0) return false;
    if (ui()) ui()->LimitLeft();
    randomSpecialABoard();
    // A last part of `movesPerSpecial` still buys a special.
    allowedMoves -= movesPerSpecial;
    return true;
}

void VynWinningConditions::randomSpecialABoard() {
    VynGameManager* g = gm();
    VynBoard* cell = g ? getRandomBoard() : nullptr;
    if (!cell) return;
    if (g->audioScript) g->audioScript->convertingSpecialFx.play();
    if (g->animScript) g->animScript->doAnim(VynanimType::CONVERTSPEC, cell->arrayRef);
    VynPieceDefinition* special = nullptr;
    // Draws 0, 1 or 2, so the default case is the bomb's equal third.
    switch (g->engine().random().range(0, 3)) {
        case 0: special = pieceKind<VynHorizontalPiece>(); break;
        case 1: special = pieceKind<VynVerticalPiece>(); break;
        default: special = pieceKind<VynBombPiece>(); break;
    }
    if (!special) {
        g->engine().log().warning("No special kind on the piece manager to turn a leftover into; the piece stays");
        return;
    }
    // Made by the finale, not by a chain: not counted for the special-piece goals.
    cell->convertToSpecialNoDestroy(special, cell->piece()->slotNum);
}

namespace {

bool isRemainingSpecial(const VynBoard& cell) {
    // isFilled comes first because pd() is dereferenced after it. Indestructible pieces are left
    // out, or popASpecialPiece could keep choosing one that never goes away.
    return cell.isFilled() && !dynamic_cast<const VynNormalPiece*>(cell.pd()) && cell.pd()->isDestructible;
}

}  // namespace

bool VynWinningConditions::hasRemainingSpecials() const {
    bool any = false;
    if (VynGameManager* g = gm()) g->forEachCell([&](const VynBoard& cell) { any = any || isRemainingSpecial(cell); });
    return any;
}

void VynWinningConditions::popASpecialPiece() {
    VynGameManager* g = gm();
    if (!g) return;
    for (auto& column : g->board)
        for (auto& cell : column)
            if (isRemainingSpecial(*cell)) {
                cell->forceDestroyBox();
                g->notifyBoardHasChanged();
                // Stops after one piece, so the next call scans the board afresh instead of going
                // on through cells this blast may have changed.
                return;
            }
}
