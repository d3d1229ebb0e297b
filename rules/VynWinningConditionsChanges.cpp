// The board changes a level schedules: spreads after a move, shaded panels placed at the start,
// and the timed creations.
#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "engine/Engine.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "kinds/panels/VynBlockPanel.h"
#include "kinds/panels/VynFrostPanel.h"
#include "kinds/panels/VynLockedPanel.h"
#include "kinds/panels/VynRockPanel.h"
#include "kinds/panels/VynShadedPanel.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "presentation/VynAudioPlayer.h"
#include "rules/VynWinningConditions.h"

// Changes random cells of the board for levels whose panels spread, whose pieces change colour or
// which create things on a timer. After a move, ConvertPannel runs one spread per panel kind
// through spreadAfterMove, which recounts that kind, compares it with the total kept from before
// and converts cells if nothing was worn down. SetConvertPanel has to set those totals before the
// move they are compared with. The timed creations go through createForTime instead, which ignores
// the kept totals. Both paths end in ConvertPannelHandling, which converts at most one cell per
// call.
void VynWinningConditions::playConvertingSound() const {
    if (VynGameManager* g = gm(); g && g->audioScript) g->audioScript->convertingSpecialFx.play();
}

void VynWinningConditions::ConvertPannelHandling(VynPanelDefinition* pnd, int streng) {
    VynGameManager* g = gm();
    // Without a game manager, a panel definition or a cell to draw, the call does nothing, so a
    // loop asking for three panels may place fewer.
    VynBoard* cell = g && pnd ? getRandomBoard() : nullptr;
    if (!cell) return;
    if (g->animScript) g->animScript->doAnim(VynanimType::CONVERTSPEC, cell->arrayRef);
    // Hands the cell its own piece kind and slot number again before the panel goes on. The drawn
    // cell must hold a piece, because piece() is dereferenced without a check.
    cell->convertToSpecialNoDestroy(cell->pd(), cell->piece()->slotNum);
    cell->pieceConvertToPannelNoDestroy(pnd, streng);
}

// The references left and totalPrevious are bound to the kind's own counters, so recount must be
// the method that refreshes that same left. Say the total was 6 and 5 are left: the move wore one
// down, nothing spreads and 5 is stored. If the next move still leaves 5, count cells are
// converted and the new, higher count is stored.
void VynWinningConditions::spreadAfterMove(bool enabled, int& left, int& totalPrevious,
                                           void (VynWinningConditions::*recount)(), VynPanelDefinition* pnd,
                                           int count, int streng) {
    if (!enabled) return;
    (this->*recount)();
    int n = left;
    // Only while some is left, and only after a move that wore none of it down.
    if (n != 0 && n >= totalPrevious) {
        playConvertingSound();
        for (int i = 0; i < count; ++i) ConvertPannelHandling(pnd, streng);
        (this->*recount)();
        // The local n is a copy, so it is read again after the recount; otherwise the panels just
        // added would be missing from the stored total and the next move would be compared with
        // too low a number.
        n = left;
    }
    totalPrevious = n;
}

// The flag, both counters, the recount, the panel kind, the number and the strength must all
// belong to one kind; the three methods below follow the same pattern.
void VynWinningConditions::IceConvertPannel() {
    spreadAfterMove(iceConvertRandom, iceLeft, iceTotalPrevious, &VynWinningConditions::CheckTotalIce,
                    panelKind<VynFrostPanel>(), numIceConvert, strengIce);
}

void VynWinningConditions::LockConvertPannel() {
    spreadAfterMove(lockConvertRandom, lockLeft, lockTotalPrevious, &VynWinningConditions::CheckTotalLock,
                    panelKind<VynLockedPanel>(), numLockConvert, strengLock);
}

void VynWinningConditions::RockConvertPannel() {
    spreadAfterMove(rockConvertRandom, rockLeft, rockTotalPrevious, &VynWinningConditions::CheckTotalRock,
                    panelKind<VynRockPanel>(), numRockConvert, strengRock);
}

void VynWinningConditions::BlockConvertPannel() {
    spreadAfterMove(blockConvertRandom, blockLeft, blockTotalPrevious, &VynWinningConditions::CheckTotalBlock,
                    panelKind<VynBlockPanel>(), numBlockConvert, strengBlock);
}

void VynWinningConditions::recolourRandomPiece() {
    VynGameManager* g = gm();
    VynBoard* cell = g ? getRandomBoard() : nullptr;
    if (!cell) return;
    // The upper bound is left out of the draw, so five active types give 0 to 4. The colour drawn
    // may be the one the piece already has.
    const int colour = g->engine().random().range(0, g->NumOfActiveType);
    if (g->animScript) g->animScript->doAnim(VynanimType::CONVERTSPEC, cell->arrayRef);
    if (auto* plain = pieceKind<VynNormalPiece>()) cell->convertToSpecialNoDestroy(plain, colour);
}

