#pragma once
#include "board/VynEnums.h"
#include "engine/Component.h"

class VynGameManager;

// On the visual that receives presses for a panel. Its collider lies far behind the pieces, so a
// piece's own collider takes the press first.
class VynPanelTracker : public engine::Component {
public:
    ArrayRef arrayRef{0, 0};
    VynGameManager* gm() const;
    int x() const { return arrayRef[0]; }
    int y() const { return arrayRef[1]; }

    void onEnable() override;
    void onPointerClick() override;
};
