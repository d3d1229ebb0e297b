#pragma once
#include "board/VynPieceDefinition.h"

// The collectable: it comes down with refills while the level rules allow one more, takes the
// kind's skins in turn, is listed by the level rules when made, and is collected by them on one of
// the level's goal cells. Collected or destroyed, it sounds and shows its effect.
class VynTreasurePiece : public VynPieceDefinition {
public:
    VynPieceDefinition* chanceToSpawnThis(int x, int y) override;
    // The k-th treasure of the level takes skin k modulo the number of skins.
    int skinToUseDuringSpawn(int x, int y) override;
    void onPieceCreated(VynGamePiece& gp) override;
    void onPieceDestroyed(VynGamePiece& gp) override;
};
