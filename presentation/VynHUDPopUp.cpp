/*
 * Flashes a score gain over a cell by switching between two scales fixed in awake. The object
 * stays active while hidden, because hiding is only a scale of zero.
 */
#include "presentation/VynHUDPopUp.h"

#include <algorithm>
#include <string>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

void VynHUDPopUp::awake() {
    myLabel = gameObject().getComponent<engine::TextRenderer>();
    // A six-digit sample sizes the pop-up to span one cell.
    if (myLabel) myLabel->text = "123456";
    // Must be measured before the scale drops to zero. With a cell of 1 and a sample 4 wide, the
    // scale becomes 0.25.
    const VynUtils::Bounds b = VynUtils::findObjectBounds(gameObject());
    const float size = VynUtils::gm ? VynUtils::gm->size : 1.0f;
    showSize = {std::max(size / std::max(b.size.x, 1e-7f), 1e-7f), size / std::max(b.size.x, 1e-7f),
                size / std::max(b.size.z, 1e-7f)};
    transform().setLocalScale(hideSize);
}

void VynHUDPopUp::display(int score) {
    if (myLabel) myLabel->text = "+" + std::to_string(score);
    // A second gain within 0.4 s gets its full time instead of being hidden by the first one's
    // timer.
    stopRoutine("showMe");
    startRoutine("showMe", showMe());
}

engine::Routine VynHUDPopUp::showMe() {
    transform().setLocalScale(showSize);
    co_await engine::waitSeconds(0.4);
    transform().setLocalScale(hideSize);
}
