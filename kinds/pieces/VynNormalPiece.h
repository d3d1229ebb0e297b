#pragma once
#include <vector>

#include "board/VynPieceDefinition.h"

// The plain coloured piece: element 0 of a level's piece kinds, the one random refills use. It
// chains by colour and has no power. With `weightedSpawn` it claims every refill and draws the new
// piece's colour by the weights of the colours in play.
class VynNormalPiece : public VynPieceDefinition {
public:
    bool weightedSpawn = false;
    std::vector<int> weights;  // by colour number; at most 9 count
    int totalWeight = 0;       // of the colours in play, when the scene starts
    int selected = 0;          // the last draw, 1 … totalWeight
    int addedWeight = 0;       // running sum during a draw

    void start() override;
    VynPieceDefinition* chanceToSpawnThis(int, int) override { return weightedSpawn ? this : nullptr; }
    // The first colour in play with a weight of 1 or more whose running sum exceeds the draw;
    // colour 0 when none does.
    int skinToUseDuringSpawn(int, int) override;

private:
    int coloursWeighed() const;
};
