/*
 * Moves one cloud sideways between two marker objects, then hands over to the next. start draws
 * its height, scale and speed and puts it on one marker; a short routine then applies the height
 * and scale, while each fixed step brings it closer to the other marker. Past the crossing line
 * the cloud disables itself, calls the UI manager's cloud effect and destroys its object. Without
 * its own rectangle or either marker it stays where it is.
 */
#include "rules/Cloud.h"

#include "board/VynUtils.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/UIManager.h"
#include "rules/MoveTowards.h"
#include "rules/VynWinningConditions.h"

namespace {

engine::RectTransform* rectOf(engine::Scene& scene, std::string_view name) {
    engine::GameObject* o = scene.find(name);
    return o ? o->getComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void Cloud::awake() {
    rectTransform = gameObject().getComponent<engine::RectTransform>();
    // A cloud only hides the board: presses go through it.
    if (rectTransform) rectTransform->raycastTarget = false;
}

void Cloud::start() {
    engine::Random& random = engine().random();
    yRan = static_cast<float>(random.range(-600, 430));
    if (engine::GameObject* gui = scene().find("GUI")) ui = gui->getComponent<UIManager>();
    if (engine::GameObject* panel = scene().find(VynUtils::gmPanelName)) wc = panel->getComponent<VynWinningConditions>();
    rectTransformPos1 = rectOf(scene(), "Position Cloud 1");
    rectTransformPos2 = rectOf(scene(), "Position Cloud 2");
    if (wc) {
        xyScaleRan = random.range(wc->minScaleCloud, wc->maxScaleCloud);
        speed = random.range(wc->minSpeedMove, wc->maxSpeedMove);
    }
    if (!rectTransform || !rectTransformPos1 || !rectTransformPos2) return;
    // The side it is found on picks its direction: at x 0 or less it is put on Position Cloud 2
    // and heads for Position Cloud 1, otherwise the reverse. This must be read before the next
    // line overwrites the position.
    positivePosition = rectTransform->anchoredPosition.x <= 0;
    rectTransform->anchoredPosition = (positivePosition ? rectTransformPos2 : rectTransformPos1)->anchoredPosition;
    startRoutine("CreatCloud", CreatCloud());
}

engine::Routine Cloud::CreatCloud() {
    co_await engine::waitSeconds(0.2);
    if (!rectTransform) co_return;
    rectTransform->anchoredPosition.y = yRan;
    transform().setLocalScale({xyScaleRan, xyScaleRan, 0});
}

void Cloud::MoveCloud() {
    if (!rectTransform || !rectTransformPos1 || !rectTransformPos2) return;
    // It drifts on every step: a window that sleeps while nothing moves must not sleep through it.
    engine().requestFrames();
    const float step = speed * static_cast<float>(engine::Clock::fixedDelta);
    engine::Vec2& at = rectTransform->anchoredPosition;
    const float towards = (positivePosition ? rectTransformPos1 : rectTransformPos2)->anchoredPosition.x;
    // The target takes the cloud's current y, so the drift stays level and keeps the height
    // CreatCloud sets after 0.2 seconds.
    at = moveTowards(at, {towards, at.y}, step);
    const bool across = positivePosition ? at.x < rectTransformPos1->anchoredPosition.x + 100
                                         : at.x > rectTransformPos2->anchoredPosition.x - 100;
    if (!across) return;
    // Its successor starts as it goes; it moves no more in the steps left before it is gone.
    setEnabled(false);
    if (ui) ui->EffectCloud();
    scene().destroy(&gameObject());
}
