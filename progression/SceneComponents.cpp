/*
 * Small scene behaviours, each run by the engine's lifecycle calls and independent of the others.
 * Two of them look up the panel object named by VynUtils::gmPanelName at start and use the level's
 * setup to choose which of two objects to show. The rest build, destroy, place or grow their own
 * object, or leave the scene.
 */
#include "progression/SceneComponents.h"

#include <cmath>
#include <utility>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "rules/VynWinningConditions.h"

void Back::update() {
    if (engine().input().keyPressed(engine::Key::Escape)) engine().scenes().load("Start");
}

void AutoSelectScreen::start() {
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
    // Both icons go off before the manager is tested, so without a manager neither is shown.
    if (iconSquare) iconSquare->setActive(false);
    if (iconHexagon) iconHexagon->setActive(false);
    if (!gm) return;
    // Every shape other than Hexagon gets the square icon.
    engine::GameObject* shown = gm->boardType == VynBoardType::Hexagon ? iconHexagon : iconSquare;
    if (shown) shown->setActive(true);
}

void ShadedAnim::start() {
    if (auto* panel = scene().find(VynUtils::gmPanelName)) wc = panel->getComponent<VynWinningConditions>();
    if (!wc) return;
    const bool turns = wc->rotateCameraLeft || wc->rotateCameraLeftRight || wc->rotateCameraRandom ||
                       wc->rotateCameraRight || wc->rotateLeft45 || wc->rotateRight45 || wc->rotateLeftRight45 ||
                       wc->rotateCameraRandom90_45;
    if (nonGravity) nonGravity->setActive(turns);
    if (yesGravity) yesGravity->setActive(!turns);
}

void BuildWhenShown::awake() {
    if (!build) return;
    // Must be open before the build runs; it closes at the end of this scope, after the last
    // object is made.
    engine::Scene::Batch batch(scene());
    // The member is emptied before the call, so the build runs at most once even if awake is
    // entered again meanwhile.
    std::exchange(build, nullptr)();
}

void DestroyByTime::start() { scene().destroy(&gameObject(), destroyTime); }

void ExplosionCircleZoom::start() {
    const engine::Vec3 p = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, -30});
}

void ExplosionCircleZoom::fixedUpdate() {
    timed += static_cast<float>(engine::Clock::fixedDelta);
    engine().requestFrames();
    if (timed < delayByTime) return;
    // The growth is per step, not per second: with the defaults, ten steps after the delay add 10
    // to the x and y scale and nothing to z.
    transform().setLocalScale(transform().localScale() + engine::Vec3{x, y, z});
}

void MoveEffect::update() {
    engine().requestFrames();
    const float dt = static_cast<float>(engine().clock().deltaTime());
    const engine::Vec3 step{translationSpeedX * dt, translationSpeedY * dt, translationSpeedZ * dt};
    if (!local) {
        transform().setPosition(transform().position() + step);
        return;
    }
    // Along its own axes: the step turned by its own roll, in its parent's space.
    const float a = transform().localEuler().z * 3.14159265f / 180;
    // A rotation about z: at a roll of 90 degrees a step of (0, 1) becomes (-1, 0). The z part
    // passes through unturned.
    const engine::Vec3 turned{step.x * std::cos(a) - step.y * std::sin(a), step.x * std::sin(a) + step.y * std::cos(a),
                              step.z};
    transform().setLocalPosition(transform().localPosition() + turned);
}

void NoMove::awake() {
    if (auto* camera = scene().find("Camera")) {
        transform().setParent(&camera->transform());
        // Zeroed after the parent is set, so the object faces as the camera does whatever angle it
        // had before.
        transform().setLocalEuler({});
    }
}

void GetChildCamera::start() {
    const auto& children = transform().children();
    // Taken once at start; children added or reordered later do not change it.
    grandChild = children.empty() ? nullptr : &children.front()->gameObject();
}
