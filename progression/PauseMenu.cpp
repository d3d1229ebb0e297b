/*
 * Runs the pause menu's buttons against the settings store, the board's game manager and the UI
 * manager. Enabling the menu looks up the game manager and loads the switch states, which the
 * button handlers then rely on. Each switch updates its own flag, the running game and the store.
 * Resuming undoes the paused state in place, while home and retry load a scene instead.
 */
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
#include "progression/Wallet.h"
#include "progression/UIManager.h"
#include "services/AdmobController.h"

namespace {

// Accepts null, so callers can pass scene objects that were not assigned.
void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void PauseMenu::onEnable() {
    instance = this;
    // The first levels teach the board alone: no shop there.
    if (ShopButton && scene().buildIndex() <= 3) {
        // The pointer is cleared with the object, so enabling the menu again does not destroy it
        // twice.
        scene().destroy(ShopButton);
        ShopButton = nullptr;
    }
    if (auto* panel = scene().find(VynUtils::gmPanelName)) gm = panel->getComponent<VynGameManager>();
    showCoins();
    // The ad button rests while its countdown runs.
    if (AdmobController* ads = AdmobController::instance; ads && ads->timeShowBtnAdsPause < ads->timeMaxShow) {
        if (auto* o = scene().find("Ads Button"))
            if (auto* button = o->getComponent<engine::Button>()) button->interactable = false;
        if (timeDownText) show(&timeDownText->gameObject(), true);
        show(image, false);
    }
    const engine::SettingsStore& store = engine().settings();
    // The store keeps the off state: 1 means off and any other value counts as on.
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
    // Clears the pointer only if it is still this menu, since another one may have been enabled
    // and taken it over.
    if (instance == this) instance = nullptr;
}

void PauseMenu::showCoins() {
    if (auto* label = scene().find("Coins Pause Text"))
        if (auto* text = label->getComponent<engine::Label>()) text->text = std::to_string(Wallet::read(engine().settings(), engine().log(), keys::Coins));
}

void PauseMenu::ResmumeButton() {
    UIManager* ui = UIManager::instance;
    // Scenes up to build index 3 skip the boosters' animation, the same limit that removes the
    // shop button.
    if (ui && ui->boostersAnim && scene().buildIndex() > 3) ui->boostersAnim->play("Boosters Move Up");
    if (gm) gm->canMove = true;
    if (ui) {
        ui->isBusy = false;
        ui->isPause = false;
        show(ui->shadowMenu, false);
    }
    gameObject().setActive(false);
    AdmobController::setBanner(false);
}

void PauseMenu::MenuButton() {
    AdmobController::setBanner(true);
    engine().scenes().loadAsync("Start");
}

void PauseMenu::RestryButton() {
    AdmobController::setBanner(true);
    engine::SceneManager& scenes = engine().scenes();
    scenes.load(scenes.activeBuildIndex());
}

void PauseMenu::SoundButton() {
    OnSound = !OnSound;
    show(soundOn, OnSound);
    show(soundOff, !OnSound);
    engine().settings().setInt(keys::MusicOff, OnSound ? 0 : 1);
    // The store keeps the choice for the next time the menu is enabled; this call applies it to
    // the current board.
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
    // Reads the state from the toggle rather than flipping the flag as the other two switches do.
    // Without a toggle it counts as off.
    OnVibrate = vibrate && vibrate->isOn();
    if (UIManager::instance) UIManager::instance->isVibrate = OnVibrate;
    engine().settings().setInt(keys::VibrateOff, OnVibrate ? 0 : 1);
}

void PauseMenu::ShowInterAdsReward() {
    if (AdmobController::instance)
        AdmobController::instance->ShowRewardedInterstitialAd();
    else
        engine().log().info("ads: no ad to show");
}

void PauseMenu::AddCoins() {
    Wallet reward(engine().settings(), engine().log());
    reward.credit(keys::Coins, adReward);
    reward.commit();
    if (player && buyIapComlete && engine().settings().getInt(keys::SoundEffectsOff) != 1) player->playOneShot(buyIapComlete);
    if (AdmobController::instance) AdmobController::instance->DisableButtonAdsInterstitial();
    // Has to follow the commit, because the label's number is read back through the settings
    // store.
    showCoins();
}
