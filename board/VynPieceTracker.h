#pragma once
#include "board/VynEnums.h"
#include "engine/Component.h"

class VynGameManager;

// On every piece visual: turns presses, slides and clicks on it into chain input and click events.
class VynPieceTracker : public engine::Component {
public:
    ArrayRef arrayRef{0, 0};
    VynGameManager* gm() const;
    int x() const { return arrayRef[0]; }
    int y() const { return arrayRef[1]; }

    void onPointerDown() override;
    void onPointerEnter() override;
    void onPointerClick() override;
};
