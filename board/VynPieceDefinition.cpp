/*
 * Gives piece kinds their default rules for skins, for joining a chain by colour and for what a
 * validated chain piece does. Specials stay out of chains unless their kind overrides these
 * answers.
 */
#include "board/VynPieceDefinition.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"

VynGameManager* VynPieceDefinition::gm() const { return VynUtils::gm; }

const std::vector<std::string>& VynPieceDefinition::skin() const {
    return VynUtils::skinList(skinListToUse, skinSquare, skinHex);
}

const std::string& VynPieceDefinition::getSkin(int num) {
    static const std::string none;
    const auto& list = skin();
    // With 5 skins, 0 to 4 are valid; -1 or 5 gives the empty string, static so that the returned
    // reference stays valid.
    if (num < 0 || num >= static_cast<int>(list.size())) return none;
    return list[num];
}

bool VynPieceDefinition::useAsFirstSwipe(VynGamePiece& gp, bool) {
    if (isSpecial) return false;
    VynSwipeManager::swipeColor = gp.slotNum;
    return true;
}

bool VynPieceDefinition::addToSwipeChain(VynGamePiece& gp, int swipeColor, bool) {
    return !isSpecial && swipeColor == gp.slotNum;
}

void VynPieceDefinition::onSwipeValidating(VynGamePiece& gp) {
    if (!gp.markedForDestroy) validateChainPiece(gp);
}

void VynPieceDefinition::validateChainPiece(VynGamePiece& gp) {
    if (!gp.master) return;
    VynBoard& cell = *gp.master;
    VynGameManager* manager = cell.gm;
    manager->increaseScore(scorePerPiece, cell.arrayRef);
    for (VynBoard* n : cell.allNeighbourBoards) n->SplashDamage();
    // Only the chain's last cell can become a special. Kinds are asked from last to first, and the
    // first to accept returns early, which spares the cell from destroyBox.
    if (&cell == VynSwipeManager::lastSwipeChainBoard()) {
        const int length = VynSwipeManager::currentSwipeCount();
        for (size_t i = manager->pieceTypes.size(); i-- > 0;)
            if (manager->pieceTypes[i]->createPowerAtSwipeEnd(gp, length)) return;
    }
    cell.destroyBox();
}
