#pragma once
#include <string>
#include <string_view>

#include "board/VynPanelDefinition.h"

namespace engine {
class GameObject;
}
class VynBoard;

// The panel record of a cell: its kind, remaining strength and visuals. Drawn from the viewer:
// front panel, piece, back panel, default tile.
class VynBoardPanel {
public:
    static constexpr std::string_view panelPoolName = "Panels";

    VynBoardPanel(VynPanelDefinition* newDefinition, int strength, VynBoard* myMaster);
    VynBoardPanel(const VynBoardPanel&) = delete;
    VynBoardPanel& operator=(const VynBoardPanel&) = delete;

    int durability = -1;
    VynBoard* master = nullptr;
    VynPanelDefinition* pnd = nullptr;
    engine::GameObject* backPanel = nullptr;
    engine::GameObject* frontPanel = nullptr;
    engine::GameObject* defaultPanel = nullptr;

    void setStrength(int strength);
    void setType(VynPanelDefinition* newDefinition, int strength);
    void initPanels();
    // Remakes every visual for the current kind and strength.
    void createPanels();
    void destroyPanels();
    void createFrontPanel();
    void createBackPanel();
    void createDefaultPanel();
    void attachPanelScript();
    // True when the hit was taken (the panel was rebuilt or broke into the plain panel).
    bool gotHit();
    bool splashDamage();
    void onPanelDestroy();
    void onPanelCreate();

    // The kind's answers for this panel; a panel without a kind answers like plain ground. The
    // gravity questions read a steady kind's answers without asking.
    bool allowsGravity() {
        if (!pnd) return true;
        const VynPanelDefinition::GravityAnswers* steady = pnd->steadyGravity();
        return steady ? steady->allowsGravity : pnd->allowsGravity(*this);
    }
    bool allowsAppearReplacement() { return !pnd || pnd->allowsAppearReplacement(*this); }
    bool isSwippable() { return !pnd || pnd->isSwippable(*this); }
    bool isDestructible() { return !pnd || pnd->isDestructible(*this); }
    bool isStealable() {
        if (!pnd) return true;
        const VynPanelDefinition::GravityAnswers* steady = pnd->steadyGravity();
        return steady ? steady->isStealable : pnd->isStealable(*this);
    }
    bool isFillable() { return !pnd || pnd->isFillable(*this); }
    bool isSolid() {
        if (!pnd) return false;
        const VynPanelDefinition::GravityAnswers* steady = pnd->steadyGravity();
        return steady ? steady->isSolid : pnd->isSolid(*this);
    }

private:
    // The skin for the current durability, or empty (with the log line) when the list is empty.
    std::string chosenSkin() const;
    // Places a panel visual on the cell, fitted to it and moved `layer` cell sizes along z.
    void place(engine::GameObject& visual, float layer) const;
    // Shows the new strength, or breaks the panel into the plain one; true.
    bool afterHit();
};
