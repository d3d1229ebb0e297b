/*
 * Makes, changes and releases the visual of a cell's piece. resetMe and specialMe set a kind and
 * then go through dressMe, while destroy and removePiece clear the kind; all four paths reach
 * destroyCall, which gives the old visual back and drops both pointers to it.
 */
#include "board/VynGamePiece.h"

#include "board/VynBoard.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "board/VynGameManager.h"
#include "board/VynPieceDefinition.h"
#include "board/VynPieceTracker.h"
#include "board/VynUtils.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

VynGamePiece::VynGamePiece(VynPieceDefinition* newPd, VynBoard* newMaster, int type, engine::Vec3 newPosition)
    : slotNum(type), master(newMaster), pd(newPd), position(newPosition) {}

void VynGamePiece::dressMe() {
    // The old visual goes first, so a record without a kind or master ends up with none.
    destroyCall();
    if (!pd || !master) return;
    // Made straight under the game manager's object, at `position`.
    thisPiece = VynUtils::spawnVisualUnder(piecePoolName, pd->getSkin(slotNum), master->gm->transform(), position);
    if (!thisPiece) return;
    pd->onPieceCreated(*this);
    if (!thisPiece->boxCollider()) thisPiece->addComponent<engine::BoxCollider>();
    VynUtils::autoScalePadded(*thisPiece);
    pd->extraPiecePositioning(*thisPiece);
    tracker = thisPiece->getComponent<VynPieceTracker>();
    if (!tracker) tracker = thisPiece->addComponent<VynPieceTracker>();
    // A reused copy can still hold the address of the cell it served before.
    tracker->arrayRef = master->arrayRef;
}

void VynGamePiece::destroy() {
    if (pd) {
        VynGameManager* gm = master->gm;
        // Specials are not counted, and a colour outside the list is skipped: with 6 counters,
        // only 0 to 5 count.
        if (!pd->isSpecial && slotNum >= 0 && slotNum < static_cast<int>(gm->matchCount.size()))
            gm->matchCount[slotNum] += 1;
        pd->onPieceDestroyed(*this);
        // Cleared after the kind's hook, which can still read pd; a second destroy() then counts
        // nothing.
        pd = nullptr;
        if (gm->animScript) gm->animScript->doAnim(VynanimType::GLOBALDESTROY, master->arrayRef);
    }
    destroyCall();
}

void VynGamePiece::removePiece() {
    pd = nullptr;
    destroyCall();
}

void VynGamePiece::resetMe(VynPieceDefinition* pieceType, int skinNum) {
    // An empty record has no kind to refuse, so it is always refilled.
    if (pd && pd->ignoreReset) return;
    pd = pieceType;
    slotNum = skinNum;
    dressMe();
}

void VynGamePiece::specialMe(VynPieceDefinition* specialType) {
    pd = specialType;
    dressMe();
}

void VynGamePiece::destroyCall() {
    if (!thisPiece) return;
    if (VynUtils::isPooling()) {
        // A marking may have switched the tracker off; the next piece made from this copy needs it.
        if (tracker) tracker->setEnabled(true);
        thisPiece->scene().engine().tweens().cancel(*thisPiece);
        thisPiece->transform().setLocalScale({1, 1, 1});
    }
    VynUtils::releaseVisual(piecePoolName, thisPiece);
    thisPiece = nullptr;
    tracker = nullptr;
}
