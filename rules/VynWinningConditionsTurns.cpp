// Gravity turns and camera turns, once per move after the board has settled.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "board/VynGameManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"

namespace {

using G = VynGravity;
using Cycle = std::initializer_list<std::pair<G, G>>;

// One step of a gravity cycle: the first mapping that matches the current gravity; false for a
// gravity outside the cycle, which stays.
bool step(G& gravity, Cycle cycle) {
    for (const auto& [from, to] : cycle)
        if (gravity == from) {
            gravity = to;
            // Must leave at the first match. In the left-hand cycle, DOWN becomes LEFT, and going
            // on would match LEFT, UP and RIGHT in turn and end at DOWN again.
            return true;
        }
    return false;
}

// The camera's angle about its viewing axis, 0 to 360.
float wrapped(float degrees) {
    // Rounding down also brings negative angles into range: -90 gives 270, and 450 gives 90.
    float d = degrees - 360.0f * std::floor(degrees / 360.0f);
    if (d < 0) d = 0;
    // A tiny negative angle can round to exactly 360 in the line above the tests, which must count
    // as 0.
    if (d >= 360) d -= 360;
    return d;
}

// How far the camera at `z` is from `angle`, the short way round.
float distanceTo(float z, float angle) {
    // From 350 to 10 the difference wraps to 20; from 10 to 350 it is 340, which becomes -20 and
    // so also 20. Targets below 0 or above 360 work too, as -90 and 270 are the same angle here.
    float d = wrapped(angle - z);
    if (d > 180) d -= 360;
    return std::fabs(d);
}

// These are absolute angles to arrive at, not amounts to turn, indexed by xoay - 1. The eighth
// tables start at 45 and then go on in steps of 90.
constexpr std::array<float, 4> leftQuarter{90, 180, 270, 0};
constexpr std::array<float, 4> rightQuarter{-90, -180, -270, 0};
constexpr std::array<float, 4> leftEighth{45, 135, 225, 315};
constexpr std::array<float, 4> rightEighth{-45, -135, -225, -315};

// The turns run at 200 degrees per second.
constexpr float turnSpeed = 200;


}  // namespace

// Sets the gravity a level starts with. The tests run in order and a later one overrides an
// earlier one, so the random starts win over the fixed ones. Each fixed start lies inside its own
// rule's cycle in HandlingGravity; one outside it would never move, because step leaves such a
// gravity alone.
void VynWinningConditions::CheckGravity() {
    VynGameManager* g = gm();
    if (!g) return;
    engine::Random& random = g->engine().random();
    G& gravity = g->currentGravity;
    if (gravityUpDown) gravity = G::DOWN;
    if (gravityLeftRight) gravity = G::RIGHT;
    if (gravityLeftRightDown) gravity = G::DOWN;
    if (gravityLeftRightUp) gravity = G::UP;
    if (gravityUpDownLeft) gravity = G::LEFT;
    if (gravityUpDownRight) gravity = G::RIGHT;
    if (gravityStartRandom) {
        constexpr G draws[] = {G::DOWN, G::UP, G::LEFT, G::RIGHT};
        gravity = draws[random.range(0, 4)];
    }
    if (gravityStartRandomLR) gravity = random.range(0, 2) == 0 ? G::LEFT : G::RIGHT;
    if (gravityStartRandomUD) gravity = random.range(0, 2) == 0 ? G::UP : G::DOWN;
}

void VynWinningConditions::HandlingGravity() {
    VynGameManager* g = gm();
    if (!g) return;
    G& gravity = g->currentGravity;
    // At most one of the marked rules changes gravity per move.
    bool changed = false;
    const auto marked = [&](bool on, Cycle cycle) {
        // Takes step's result, so a rule whose cycle does not contain the current gravity leaves
        // the turn to the next one.
        if (on && !changed) changed = step(gravity, cycle);
    };
    marked(gravityRotateLeft, {{G::DOWN, G::LEFT}, {G::LEFT, G::UP}, {G::UP, G::RIGHT}, {G::RIGHT, G::DOWN}});
    marked(gravityRotateRight, {{G::DOWN, G::RIGHT}, {G::LEFT, G::DOWN}, {G::RIGHT, G::UP}, {G::UP, G::LEFT}});
    // This swap and the next bypass the marker: they apply even after a marked rule and do not
    // stop a later one. RIGHT can become LEFT here and then DOWN by gravityLeftRightDown.
    if (gravityLeftRight) step(gravity, {{G::LEFT, G::RIGHT}, {G::RIGHT, G::LEFT}});
    if (gravityUpDown) step(gravity, {{G::UP, G::DOWN}, {G::DOWN, G::UP}});
    marked(gravityLeftRightDown, {{G::RIGHT, G::LEFT}, {G::LEFT, G::DOWN}, {G::DOWN, G::RIGHT}});
    marked(gravityLeftRightUp, {{G::RIGHT, G::LEFT}, {G::LEFT, G::UP}, {G::UP, G::RIGHT}});
    marked(gravityUpDownLeft, {{G::UP, G::DOWN}, {G::DOWN, G::LEFT}, {G::LEFT, G::UP}});
    marked(gravityUpDownRight, {{G::UP, G::DOWN}, {G::DOWN, G::RIGHT}, {G::RIGHT, G::UP}});
    if (gravityRandom) {
        constexpr G draws[] = {G::RIGHT, G::DOWN, G::UP, G::LEFT};
        // Drawn even when the result is dropped, so the random sequence advances equally either
        // way.
        const G drawn = draws[g->engine().random().range(0, 4)];
        if (!changed) gravity = drawn;
    }
}

bool VynWinningConditions::hasQuarterTurn() const {
    return rotateCameraLeft || rotateCameraLeftRight || rotateCameraRandom || rotateCameraRight;
}

