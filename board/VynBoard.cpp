/*
 * One cell of the board: it owns a piece, may have a panel, and links to its neighbours. The
 * manager's grid must be filled before the links are made, since they are looked up there. Hits
 * then pass through the destroy methods, which decide whether the piece, the panel or both take
 * them, and tell the manager that the board must be examined again. Refilling swaps or reuses the
 * piece's record first and then moves or scales its visual, so the board's state runs ahead of
 * what is seen.
 */
#include "board/VynBoard.h"

#include <cstring>

#include "board/VynGameManager.h"
#include "presentation/VynHUDPopUp.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "board/VynPieceTracker.h"
#include "board/VynUtils.h"
#include "presentation/VynVisualManager.h"
#include "rules/VynWinningConditions.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Recycler.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Tween.h"

using engine::GameObject;
using engine::Vec3;

VynBoard::VynBoard(VynGameManager& gameManager, ArrayRef boardPosition, Vec3 pos)
    : localPos(pos), arrayRef(boardPosition), gm(&gameManager) {
    position = gameManager.transform().transformPoint(pos);
    const VynVisualManager* vm = VynUtils::vm;
    engine::Engine& engine = gameManager.engine();
    // A play without presentation needs no score pop-up, so this leaves quietly; a missing
    // template is logged.
    if (vm && !vm->presentation) return;
    if (!vm || vm->scoreHUD.empty()) {
        engine.log().warning("No scoreHUD prefab detected...");
        return;
    }
    GameObject* hud = engine.templates().instantiate(vm->scoreHUD, gameManager.scene(), position);
    if (!hud) return;
    hud->transform().setParent(&gameManager.transform());
    hud->transform().setPosition(position);
    scoreHUD = hud->getComponent<VynHUDPopUp>();
    if (!scoreHUD) engine.log().warning("scoreHUD 'HUDPopUp' script missing from prefab~!!");
}

// Keeps the piece's link back to its cell in step with ownership, so a piece changing cells should
// come through here. Null empties the cell.
void VynBoard::setPiece(std::shared_ptr<VynGamePiece> p) {
    _piece = std::move(p);
    if (_piece) _piece->master = this;
}

void VynBoard::setJustCreated(bool value) {
    if (isFilled()) _piece->justCreated = value;
}

void VynBoard::init() {
    if (_piece) _piece->init();
    if (panel) panel->initPanels();
}

// Clears the old links first, so it can run again. A neighbour off the board or absent from the
// grid stays null and is left out of allNeighbourBoards, so users of that list need no null check.
void VynBoard::initNeighbourReferences() {
    top = bottom = left = right = topLeft = topRight = bottomLeft = bottomRight = nullptr;
    allNeighbourBoards.clear();
    const int x = arrayRef[0], y = arrayRef[1];
    const int w = gm->boardWidth, h = gm->boardHeight;
    auto link = [&](VynBoard*& slot, int nx, int ny) {
        slot = gm->iBoard(nx, ny);
        if (slot) allNeighbourBoards.push_back(slot);
    };
    if (y + 1 < h) link(top, x, y + 1);
    if (y - 1 >= 0) link(bottom, x, y - 1);
    if (gm->boardType == VynBoardType::Square) {
        if (x + 1 < w) link(right, x + 1, y);
        if (x - 1 >= 0) link(left, x - 1, y);
        // Only this mode links diagonals on a square board; otherwise a walk in a diagonal
        // direction ends at once.
        if (gm->squareSplashMode == VynsquareMode::Box9x9Type) {
            if (y - 1 >= 0) {
                if (x + 1 < w) link(bottomRight, x + 1, y - 1);
                if (x - 1 >= 0) link(bottomLeft, x - 1, y - 1);
            }
            if (y + 1 < h && x + 1 < w) link(topRight, x + 1, y + 1);
            if (y + 1 < h && x - 1 >= 0) link(topLeft, x - 1, y + 1);
        }
        return;
    }
    // Odd columns sit half a cell lower: their lower diagonal neighbours are one row down.
    const int yLow = x % 2 == 1 ? y - 1 : y;
    // For example, (3,2) has yLow 1, so its right-hand diagonals are (4,1) and (4,2); (2,2) has
    // yLow 2 and gets (3,2) and (3,3). At (3,0) yLow is -1 and the lower pair is skipped. Left and
    // right stay null on this board type.
    if (yLow >= 0 && yLow < h) {
        if (x + 1 < w) link(bottomRight, x + 1, yLow);
        if (x - 1 >= 0) link(bottomLeft, x - 1, yLow);
    }
    if (yLow + 1 < h) {
        if (x + 1 < w) link(topRight, x + 1, yLow + 1);
        if (x - 1 >= 0) link(topLeft, x - 1, yLow + 1);
    }
}

void VynBoard::onGameStart() {
    if (isFilled()) pd()->onGameStart(*this);
    if (panel && panel->pnd) panel->pnd->onGameStart(*this);
}

