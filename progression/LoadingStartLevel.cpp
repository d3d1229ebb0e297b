/*
 * Holds a level still while the overlay is up, then lets it go. start() blocks moves and marks the
 * screen busy, then launches three routines that share timeIn and levelCurrent, so both are set
 * before them. The game manager and the UIManager may be missing and are checked where they are
 * used.
 */
#include "progression/LoadingStartLevel.h"

#include <array>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/TutorialCards.h"
#include "progression/UIManager.h"
#include "services/AdmobController.h"

namespace {

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

int LoadingStartLevel::tutorialCardFor(int level) { return progression::tutorialCardFor(level); }

void LoadingStartLevel::start() {
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
    // Whole seconds with the upper bound excluded: 4 and 11 give 4 to 10.
    timeIn = static_cast<float>(engine().random().range(timeInMin, timeInMax));
    if (gm) gm->canMove = false;
    if (UIManager::instance) UIManager::instance->isBusy = true;
    levelCurrent = scene().buildIndex();
    startRoutine("startLevel", startLevel());
    startRoutine("animateText", animateText());
    showTutorialOrTip();
    startRoutine("raiseBoosterBar", raiseBoosterBar());
}

engine::Routine LoadingStartLevel::startLevel() {
    co_await engine::waitSeconds(timeIn);
    // The locks are lifted before StartGame() runs, and the overlay is destroyed last because this
    // routine belongs to it.
    if (gm) gm->canMove = true;
    if (UIManager::instance) UIManager::instance->isBusy = false;
    if (gm) gm->StartGame();
    scene().destroy(&gameObject());
}

engine::Routine LoadingStartLevel::animateText() {
    static constexpr std::array<const char*, 4> steps{"Loading", "Loading\n.", "Loading\n..", "Loading\n..."};
    co_await engine::waitSeconds(0.5);
    for (size_t i = 0; loadingText; i = (i + 1) % steps.size()) {
        loadingText->text = steps[i];
        co_await engine::waitSeconds(0.5);
    }
}

engine::Routine LoadingStartLevel::raiseBoosterBar() {
    // Half a second before the level starts: with timeIn at 4 the bar begins to rise at 3.5.
    co_await engine::waitSeconds(timeIn - 0.5);
    // The first levels keep the bar down: they teach the board alone.
    UIManager* ui = UIManager::instance;
    if (levelCurrent > 3 && ui && ui->boostersAnim) ui->boostersAnim->play("Boosters Move Up");
    AdmobController::setBanner(false);
}

void LoadingStartLevel::showTutorialOrTip() {
    const int level = levelCurrent;
    const int card = tutorialCardFor(level);
    // The teaching run shows a card or nothing; later levels a mechanic's card where it first
    // appears, else now and then a tip.
    if (level <= 14 || card >= 0) {
        if (card < 0) {
            show(tutorialObj, false);
            show(tipsObj, false);
            return;
        }
        show(tutorialObj, true);
        show(tipsObj, false);
        for (size_t i = 0; i < tutorialList.size(); ++i) show(tutorialList[i], static_cast<int>(i) == card);
        return;
    }
    // Draws 0 to 9; 0 to 5 show a tip, six draws in ten. With an empty tip list both frames stay
    // hidden.
    const int r = engine().random().range(0, 10);
    if (r <= 5 && !tipsList.empty()) {
        show(tutorialObj, false);
        show(tipsObj, true);
        // The upper bound is excluded, so the result is a valid index; the check above rules out
        // an empty range.
        const int tip = engine().random().range(0, static_cast<int>(tipsList.size()));
        for (size_t i = 0; i < tipsList.size(); ++i) show(tipsList[i], static_cast<int>(i) == tip);
    } else {
        show(tutorialObj, false);
        show(tipsObj, false);
    }
}
