// Cloud cover: a corner cover that changes corner after each move, and a wandering cloud.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/UIManager.h"
#include "rules/CloudCoated.h"
#include "rules/MoveTowards.h"
#include "rules/VynWinningConditions.h"

namespace {

// Gives null both for an empty slot and for an object without the component, so callers need one
// test.
CloudCoated* coverOf(engine::Animator* animator) {
    return animator ? animator->gameObject().getComponent<CloudCoated>() : nullptr;
}

}  // namespace

void VynWinningConditions::StartCreateCloudCoated() {
    UIManager* screen = ui();
    if (screen && !cloudCoated && !cloudRandom && screen->listCloudCoatedObj) {
        scene().destroy(screen->listCloudCoatedObj);
        screen->listCloudCoatedObj = nullptr;
        // The list is emptied along with the object, so coverOf finds nothing there later.
        screen->listCloudCoated.fill(nullptr);
    }
    CreateCloudCoated();
}

void VynWinningConditions::CreateCloudCoated() {
    UIManager* screen = ui();
    if (!cloudCoated || !screen) return;
    const int a = engine().random().range(0, 4);
    // The first call has no earlier cover to send out. Later calls send out the covers that are
    // inside, except at the drawn corner, which may be the same one as before.
    if (createFirst) {
        for (int i = 0; i < 4; ++i)
            if (CloudCoated* cover = coverOf(screen->listCloudCoated[static_cast<size_t>(i)]);
                cover && i != a && cover->goInside)
                cover->GoOutAnim();
    } else {
        createFirst = true;
    }
    if (CloudCoated* cover = coverOf(screen->listCloudCoated[static_cast<size_t>(a)])) cover->GoInsideAnim();
}

void VynWinningConditions::RunCloudMoveRandom() {
    if (cloudRandom) startRoutine(CloudMoveRandom());
}

// Draws one target and ends on reaching it, so another trip needs another call. At 1000 units per
// second, a frame of 0.016 seconds moves the cloud up to 16 units.
engine::Routine VynWinningConditions::CloudMoveRandom() {
    engine::Random& random = engine().random();
    const float x = static_cast<float>(random.range(-297, 297));
    const float y = static_cast<float>(random.range(-527, 216));
    const engine::Vec2 target{x, y};
    for (;;) {
        // Looked up again each frame, because the screen or the cloud may have gone while the
        // routine was waiting.
        UIManager* screen = ui();
        if (!screen || !screen->cloudMoveRandomObj) co_return;
        engine::Vec2& at = screen->cloudMoveRandomObj->anchoredPosition;
        at = moveTowards(at, target, static_cast<float>(engine().clock().deltaTime()) * 1000.0f);
        const engine::Vec2 d = at - target;
        // This compares the squared distance, so the limit is 0.00001 units.
        if (d.x * d.x + d.y * d.y < 1e-10f) co_return;
        co_await engine::nextFrame();
    }
}
