/*
 * Freezes the level behind the lose menu and leads out of it. awake() finds the game manager that
 * onEnable() relies on; onEnable() stops moves, drops the offers that cannot help, raises the
 * shadow and swaps the music for the losing sound. The two buttons turn the banner back on before
 * they change the scene.
 */
#include "progression/LoseMenu.h"

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Ui.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"
#include "services/AdmobController.h"

void LoseMenu::awake() {
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
}

void LoseMenu::onEnable() {
    if (gm) gm->canMove = false;
    // More moves or seconds cannot help a board that can never move again: they are not sold.
    if (gm && gm->wc && gm->wc->boardCannotMove) {
        // The offers are found by child name, so renaming them where the menu is built would leave
        // them for sale.
        for (const char* offer : {"BuyMoves Button1", "BuyMoves Button2"})
            if (engine::Transform* button = gameObject().transform().findChild(offer)) button->gameObject().setActive(false);
        if (engine::Transform* reason = gameObject().transform().findChild("Reason"))
            if (auto* label = reason->gameObject().getComponent<engine::Label>()) label->text = "No chain left";
    }
    if (UIManager* ui = UIManager::instance) {
        ui->isBusy = true;
        if (ui->shadowMenu) ui->shadowMenu->setActive(true);
    }
    if (auto* audio = scene().find("AudioManager")) {
        if (auto* player = audio->getComponent<VynAudioPlayer>()) {
            if (player->bgmPlayer) player->bgmPlayer->pause();
            player->LoseGame.play();
        }
    }
}

void LoseMenu::Restry_Button() {
    AdmobController::setBanner(true);
    engine::SceneManager& scenes = engine().scenes();
    // Loading the active build index again rebuilds the same level.
    scenes.load(scenes.activeBuildIndex());
}

void LoseMenu::Home_Button() {
    AdmobController::setBanner(true);
    engine().scenes().loadAsync("Start");
}