bool VynWinningConditions::hasEighthTurn() const {
    return rotateLeft45 || rotateRight45 || rotateLeftRight45 || rotateCameraRandom90_45;
}

// Also makes ConvertPannel hold back its spreads, which then run from ConvertAfterRotation.
bool VynWinningConditions::hasCameraRotation() const { return hasQuarterTurn() || hasEighthTurn(); }

void VynWinningConditions::HandlingCamera() {
    if (rotateCameraLeft) RotateCameraLEFT();
    if (rotateCameraRight) RotateCameraRIGHT();
    if (rotateCameraLeftRight) RotateCameraRandomLeftRight();
    if (rotateLeft45) RotateCameraLEFT45();
    if (rotateRight45) RotateCameraRIGHT45();
    if (rotateLeftRight45) RotateCameraRandomLeftRight45();
    if (rotateCameraRandom) RotateCameraRandom();
    if (rotateCameraRandom90_45) RotateCameraRandom90_45();
}

// Left, right, quarter and eighth turns all share xoay as their place in the tables. At 3 a left
// quarter turn aims for 270 and xoay becomes 4; after 4 it returns to 1. Outside 1 to 4 nothing
// turns.
void VynWinningConditions::turnByTable(const std::array<float, 4>& table, int sign) {
    if (xoay < 1 || xoay > 4) return;
    startRoutine(RotateTo90(table[static_cast<size_t>(xoay - 1)], sign));
    // Moves on at once, without waiting for the routine to finish turning.
    xoay = xoay % 4 + 1;
}

void VynWinningConditions::RotateCameraLEFT() { turnByTable(leftQuarter, 1); }
void VynWinningConditions::RotateCameraRIGHT() { turnByTable(rightQuarter, -1); }
void VynWinningConditions::RotateCameraLEFT45() { turnByTable(leftEighth, 1); }
void VynWinningConditions::RotateCameraRIGHT45() { turnByTable(rightEighth, -1); }

void VynWinningConditions::RotateCameraRandomLeftRight() {
    if (engine().random().range(0, 10) % 2 == 0)
        RotateCameraLEFT();
    else
        RotateCameraRIGHT();
}

void VynWinningConditions::RotateCameraRandomLeftRight45() {
    if (engine().random().range(0, 10) % 2 == 0)
        RotateCameraLEFT45();
    else
        RotateCameraRIGHT45();
}

void VynWinningConditions::RotateCameraRandom() {
    struct Turn {
        float offset;
        int sign;
    };
    constexpr Turn turns[] = {{90, 1}, {-90, -1}, {180, 1}, {-180, -1}};
    const int draw = engine().random().range(0, 6);
    engine::Camera* cam = camera();
    // The draw runs from 0 to 5 but there are four turns, so two draws in six leave the camera as
    // it is.
    if (draw >= 4 || !cam) return;
    currentAngle = cam->transform().localEuler();
    // The target is measured from the present roll, not taken from the tables, and xoay stays put.
    // It may leave the 0 to 360 range, as 270 + 90 does, which distanceTo allows for.
    startRoutine(RotateTo90(wrapped(cam->roll()) + turns[draw].offset, turns[draw].sign));
}

void VynWinningConditions::RotateCameraRandom90_45() {
    // The 24 values fall evenly on the four cases. With xoay at 2, a left turn aims for 135 in the
    // first case and 180 in the third.
    switch (engine().random().range(0, 24) % 4) {
        case 0: RotateCameraLEFT45(); break;
        case 1: RotateCameraRIGHT45(); break;
        case 2: RotateCameraLEFT(); break;
        default: RotateCameraRIGHT(); break;
    }
}

void VynWinningConditions::setBoosterBars(float degrees) const {
    if (const UIManager* screen = ui())
        for (engine::GameObject* bar : {screen->vBoosters, screen->hBoosters})
            if (bar) bar->transform().setLocalEuler({0, 0, degrees});
}

engine::Routine VynWinningConditions::RotateTo90(float angle, int angleRotation) {
    // Larger than any distance distanceTo can give, which is at most 180, so the first frame
    // cannot be taken for an overshoot.
    float previous = 360;
    for (;;) {
        engine::Camera* cam = camera();
        if (!cam) co_return;
        const float stepDegrees = static_cast<float>(engine().clock().deltaTime()) * turnSpeed;
        cam->setRoll(cam->roll() + stepDegrees * static_cast<float>(angleRotation));
        // The booster bars turn against the camera, so they stay upright on the screen.
        if (const UIManager* screen = ui())
            for (engine::GameObject* bar : {screen->vBoosters, screen->hBoosters})
                if (bar) {
                    engine::Transform& t = bar->transform();
                    t.setLocalRotationZ(t.localEuler().z - stepDegrees * static_cast<float>(angleRotation));
                }
        const float distance = distanceTo(wrapped(cam->roll()), angle);
        // The distance shrinks until the camera passes the target. At 0.02 seconds a frame it
        // turns 4 degrees: on the way to 90, a roll of 88 is 2 away, and 92 is 2 away again, so
        // the turn ends there.
        if (distance >= previous) {
            // Past the target: snap onto it exactly.
            cam->transform().setLocalEuler({0, 0, angle});
            // Sets the bars to the exact opposite angle, dropping the error that built up from the
            // small steps.
            setBoosterBars(-angle);
            startRoutine(ConvertAfterRotation());
            co_return;
        }
        previous = distance;
        co_await engine::nextFrame();
    }
}

engine::Routine VynWinningConditions::ConvertAfterRotation() {
    co_await engine::waitSeconds(0.3);
    IceConvertPannel();
    LockConvertPannel();
    RockConvertPannel();
    BlockConvertPannel();
    PieceConvert();
    if (playGame) RandomShadedStartGame();
}
