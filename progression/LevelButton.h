#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

// One level of a level-select screen: its label, a lock while it cannot be played, and up to three
// stars earned.
class LevelButton : public engine::Component {
public:
    engine::Label* LevelText = nullptr;
    int unlocked = 0;  // 1 = playable
    engine::GameObject* Lock = nullptr;
    engine::GameObject* Star1 = nullptr;
    engine::GameObject* Star2 = nullptr;
    engine::GameObject* Star3 = nullptr;

    void start() override;
    // A playable button hides its lock; a locked one shows it, empties its label and cannot be pressed.
    void SetLevel();
};
