#pragma once
// The panel kinds on a test level.
#include "tests/board/BoardScene.h"

namespace boardtest {

// Adds a kind to the level's panel kinds, with a skin per strength up to 3.
template <class Kind>
VynPanelDefinition* addPanelKind(engine::GameObject& panelManager, bool holdsAPiece = true) {
    auto* kind = panelManager.addComponent<Kind>();
    kind->skinSquare = {"skin0", "skin1", "skin2"};
    kind->hasStartingPiece = holdsAPiece;
    return kind;
}

}  // namespace boardtest
