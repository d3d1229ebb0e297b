#pragma once
// Small components that each do one thing in a scene.
#include <functional>

#include "engine/Component.h"

namespace engine {
class GameObject;
}
class VynGameManager;
class VynWinningConditions;

// The back key returns to the main menu at once.
class Back : public engine::Component {
public:
    void update() override;
};

// Shows the icon of the level's board shape.
class AutoSelectScreen : public engine::Component {
public:
    engine::GameObject* iconSquare = nullptr;
    engine::GameObject* iconHexagon = nullptr;
    VynGameManager* gm = nullptr;
    void start() override;
};

// Shows `nonGravity` when the level turns its camera, `yesGravity` otherwise.
class ShadedAnim : public engine::Component {
public:
    engine::GameObject* nonGravity = nullptr;
    engine::GameObject* yesGravity = nullptr;
    VynWinningConditions* wc = nullptr;
    void start() override;
};

// Builds what its hidden object holds the first time the object is shown, all of it before any of
// it wakes.
class BuildWhenShown : public engine::Component {
public:
    std::function<void()> build;
    void awake() override;
};

// Removes its object some seconds after it starts.
class DestroyByTime : public engine::Component {
public:
    float destroyTime = 2;
    void start() override;
};

// Sits in front of the scene and, after a delay, grows a little at every fixed step.
class ExplosionCircleZoom : public engine::Component {
public:
    float delayByTime = 0;
    float timed = 0;
    float x = 1, y = 1, z = 0;
    void start() override;
    void fixedUpdate() override;
};

// Moves at a steady speed, along its own axes or the world's.
class MoveEffect : public engine::Component {
public:
    float translationSpeedX = 0, translationSpeedY = 1, translationSpeedZ = 0;
    bool local = true;
    void update() override;
};

// Hangs on the camera, so it moves and turns with it.
class NoMove : public engine::Component {
public:
    void awake() override;
};

// Remembers the first child of its object.
class GetChildCamera : public engine::Component {
public:
    engine::GameObject* grandChild = nullptr;
    void start() override;
};
