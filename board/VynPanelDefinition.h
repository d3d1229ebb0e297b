#pragma once
#include <string>
#include <vector>

#include "board/VynEnums.h"
#include "engine/Component.h"

class VynBoard;
class VynBoardPanel;
class VynGameManager;

// The designer's values of a panel kind, apart from its behaviour. Skins are template ids, index =
// remaining durability.
struct VynPanelDefinitionFields {
    bool isInFront = false;
    bool hasStartingPiece = true;
    bool hasDefaultPanel = true;
    bool hasNoSkin = false;
    int defaultStrength = 0;
    SkinList skinListToUse = SkinList::SquareList;
    std::vector<std::string> skinSquare;
    std::vector<std::string> skinHex;
};

// A panel kind. The board never tests a kind: it asks these operations, and kinds override them.
// One definition serves every cell of its kind; the state a hit changes lives on the cell's panel.
class VynPanelDefinition : public engine::Component, public VynPanelDefinitionFields {
public:
    VynGameManager* gm() const;
    // The skin list that applies on the current board.
    const std::vector<std::string>& skin() const;

    // The base hit: sounds and effect, one durability less, taken.
    virtual bool gotHit(VynBoardPanel& bp);
    virtual void onGameStart(VynBoard&) {}
    virtual void onPanelCreate(VynBoardPanel&) {}
    virtual void onPanelDestroy(VynBoardPanel&) {}
    virtual void onPlayerMove(VynBoardPanel&) {}
    virtual void onBoardStabilize(VynBoardPanel&) {}
    virtual void onSkinChange(VynBoardPanel&) {}
    virtual void onPanelClicked(VynBoardPanel&) {}
    // True when the panel reacted to nearby destruction like a hit.
    virtual bool splashDamage(VynBoardPanel&) { return false; }
    virtual bool allowsGravity(VynBoardPanel& bp) = 0;
    virtual bool allowsAppearReplacement(VynBoardPanel& bp) = 0;
    virtual bool isSwippable(VynBoardPanel& bp) = 0;
    virtual bool isDestructible(VynBoardPanel& bp) = 0;
    virtual bool isStealable(VynBoardPanel& bp) = 0;
    virtual bool isFillable(VynBoardPanel& bp) = 0;
    virtual bool isSolid(VynBoardPanel& bp) = 0;
    virtual void playAudioVisuals(VynBoardPanel& bp) = 0;

    // The answers to the gravity questions of a kind that gives the same ones for every panel at
    // all times (a VynSteadyPanel). The refill asks them of many cells on every tick and reads these
    // instead. Null for a kind that answers case by case or acts when asked (a portal entry moves
    // its resting piece on): that kind is asked every time, as the questions come.
    struct GravityAnswers {
        bool allowsGravity, isStealable, isSolid;
    };
    const GravityAnswers* steadyGravity() const { return steady_ ? &steadyAnswers_ : nullptr; }

protected:
    VynPanelDefinition() = default;
    explicit VynPanelDefinition(GravityAnswers steady) : steady_(true), steadyAnswers_(steady) {}

private:
    bool steady_ = false;
    GravityAnswers steadyAnswers_{};
};

