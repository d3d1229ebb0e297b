/*
 * Links the combo pop-up to the game manager on start, provided both references are set.
 */
#include "board/VynVisualManager.h"

#include "board/VynComboPopUp.h"
#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/GameObject.h"

void VynVisualManager::SyncReferences() {
    if (comboTxtObject && VynUtils::gm) VynUtils::gm->comboScript = comboTxtObject->getComponent<VynComboPopUp>();
}