// Pieces have no count to compare, so this runs whenever the flag is set, whether or not the move
// achieved anything.
void VynWinningConditions::PieceConvert() {
    if (!pieceConvertRandom) return;
    playConvertingSound();
    for (int i = 0; i < numPieceConvert; ++i) recolourRandomPiece();
}

// Works in two ways: before play it places numShaded panels outright, and during play it becomes
// an ordinary spread that a move can hold off by wearing a shade down.
void VynWinningConditions::RandomShadedStartGame() {
    if (!shadedConvertRandom && !isPannelCreateForTime) return;
    if (playGame) {
        // The flags were tested above, and isPannelCreateForTime alone is enough to get here, so
        // the spread is told it is enabled.
        spreadAfterMove(true, shadesLeft, shadedTotalPrevious, &VynWinningConditions::CheckTotalShade,
                        panelKind<VynShadedPanel>(), numShaded, strengShaded);
        return;
    }
    playConvertingSound();
    for (int i = 0; i < numShaded; ++i) ConvertPannelHandling(panelKind<VynShadedPanel>(), strengShaded);
}

void VynWinningConditions::ConvertPannel() {
    // Turning levels spread after each turn instead.
    if (hasCameraRotation()) return;
    IceConvertPannel();
    LockConvertPannel();
    RockConvertPannel();
    BlockConvertPannel();
    PieceConvert();
    // Without the playGame test this call would place the starting panels again;
    // DelayStartRandomShaded does that before play.
    if (playGame) RandomShadedStartGame();
}

// Takes the totals that spreadAfterMove compares with. Run after a move instead of before it, it
// would hide what the move wore down, and the panels would spread anyway.
void VynWinningConditions::SetConvertPanel() {
    if (!iceConvertRandom && !rockConvertRandom && !lockConvertRandom && !blockConvertRandom &&
        !(shadedConvertRandom && playGame) && !hasCameraRotation())
        return;
    CheckTotalIce();
    CheckTotalRock();
    CheckTotalLock();
    CheckTotalBlock();
    CheckTotalShade();
    // The copies must follow the recounts, or they would keep the counts of an earlier board.
    iceTotalPrevious = iceLeft;
    lockTotalPrevious = lockLeft;
    rockTotalPrevious = rockLeft;
    blockTotalPrevious = blockLeft;
    shadedTotalPrevious = shadesLeft;
}

engine::Routine VynWinningConditions::DelayStartRandomShaded() {
    if (!playGame) RandomShadedStartGame();
    co_await engine::waitSeconds(0.5);
    startRoutine("updateStatus", updateStatus());
}

// Unlike the spread after a move, this neither looks at the previous total nor recounts
// afterwards, so left keeps the number from before the new panels until the next recount.
void VynWinningConditions::createForTime(int& left, void (VynWinningConditions::*recount)(),
                                         VynPanelDefinition* pnd, int count, int streng) {
    (this->*recount)();
    // Only a kind still on the board thickens.
    if (left <= 0) return;
    playConvertingSound();
    for (int i = 0; i < count; ++i) ConvertPannelHandling(pnd, streng);
}

void VynWinningConditions::CreateShadedRandomForTime() {
    // The timed strengths are passed on less one, so a setting of 3 arrives as 2, while the
    // spreads after a move pass theirs unchanged.
    createForTime(shadesLeft, &VynWinningConditions::CheckTotalShade, panelKind<VynShadedPanel>(), numCreateShaded,
                  strengShadedCreate - 1);
}

void VynWinningConditions::CreateBlockRandomForTime() {
    createForTime(blockLeft, &VynWinningConditions::CheckTotalBlock, panelKind<VynBlockPanel>(), numCreateBlock,
                  strengBlockCreate - 1);
}

void VynWinningConditions::CreateIceRandomForTime() {
    createForTime(iceLeft, &VynWinningConditions::CheckTotalIce, panelKind<VynFrostPanel>(), numCreateIce,
                  strengIceCreate - 1);
}

void VynWinningConditions::CreateLockRandomForTime() {
    createForTime(lockLeft, &VynWinningConditions::CheckTotalLock, panelKind<VynLockedPanel>(), numCreateLock,
                  strengLockCreate - 1);
}

void VynWinningConditions::CreateRockRandomForTime() {
    createForTime(rockLeft, &VynWinningConditions::CheckTotalRock, panelKind<VynRockPanel>(), numCreatRock,
                  strengRockCreate - 1);
}

// Uses the same numPieceConvert as PieceConvert but does not test pieceConvertRandom, so the
// caller decides whether it applies.
void VynWinningConditions::CreatePieceRandomForTime() {
    playConvertingSound();
    for (int i = 0; i < numPieceConvert; ++i) recolourRandomPiece();
}
