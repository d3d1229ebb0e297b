/*
 * Keeps a cell's panel visuals in step with its kind and strength. A change of kind runs the old
 * kind's farewell, swaps the record, rebuilds the visuals and then greets the new kind, while a
 * change of strength only rebuilds. Hits are passed to the kind, and when it accepts one, the
 * panel is either redrawn or turned into the plain kind. Visuals come from a shared pool, so a
 * rebuild first gives the old ones back.
 */
#include "board/VynBoardPanel.h"

#include <algorithm>
#include <cstdlib>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPanelTracker.h"
#include "board/VynUtils.h"
#include "presentation/VynVisualManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

using engine::GameObject;

// Only fills the record. Visuals appear when initPanels or createPanels runs, so the layout can
// create panels before anything is shown.
VynBoardPanel::VynBoardPanel(VynPanelDefinition* newDefinition, int strength, VynBoard* myMaster)
    : durability(strength), master(myMaster), pnd(newDefinition) {}

void VynBoardPanel::setStrength(int strength) {
    durability = strength;
    createPanels();
}

void VynBoardPanel::setType(VynPanelDefinition* newDefinition, int strength) {
    // Has to run before the kind is replaced, since the call goes to whatever kind is set at that
    // moment.
    onPanelDestroy();
    pnd = newDefinition;
    durability = strength;
    initPanels();
}

void VynBoardPanel::initPanels() {
    // A kind that starts without a piece clears the cell. The visuals are then made before
    // onPanelCreate, so the kind's hook finds them in place.
    if (pnd && !pnd->hasStartingPiece && master->isFilled()) master->piece()->removePiece();
    createPanels();
    onPanelCreate();
    master->gm->notifyBoardHasChanged();
}

void VynBoardPanel::createPanels() {
    // Comes first because the creators overwrite the three pointers; without it the old visuals
    // would stay on the board with nothing left to release them. The tracker step comes last as it
    // needs the new visuals.
    destroyPanels();
    createFrontPanel();
    createBackPanel();
    attachPanelScript();
}

void VynBoardPanel::destroyPanels() {
    for (GameObject** visual : {&backPanel, &frontPanel, &defaultPanel}) {
        VynUtils::releaseVisual(panelPoolName, *visual);
        *visual = nullptr;
    }
}

// Needs a kind to be set; the callers check that.
std::string VynBoardPanel::chosenSkin() const {
    const auto& list = pnd->skin();
    if (list.empty()) {
        master->gm->engine().log().warning("No panel skin available. Have you forgotten to skin the panel script?");
        return {};
    }
    // The skin follows the absolute durability, held to the last entry. With 3 skins, durability 0
    // shows the first, 2 and 5 both show the third, and -1 shows the second. The empty list has to
    // be handled above, because size() - 1 would wrap round.
    const size_t index = std::min(list.size() - 1, static_cast<size_t>(std::abs(durability)));
    return list[index];
}

void VynBoardPanel::place(GameObject& visual, float layer) const {
    VynGameManager& gm = *master->gm;
    engine::Transform& t = visual.transform();
    t.setParent(&gm.transform(), false);
    t.setLocalPosition(master->localPos);
    if (gm.boardType == VynBoardType::Hexagon)
        VynUtils::autoScaleHexagon(visual);
    else
        VynUtils::autoScale(visual);
    // The shift is scaled by the visual's own z scale, so it has to wait until the visual has been
    // fitted. With a cell size of 1 and a z scale of 0.5, layer -2 moves it by -1.
    engine::Vec3 layered = t.localPosition();
    layered.z += layer * gm.size * t.localScale().z;
    t.setLocalPosition(layered);
    // A pooled copy may carry a tracker from an earlier cell.
    if (auto* tracker = visual.getComponent<VynPanelTracker>()) tracker->arrayRef = master->arrayRef;
}

void VynBoardPanel::createFrontPanel() {
    if (!pnd || !pnd->isInFront || pnd->hasNoSkin) return;
    const std::string skin = chosenSkin();
    if (skin.empty()) return;
    frontPanel = VynUtils::spawnVisual(panelPoolName, skin, master->position);
    if (frontPanel) place(*frontPanel, -2);
}

void VynBoardPanel::createBackPanel() {
    // Done before the early return, since a kind drawn in front, or one without a skin, may still
    // want a ground tile.
    if (pnd && pnd->hasDefaultPanel) createDefaultPanel();
    if (!pnd || pnd->isInFront || pnd->hasNoSkin) return;
    const std::string skin = chosenSkin();
    if (skin.empty()) return;
    backPanel = VynUtils::spawnVisual(panelPoolName, skin, master->position);
    if (backPanel) place(*backPanel, 2);
}

void VynBoardPanel::createDefaultPanel() {
    const VynGameManager& gm = *master->gm;
    std::string tile;
    if (const VynVisualManager* vm = VynUtils::vm) {
        if (gm.boardType == VynBoardType::Hexagon)
            tile = vm->defaultHexBackPanel;
        else if ((master->x() + master->y()) % 2 == 1 && !vm->defaultAltSquareBackPanel.empty())
            tile = vm->defaultAltSquareBackPanel;
        else
            tile = vm->defaultSquareBackPanel;
    }
    if (tile.empty()) {
        master->gm->engine().log().warning("whoops? have you forgotten to provide a default panel prefab?");
        return;
    }
    defaultPanel = VynUtils::spawnVisual(panelPoolName, tile, master->position);
    if (defaultPanel) place(*defaultPanel, 4);
}

// Picks the one visual that carries the tracker: the skin, or the default tile for a kind without
// a skin. If that visual was not made, no tracker is attached.
void VynBoardPanel::attachPanelScript() {
    if (!pnd) return;
    GameObject* receiver = nullptr;
    if (pnd->hasNoSkin)
        receiver = pnd->hasDefaultPanel ? defaultPanel : nullptr;
    else
        receiver = pnd->isInFront ? frontPanel : backPanel;
    if (!receiver) return;
    auto* tracker = receiver->getComponent<VynPanelTracker>();
    if (!tracker) tracker = receiver->addComponent<VynPanelTracker>();
    tracker->arrayRef = master->arrayRef;
}

bool VynBoardPanel::afterHit() {
    const auto& kinds = master->gm->panelTypes;
    VynPanelDefinition* plain = kinds.empty() ? nullptr : kinds[0];
    // Durability 0 still stands; the panel breaks only below it. The plain kind is just redrawn,
    // so it is never replaced by itself.
    if (durability >= 0 || pnd == plain)
        createPanels();
    else
        setType(plain, 0);
    return true;
}

// A kind that refuses the hit returns false, which skips afterHit and leaves the visuals as they
// are.
bool VynBoardPanel::gotHit() { return pnd && pnd->gotHit(*this) && afterHit(); }
bool VynBoardPanel::splashDamage() { return pnd && pnd->splashDamage(*this) && afterHit(); }

void VynBoardPanel::onPanelDestroy() {
    if (pnd) pnd->onPanelDestroy(*this);
}
void VynBoardPanel::onPanelCreate() {
    if (pnd) pnd->onPanelCreate(*this);
}