VynBoard* VynBoard::boardEnumToReference(VynBoardDirection bd) const {
    switch (bd) {
        case VynBoardDirection::Top: return top;
        case VynBoardDirection::Bottom: return bottom;
        case VynBoardDirection::Left: return left;
        case VynBoardDirection::Right: return right;
        case VynBoardDirection::BottomRight: return bottomRight;
        case VynBoardDirection::BottomLeft: return bottomLeft;
        case VynBoardDirection::TopLeft: return topLeft;
        case VynBoardDirection::TopRight: return topRight;
    }
    return nullptr;
}

// A distance of 1 or less gives the adjacent cell, never this one; running off the board gives
// null.
VynBoard* VynBoard::getBoardFromDirection(VynBoardDirection bd, int distance) const {
    VynBoard* at = boardEnumToReference(bd);
    for (int i = 1; i < distance && at; ++i) at = at->boardEnumToReference(bd);
    return at;
}

// Nearest first, without this cell. On hexagons a diagonal follows the column offset: topRight
// from (2,2) goes to (3,3), then (4,3).
std::vector<VynBoard*> VynBoard::getAllBoardInDirection(VynBoardDirection bd) const {
    std::vector<VynBoard*> out;
    for (VynBoard* at = boardEnumToReference(bd); at; at = at->boardEnumToReference(bd)) out.push_back(at);
    return out;
}

void VynBoard::panelHit() {
    if (panel) panel->gotHit();
}

void VynBoard::SplashDamage() {
    if (panel) panel->splashDamage();
    if (isFilled()) pd()->splashDamage(*this);
}

// The cell must be filled; both callers check that.
void VynBoard::destroyPiece() {
    // Whatever took the piece, a chain or not, the board is examined again once it rests.
    gm->notifyBoardHasChanged();
    // When the power returns true, the piece stays in its cell, marked, and the panel is not hit
    // yet: destroyMarked() does both later. Otherwise the piece goes now.
    if (pd()->performPower(arrayRef)) {
        _piece->markedForDestroy = true;
        return;
    }
    _piece->destroy();
    isFalling = false;
    panelHit();
}

void VynBoard::destroyBox() {
    if (justCreated()) return;
    if (panel && !panel->isDestructible()) return;
    // The mark keeps a piece whose power has already fired from firing again when another blast
    // reaches it.
    if (!isFilled() || _piece->markedForDestroy) return;
    // A piece that cannot be destroyed stays, and the panel under it takes the hit.
    if (!pd()->isDestructible) {
        panelHit();
        return;
    }
    destroyPiece();
}

// Ignores the protection of new pieces, of the panel and of the piece's own kind, but still
// refuses an empty cell or a marked piece.
void VynBoard::forceDestroyBox() {
    if (!isFilled() || _piece->markedForDestroy) return;
    destroyPiece();
}

// Second half of destroyPiece() for a marked piece. It does not fire the power again, and the
// panel is hit even if the piece has gone meanwhile.
void VynBoard::destroyMarked() {
    gm->notifyBoardHasChanged();
    if (_piece) {
        _piece->markedForDestroy = false;
        _piece->destroy();
    }
    isFalling = false;
    panelHit();
}

// A null newSlotNum keeps the present colour; a pointer is used because 0 is itself a valid
// colour. The old power must fire before pd is replaced, or the new kind's would fire instead.
void VynBoard::convert(VynPieceDefinition* newPd, const int* newSlotNum) {
    if (!_piece) return;
    // A special that becomes another fires first; the new special counts for the level's goals.
    if (_piece->pd) {
        _piece->pd->performPower(arrayRef);
        if (VynUtils::wc) VynUtils::wc->countNewSpecial(newPd, newSlotNum != nullptr);
    }
    _piece->destroy();
    if (newSlotNum) _piece->slotNum = *newSlotNum;
    _piece->pd = newPd;
    _piece->dressMe();
}

void VynBoard::convertToSpecial(VynPieceDefinition* newPd) { convert(newPd, nullptr); }
void VynBoard::convertToSpecial(VynPieceDefinition* newPd, int newSlotNum) { convert(newPd, &newSlotNum); }

// Unlike convert(), this fires no power and counts nothing towards the goals.
void VynBoard::convertToSpecialNoDestroy(VynPieceDefinition* newPd, int newSlotNum) {
    if (!_piece) return;
    // A recoloured or converted piece may make or break the only chain.
    gm->notifyBoardHasChanged();
    _piece->removePiece();
    _piece->slotNum = newSlotNum;
    _piece->pd = newPd;
    _piece->dressMe();
}

void VynBoard::pieceConvertToPannelNoDestroy(VynPanelDefinition* pnd, int streng) {
    if (!panel) return;
    panel->setType(pnd, streng);
    // Set after setType(), so the durability is exactly streng by the time the panel's visuals are
    // created.
    panel->durability = streng;
    panel->createPanels();
}

// Does nothing where the panel allows no starting piece. A special takes the colour its definition
// picks for this cell, any other kind keeps the old one, and the piece is not dressed here.
void VynBoard::setSpecialPiece(VynPieceDefinition* newPd) {
    if (!_piece || !newPd || (panel && panel->pnd && !panel->pnd->hasStartingPiece)) return;
    _piece->removePiece();
    if (newPd->isSpecial) _piece->slotNum = newPd->skinToUseDuringSpawn(arrayRef[0], arrayRef[1]);
    _piece->pd = newPd;
}

