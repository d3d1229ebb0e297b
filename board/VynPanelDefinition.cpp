/*
 * Holds what panel kinds share: the skin choice and the base hit.
 */
#include "board/VynPanelDefinition.h"

#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynUtils.h"

VynGameManager* VynPanelDefinition::gm() const { return VynUtils::gm; }

const std::vector<std::string>& VynPanelDefinition::skin() const {
    return VynUtils::skinList(skinListToUse, skinSquare, skinHex);
}

bool VynPanelDefinition::gotHit(VynBoardPanel& bp) {
    // Played first, so it still sees the durability before the hit.
    playAudioVisuals(bp);
    bp.durability -= 1;
    return true;
}
