/*
 * Draws a random delay, then runs two routines side by side: one waits it out and asks for the
 * Start scene, the other redraws the text once a second.
 */
#include "progression/Loading.h"

#include <array>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Ui.h"

void Loading::start() {
    timeIn = engine().random().range(5.0f, 15.0f);
    startRoutine("openMainMenu", openMainMenu());
    startRoutine("animateText", animateText());
}

engine::Routine Loading::openMainMenu() {
    co_await engine::waitSeconds(timeIn);
    engine().scenes().loadAsync("Start");
}

engine::Routine Loading::animateText() {
    // The dots climb to three and fall back; after index 5 the remainder brings it to 0.
    static constexpr std::array<const char*, 6> steps{"Loading",     "Loading\n.", "Loading\n..",
                                                      "Loading\n...", "Loading\n..", "Loading\n."};
    co_await engine::waitSeconds(1);
    for (size_t i = 0; loadingText; i = (i + 1) % steps.size()) {
        loadingText->text = steps[i];
        co_await engine::waitSeconds(1);
    }
}
