/*
 * Shows the combo count as a text that springs up from nothing, settles at its normal size and
 * vanishes. start must run first, since it records the two sizes that the routine tweens between.
 * Each new combo replaces the running routine.
 */
#include "presentation/VynComboPopUp.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Tween.h"

void VynComboPopUp::start() {
    combotxt = gameObject().getComponent<engine::TextRenderer>();
    // Read before the scale is set to zero, or both sizes would be zero.
    oriScale = transform().localScale();
    transform().setLocalScale({0, 0, 0});
    newSize = oriScale * 1.5f;
}

void VynComboPopUp::executeCombo(int currentCombo) {
    stopRoutine("displayCombo");
    startRoutine("displayCombo", displayCombo(currentCombo));
}

engine::Routine VynComboPopUp::displayCombo(int num) {
    engine::Tweener& tweens = engine().tweens();
    // A restarted pop-up must not keep growing from the tween of the one it replaced.
    tweens.cancel(gameObject());
    transform().setLocalScale({0, 0, 0});
    if (combotxt) combotxt->text = "Combo\nx" + std::to_string(num);
    tweens.setEase(tweens.scale(gameObject(), newSize, 0.5), engine::Ease::OutElastic);
    co_await engine::waitSeconds(0.5);
    // Starts as the growth ends: 1.5 times the size at 0.5 s, normal size at 1 s, hidden at 1.5 s.
    tweens.setEase(tweens.scale(gameObject(), oriScale, 0.5), engine::Ease::OutElastic);
    co_await engine::waitSeconds(1.0);
    transform().setLocalScale({0, 0, 0});
}
