#include "progression/PauseMenu.h"

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/GameData.h"
#include "progression/UIManager.h"

namespace {

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void PauseMenu::onEnable() {
    instance = this;
    // The first levels teach the board alone: no shop there.
    if (ShopButton && scene().buildIndex() <= 3) {
        scene().destroy(ShopButton);
        ShopButton = nullptr;
    }
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
    showCoins();
    const engine::SettingsStore& store = engine().settings();
    OnSound = store.getInt(keys::MusicOff) != 1;
    show(soundOn, OnSound);
    show(soundOff, !OnSound);
    OnMusic = store.getInt(keys::SoundEffectsOff) != 1;
    show(musicOn, OnMusic);
    show(musicOff, !OnMusic);
    OnVibrate = store.getInt(keys::VibrateOff) != 1;
    if (vibrate) vibrate->setIsOn(OnVibrate, false);
}

void PauseMenu::onDestroy() {
    if (instance == this) instance = nullptr;
}

void PauseMenu::showCoins() {
    if (auto* label = scene().find("Coins Pause Text"))
        if (auto* text = label->getComponent<engine::Label>()) text->text = std::to_string(engine().settings().getInt(keys::Coins));
}

void PauseMenu::ResmumeButton() {
    UIManager* ui = UIManager::instance;
    if (ui && ui->boostersAnim && scene().buildIndex() > 3) ui->boostersAnim->play("Boosters Move Up");
    if (gm) gm->canMove = true;
    if (ui) {
        ui->isBusy = false;
        ui->isPause = false;
        show(ui->shadowMenu, false);
    }
    gameObject().setActive(false);
}

void PauseMenu::MenuButton() { engine().scenes().loadAsync("Start"); }

void PauseMenu::RestryButton() {
    engine::SceneManager& scenes = engine().scenes();
    scenes.load(scenes.activeBuildIndex());
}

void PauseMenu::SoundButton() {
    OnSound = !OnSound;
    show(soundOn, OnSound);
    show(soundOff, !OnSound);
    engine().settings().setInt(keys::MusicOff, OnSound ? 0 : 1);
    if (gm && gm->audioScript) gm->audioScript->setMusic(OnSound);
}

void PauseMenu::MusicButton() {
    OnMusic = !OnMusic;
    show(musicOn, OnMusic);
    show(musicOff, !OnMusic);
    if (gm && gm->audioScript) gm->audioScript->enableSoundFX = OnMusic;
    engine().settings().setInt(keys::SoundEffectsOff, OnMusic ? 0 : 1);
}

void PauseMenu::VibrateButton() {
    OnVibrate = vibrate && vibrate->isOn();
    if (UIManager::instance) UIManager::instance->isVibrate = OnVibrate;
    engine().settings().setInt(keys::VibrateOff, OnVibrate ? 0 : 1);
}

void PauseMenu::ShowInterAdsReward() {
    // No advertisement network is wired into this build yet: the button says so and pays nothing.
    engine().log().info("ads: no ad to show");
    if (timeDownText) {
        timeDownText->text = "No ad";
        timeDownText->gameObject().setActive(true);
    }
}

void PauseMenu::AddCoins() {
    engine::SettingsStore& store = engine().settings();
    store.setInt(keys::Coins, store.getInt(keys::Coins) + adReward);
    if (player && buyIapComlete) player->playOneShot(buyIapComlete);
    showCoins();
}
