/*
 * Fits a press collider to a panel's visual on enabling and passes clicks on with the cell's
 * address.
 */
#include "board/VynPanelTracker.h"

#include "board/VynGameManager.h"
#include "board/VynRelay.h"
#include "board/VynUtils.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"

VynGameManager* VynPanelTracker::gm() const { return VynUtils::gm; }

void VynPanelTracker::onEnable() {
    engine::GameObject& obj = gameObject();
    auto* box = obj.getComponent<engine::BoxCollider>();
    if (!box) box = obj.addComponent<engine::BoxCollider>();
    // Without a game manager the square scaling is used and the collider's depth stays as it was.
    if (gm() && gm()->boardType == VynBoardType::Hexagon)
        VynUtils::autoScaleHexagon(obj);
    else
        VynUtils::autoScale(obj);
    // Far behind the pieces, so that a piece's own collider takes the press first.
    if (gm()) box->depth = gm()->size * 10;
}

void VynPanelTracker::onPointerClick() { VynRelay::onPanelClick(x(), y()); }
