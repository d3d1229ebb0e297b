/*
 * Each button passes its own sceneName to the scene manager when clicked.
 */
#include "presentation/VynLoadThisLevel.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

void VynLoadThisLevel::onPointerClick() { engine().scenes().load(sceneName); }
void WyxLoadThisLevel::onPointerClick() { engine().scenes().load(sceneName); }
