/*
 * Connects the combo pop-up to the game manager and refreshes the score on the in-level screen
 * from a routine. The routine runs from start until the game is over.
 */
#include "presentation/VynVisualManager.h"

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "presentation/VynComboPopUp.h"
#include "progression/UIManager.h"

void VynVisualManager::start() {
    if (auto* gui = scene().find("GUI")) ui = gui->getComponent<UIManager>();
    SyncReferences();
    startRoutine("GUIUpdate", GUIUpdate());
}

void VynVisualManager::SyncReferences() {
    if (comboTxtObject && VynUtils::gm) VynUtils::gm->comboScript = comboTxtObject->getComponent<VynComboPopUp>();
}

void VynVisualManager::txtUpdate() {
    if (ui) ui->Score();
}

engine::Routine VynVisualManager::GUIUpdate() {
    for (;;) {
        VynGameManager* gm = VynUtils::gm;
        // Ending here is final, as only start launches the routine; afterwards txtUpdate is this
        // class's one way to refresh the score.
        if (!gm || gm->gameState == VynGameState::GameOver) co_return;
        if (ui) ui->Score();
        // The score moves only with the board: a board at rest since this pass needs no more.
        co_await engine::pollSeconds(gm->gameUpdateSpeed, gm->quietSinceNow());
    }
}
