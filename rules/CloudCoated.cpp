/*
 * Plays the slide-in or slide-out state of a corner cloud, looked up by the name of its object.
 * The goInside flag makes a repeated call do nothing: a cover moves in only when it is out, and
 * out only when it is in.
 */
#include "rules/CloudCoated.h"

#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

CloudCoated::States CloudCoated::statesFor(std::string_view objectName) {
    struct Cover {
        std::string_view name;
        States states;
    };
    static constexpr std::array<Cover, 4> covers{{
        {"Cloud 1 Left_Up", {"Cloud 1 Tien Vao", "Cloud 1 Lui ra"}},
        {"Cloud 2 Left_Down", {"Cloud 2 tien vao", "Cloud 2 lui ra"}},
        {"Cloud 3 Right_Up", {"Cloud 3 tien vao", "Cloud 3 lui ra"}},
        {"Cloud 4 Right_Down", {"Cloud 4 tien vao", "Cloud 4 lui ra"}},
    }};
    for (const Cover& c : covers)
        if (c.name == objectName) return c.states;
    return {};
}

void CloudCoated::awake() {
    // A cover only hides the board: presses go through it.
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) rect->raycastTarget = false;
}

void CloudCoated::GoInsideAnim() {
    if (goInside) return;
    const States s = statesFor(gameObject().name());
    if (anim && !s.in.empty()) anim->play(std::string(s.in));
    // The flag changes even when there is no animator or no state for this name, so in and out
    // calls still alternate.
    goInside = true;
}

void CloudCoated::GoOutAnim() {
    if (!goInside) return;
    const States s = statesFor(gameObject().name());
    if (anim && !s.out.empty()) anim->play(std::string(s.out));
    goInside = false;
}
