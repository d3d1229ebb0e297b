#include "progression/LevelButton.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

void LevelButton::start() {
    SetLevel();
    transform().setLocalScale({1, 1, 0});
}

void LevelButton::SetLevel() {
    const bool playable = unlocked == 1;
    if (Lock) Lock->setActive(!playable);
    if (!playable && LevelText) LevelText->text.clear();
    // Without a tap action a locked button would still look pressable.
    if (auto* button = gameObject().getComponent<engine::Button>()) button->interactable = playable;
}
