#pragma once
#include <string>
#include <vector>

#include "board/VynEnums.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}
class VynBoard;
class VynGameManager;
class VynGamePiece;

// The designer's values of a piece kind, apart from its behaviour. Skins are template ids, index =
// colour.
struct VynPieceDefinitionFields {
    bool isSpecial = false;
    bool isDestructible = true;
    bool allowGravity = true;
    bool landslideEffect = false;
    bool ignoreReset = false;
    int scorePerPiece = 0;
    SkinList skinListToUse = SkinList::SquareList;
    std::vector<std::string> skinSquare;
    std::vector<std::string> skinHex;
};

// A piece kind. The board asks these operations; kinds override them. With `isBoardCheck` or
// `isACheck` set an operation must answer without changing the board.
class VynPieceDefinition : public engine::Component, public VynPieceDefinitionFields {
public:
    VynGameManager* gm() const;
    const std::vector<std::string>& skin() const;

    virtual void onGameStart(VynBoard&) {}
    virtual void onPieceCreated(VynGamePiece&) {}
    virtual void onPieceDestroyed(VynGamePiece&) {}
    virtual void onPieceClicked(VynGamePiece&) {}
    virtual void onPlayerMove(VynBoard&) {}
    virtual void onBoardStabilize(VynBoard&) {}
    virtual void splashDamage(VynBoard&) {}
    // The template id of colour `num`; empty when the list has no such skin.
    virtual const std::string& getSkin(int num);
    // A kind that claims the refill of cell (x, y) answers the kind to spawn.
    virtual VynPieceDefinition* chanceToSpawnThis(int, int) { return nullptr; }
    virtual int skinToUseDuringSpawn(int, int) { return 0; }
    virtual void extraPiecePositioning(engine::GameObject&) {}
    virtual int minSwipeDistance(VynGamePiece&) { return 1; }
    virtual int maxSwipeDistance(VynGamePiece&) { return 1; }
    // Specials refuse; otherwise the chain takes this piece's colour.
    virtual bool useAsFirstSwipe(VynGamePiece& gp, bool isBoardCheck);
    virtual bool addToSwipeChain(VynGamePiece& gp, int swipeColor, bool isBoardCheck);
    virtual void onSwipeAdded(VynGamePiece&, bool) {}
    virtual void onSwipeRemoved(VynGamePiece&, bool) {}
    virtual void onSwipeFailed(VynGamePiece&) {}
    // A piece marked for destruction is left to the power that marked it; any other is validated.
    virtual void onSwipeValidating(VynGamePiece& gp);
    // True when this kind has turned `gp` (the chain's last piece) into its special.
    virtual bool createPowerAtSwipeEnd(VynGamePiece&, int) { return false; }
    virtual void onSwipeBackTracked(VynGamePiece&, bool) {}
    // True when the kind's power has started and owns the piece's destruction from now on.
    virtual bool performPower(ArrayRef) { return false; }
    virtual bool powerMerge(const std::vector<VynBoard*>&, VynGamePiece&, VynGamePiece&, ArrayRef, bool) {
        return false;
    }
    // Whether powerMerge can ever answer yes: a search need not ask a pair of kinds that cannot.
    virtual bool mergesPowers() const { return false; }

    // What the kinds found this kind to be, in marks of their own (0: not asked yet). A merge asks
    // it of the two pieces of every pair a chain or a hint search tries; the kind never changes.
    mutable unsigned kindMarks = 0;

protected:
    VynPieceDefinition() = default;
    // Score, splash the neighbours, let a kind claim the chain's last cell, destroy.
    void validateChainPiece(VynGamePiece& gp);
};
