#pragma once
#include <vector>

#include "board/VynEnums.h"
#include "board/VynPanelDefinition.h"

// The entry end of a portal. Its strength is its channel: it feeds the exit (`VynPortalB`) of equal
// strength. It accepts falling pieces while that exit is empty and a cell beyond the exit needs one,
// and a piece that comes to rest in it jumps to the exit and falls on from there.
class VynPortalA : public VynPanelDefinition {
public:
    // Entry i of `boardA` is an entry cell, entry i of `boardB` the exit paired with it.
    std::vector<VynBoard*> boardA, boardB;

    bool gotHit(VynBoardPanel&) override { return false; }
    // Pairs the entry `board` with every exit of equal strength, in grid order.
    void onGameStart(VynBoard& board) override;
    void onPanelCreate(VynBoardPanel& bp) override;
    // The one panel answer that changes the board: a piece resting in the entry moves to the exit.
    bool allowsGravity(VynBoardPanel& bp) override;
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return true; }
    bool isStealable(VynBoardPanel&) override { return false; }
    bool isFillable(VynBoardPanel&) override { return false; }
    bool isSolid(VynBoardPanel&) override { return true; }
    void playAudioVisuals(VynBoardPanel&) override {}

    // The cell one step from `board` in the current gravity direction; may lie outside the board.
    ArrayRef getExitPath(const VynBoard& board) const;
};
