/*
 * Runs the win screen: enabling it silences the music, shows the result and saves it at once, so
 * progress is stored before either button is pressed. Both buttons turn the banner on and load
 * another scene.
 */
#include "progression/WinMenu.h"

#include <string>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Ui.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/GameData.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"
#include "services/AdmobController.h"

void WinMenu::onEnable() {
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
    if (auto* audio = scene().find("AudioManager")) {
        if (auto* player = audio->getComponent<VynAudioPlayer>()) {
            if (player->bgmPlayer) player->bgmPlayer->stop();
            player->winGame.play();
        }
    }
    UIManager* ui = UIManager::instance;
    if (ui) ui->isBusy = true;
    // The sound and the busy flag come before this check, so they happen even without a manager;
    // the labels, stars and saving do not.
    if (!gm) return;
    if (scoreWin) scoreWin->text = std::to_string(gm->score);
    if (maxComboText && ui) maxComboText->text = std::to_string(ui->maxCombo);
    // Without the rules a win counts as one star. The first star's object is never touched here.
    const int stars = VynUtils::wc ? VynUtils::wc->starsFor(gm->score) : 1;
    if (star[1]) star[1]->setActive(stars >= 2);
    if (star[2]) star[2]->setActive(stars >= 3);
    SaveLevel(stars);
}

void WinMenu::SaveLevel(int stars) {
    // The build index serves directly as the level number for the saved progress.
    const int level = scene().buildIndex();
    progress::recordStars(engine().settings(), level, stars);
    progress::unlockAfter(engine().settings(), level);
}

void WinMenu::Next_Button() {
    AdmobController::setBanner(true);
    engine::SceneManager& scenes = engine().scenes();
    scenes.loadAsync(scenes.activeBuildIndex() + 1);
}

void WinMenu::Home_Button() {
    AdmobController::setBanner(true);
    engine().scenes().loadAsync("Start");
}