std::shared_ptr<VynGamePiece> VynBoard::newRecord(VynPieceDefinition* newPd, int skinNum, Vec3 at) {
    // Every new piece makes one: their memory is recycled.
    return std::allocate_shared<VynGamePiece>(engine::RecyclingAllocator<VynGamePiece>(), newPd, this, skinNum, at);
}

void VynBoard::createObject(VynPieceDefinition* newPd, int skinNum) {
    setPiece(newRecord(newPd, skinNum, position));
    isFalling = false;
}

// A filled cell reuses its record; an empty one gets a new record, which must be dressed to be
// seen.
void VynBoard::reset(VynPieceDefinition* newPd, int skinNum) {
    if (panel && !panel->isFillable()) return;
    if (!isFilled()) {
        setPiece(newRecord(newPd, skinNum, position));
        _piece->dressMe();
    } else {
        _piece->resetMe(newPd, skinNum);
    }
    isFalling = false;
}

// pos is the offset from the starting point to the cell, not a place: with the cell at y 5 and
// pos.y -2, the piece starts at y 7 and moves to 5.
void VynBoard::spawnNew(VynPieceDefinition* newPd, Vec3 pos, float dropSpeed, int skinNum) {
    setPiece(newRecord(newPd, skinNum, position - pos));
    _piece->dressMe();
    applyTweening(dropSpeed);
}

void VynBoard::applyTweening(float dropSpeed) {
    if (!isFilled() || !_piece->thisPiece) {
        isFalling = false;
        return;
    }
    // The record takes its final place at once; only the visual lags behind.
    _piece->position = position;
    GameObject& visual = *_piece->thisPiece;
    if (_piece->tracker) _piece->tracker->arrayRef = arrayRef;
    engine::Tweener& tweens = gm->engine().tweens();
    // A landing bounce still playing stops; ids start at 1, so 0 is a piece that never bounced.
    if (_piece->extraEffectID) tweens.cancel(_piece->extraEffectID);
    // The tween moves the local position; the cell's is the same point in the manager's frame.
    const Vec3 at{localPos.x, localPos.y, visual.transform().localPosition().z};
    // In a play nobody watches the visual is on its cell at once: pieces are pressed only once the
    // board has settled, when every fall has ended on its cell.
    if (VynUtils::vm && !VynUtils::vm->presentation) {
        visual.transform().setLocalPosition(at);
        return;
    }
    tweens.move(visual, at, dropSpeed);
}

void VynBoard::spawnNewAppear(VynPieceDefinition* newPd, float appearSpeed, int skinNum) {
    setPiece(newRecord(newPd, skinNum, position));
    _piece->dressMe();
    if (!_piece->thisPiece) return;
    GameObject& visual = *_piece->thisPiece;
    engine::Tweener& tweens = gm->engine().tweens();
    // A tween still running on this visual could go on changing it, so it is stopped before the
    // scale is read.
    tweens.cancel(visual);
    // Read before the scale is zeroed, as this is the size to grow back to. Only x is read and it
    // is applied to all three axes.
    const float s = visual.transform().localScale().x;
    visual.transform().setLocalScale({0, 0, 0});
    tweens.value(&visual, 0, s, appearSpeed, [&visual](float v) { appearTweeningSubFunction(v, visual); });
}

void VynBoard::appearTweeningSubFunction(float val, GameObject& go) { go.transform().setLocalScale({val, val, val}); }

void VynBoard::applyTweeningAfterEffects(float effectSpeed, const std::array<Vec3, 4>& path) {
    if (!isFilled() || !_piece->thisPiece) {
        isFalling = false;
        return;
    }
    // The path is in world points; the visual moves in the manager's frame.
    const engine::WorldPlacement frame = gm->transform().placement();
    // A landing's path mostly repeats its point: the same point gives the same answer.
    std::array<Vec3, 4> local;
    // For a path A, B, B, B only the first two points are transformed. The comparison is bitwise,
    // so equal values with different bits merely cost another transform.
    for (size_t i = 0; i < path.size(); ++i)
        local[i] = i > 0 && std::memcmp(&path[i], &path[i - 1], sizeof(Vec3)) == 0 ? local[i - 1]
                                                                                 : frame.inverseTransformPoint(path[i]);
    // The id is kept so that applyTweening() can stop this bounce when the piece moves on.
    _piece->extraEffectID = gm->engine().tweens().moveCurve(*_piece->thisPiece, local, effectSpeed);
}

// A cell in motion, delayed or just filled is refused, as is one whose piece is only waiting for
// destroyMarked().
bool VynBoard::isLegalSwipe() const {
    if (isFalling || isBeingDelayed) return false;
    if (justCreated()) return false;
    if (panel && !panel->isSwippable()) return false;
    return isFilled() && !_piece->markedForDestroy;
}
