/*
 * Brings the collectable into play under the level rules, which decide whether a refill may be
 * one, count it and list it once created.
 */
#include "kinds/pieces/VynTreasurePiece.h"

#include "board/VynBoard.h"
#include "board/VynGamePiece.h"
#include "board/VynUtils.h"
#include "kinds/pieces/PiecePowers.h"
#include "rules/VynWinningConditions.h"

// Without level rules (a scene that has none) no treasure is offered or listed.

VynPieceDefinition* VynTreasurePiece::chanceToSpawnThis(int, int) {
    return VynUtils::wc && VynUtils::wc->canSpawnTreasure() ? this : nullptr;
}

int VynTreasurePiece::skinToUseDuringSpawn(int, int) {
    if (!VynUtils::wc) return 0;
    // Choosing the skin also counts the treasure, so call this once per spawn. With 3 skins the
    // first treasure takes skin 1, the second 2, the third 0.
    const int spawned = ++VynUtils::wc->treasuresSpawned;
    const int skins = static_cast<int>(skin().size());
    return skins > 0 ? spawned % skins : 0;
}

void VynTreasurePiece::onPieceCreated(VynGamePiece& gp) {
    if (VynUtils::wc) VynUtils::wc->addTreasure(gp);
}

void VynTreasurePiece::onPieceDestroyed(VynGamePiece& gp) {
    piecekinds::playSound(piecekinds::PowerSound::TreasureCollected);
    if (gp.master) piecekinds::showEffect(VynanimType::TREASURECOLLECTED, gp.master->arrayRef);
}
