#pragma once
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Keeps the background of the level's world and removes the others.
class BackGround : public engine::Component {
public:
    std::vector<engine::GameObject*> backGround;  // one per world

    void start() override { ShowBackGround(); }
    void ShowBackGround();
    void ChoseBackground(int bgNum);
};
