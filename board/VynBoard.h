#pragma once
#include <array>
#include <memory>
#include <vector>

#include "board/VynBoardPanel.h"
#include "board/VynEnums.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
class VynGameManager;
class VynHUDPopUp;
class VynPanelDefinition;

// One cell of the grid: its panel, its piece, its neighbours, and the flags through which the
// falling, refilling and destroying routines stay out of each other's way.
class VynBoard {
public:
    VynBoard(VynGameManager& gameManager, ArrayRef boardPosition, engine::Vec3 pos);
    VynBoard(const VynBoard&) = delete;
    VynBoard& operator=(const VynBoard&) = delete;

    engine::Vec3 position{};
    engine::Vec3 localPos{};
    std::unique_ptr<VynBoardPanel> panel;
    VynHUDPopUp* scoreHUD = nullptr;
    bool isFalling = false;
    bool isBeingDelayed = false;
    bool mustWait = true;
    ArrayRef arrayRef{};
    VynGameManager* gm = nullptr;
    VynBoard* top = nullptr;
    VynBoard* bottom = nullptr;
    VynBoard* left = nullptr;
    VynBoard* right = nullptr;
    VynBoard* topLeft = nullptr;
    VynBoard* topRight = nullptr;
    VynBoard* bottomLeft = nullptr;
    VynBoard* bottomRight = nullptr;
    std::vector<VynBoard*> allNeighbourBoards;

    // The piece record, which may be absent or have no kind. Records are shared so that a routine
    // waiting on a piece keeps it alive while gravity moves it between cells.
    VynGamePiece* piece() const { return _piece.get(); }
    const std::shared_ptr<VynGamePiece>& pieceRecord() const { return _piece; }
    // Also makes this cell the piece's master.
    void setPiece(std::shared_ptr<VynGamePiece> p);
    bool isFilled() const { return _piece && _piece->pd; }
    VynPieceDefinition* pd() const { return _piece ? _piece->pd : nullptr; }
    bool justCreated() const { return isFilled() && _piece->justCreated; }
    void setJustCreated(bool value);
    int x() const { return arrayRef[0]; }
    int y() const { return arrayRef[1]; }

    void init();
    void initNeighbourReferences();
    void onGameStart();

    VynBoard* boardEnumToReference(VynBoardDirection bd) const;
    VynBoard* getBoardFromDirection(VynBoardDirection bd, int distance) const;
    std::vector<VynBoard*> getAllBoardInDirection(VynBoardDirection bd) const;

    void panelHit();
    void SplashDamage();
    void destroyBox();
    void forceDestroyBox();
    void destroyMarked();

    void convertToSpecial(VynPieceDefinition* newPd);
    void convertToSpecial(VynPieceDefinition* newPd, int newSlotNum);
    void convertToSpecialNoDestroy(VynPieceDefinition* newPd, int newSlotNum);
    void pieceConvertToPannelNoDestroy(VynPanelDefinition* pnd, int streng);
    void setSpecialPiece(VynPieceDefinition* newPd);
    void createObject(VynPieceDefinition* newPd, int skinNum);
    void reset(VynPieceDefinition* newPd, int skinNum);
    void spawnNew(VynPieceDefinition* newPd, engine::Vec3 pos, float dropSpeed, int skinNum);
    void spawnNewAppear(VynPieceDefinition* newPd, float appearSpeed, int skinNum);
    void applyTweening(float dropSpeed);
    void applyTweeningAfterEffects(float effectSpeed, const std::array<engine::Vec3, 4>& path);
    static void appearTweeningSubFunction(float val, engine::GameObject& go);

    bool isLegalSwipe() const;
    // Asked of every cell the refill looks at, on every tick: kept here to be inlined.
    bool causesLandslideEffect() const {
        if (isFilled() && pd()->landslideEffect && (!panel || panel->isFillable()) &&
            (isFalling || (panel && !panel->isStealable())))
            return true;
        return panel && panel->isSolid();
    }
    bool allowGravity() const {
        return isFilled() && !isFalling && pd()->allowGravity && (!panel || panel->isStealable());
    }
    // The panel is asked first and always: a portal entry moves its resting piece on when asked.
    bool replacementNeeded() const { return replacementNeeded(!panel || panel->allowsGravity()); }
    // The same with the panel's answer to `allowsGravity` already asked (asking may move pieces).
    bool replacementNeeded(bool panelAllowsGravity) const {
        return panelAllowsGravity && !isBeingDelayed && !isFilled() && !isFalling;
    }
    // Whether the refill must ask `replacementNeeded` at all: the cell is free to want a piece, or
    // its panel's kind is not steady, so its gravity question may act and is asked always.
    bool refillMayAsk() const {
        return (!isBeingDelayed && !isFilled() && !isFalling) || (panel && panel->pnd && !panel->pnd->steadyGravity());
    }

private:
    // Steps 5 and 6 of the normal destruction: the kind's power, or the piece goes and the panel
    // takes the blow.
    void destroyPiece();
    void convert(VynPieceDefinition* newPd, const int* newSlotNum);
    std::shared_ptr<VynGamePiece> newRecord(VynPieceDefinition* newPd, int skinNum, engine::Vec3 at);

    std::shared_ptr<VynGamePiece> _piece;
};
