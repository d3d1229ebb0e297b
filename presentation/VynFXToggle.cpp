/*
 * Keeps the sound menu's on and off buttons in step with the audio player's switches. At start the
 * group looks up the player and its four buttons by name, then shows the button of each pair that
 * matches the current state. Later each button's tracker passes its own type to the group, which
 * swaps the pair and changes the switch. A failed lookup marks the component broken, and from then
 * on it ignores taps.
 */
#include "presentation/VynFXToggle.h"

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "presentation/VynAudioPlayer.h"

namespace {

void show(engine::GameObject* o, bool visible) {
    if (o) o->setActive(visible);
}

}  // namespace

void VynFXToggle::initMe() {
    ap = VynUtils::gm ? VynUtils::gm->audioScript : nullptr;
    FxOn = scene().find("FX Button on");
    FxOff = scene().find("FX Button off");
    MusicOn = scene().find("Music Button on");
    MusicOff = scene().find("Music Button off");
    if (!ap) {
        engine().log().error("Cannot find game manager script! revise the FXtoggle script!");
        isScriptBroken = true;
    }
    if (!FxOn || !FxOff || !MusicOn || !MusicOff) {
        engine().log().error("You changed the \"Sound Button\" game object! revise the FXtoggle script!");
        isScriptBroken = true;
    }
    // Runs last, as it relies on the lookups above and on the broken flag that keeps it from using
    // a null player.
    setDefaultOptions();
}

void VynFXToggle::setDefaultOptions() {
    if (isScriptBroken) return;
    show(FxOn, ap->enableSoundFX);
    show(FxOff, !ap->enableSoundFX);
    // A level without tracks shows neither music button.
    const bool hasMusic = !ap->bgm.empty();
    show(MusicOn, hasMusic && ap->enableMusic);
    show(MusicOff, hasMusic && !ap->enableMusic);
}

void VynFXToggle::slaveClick(VynsoundButtonType IamA) {
    if (isScriptBroken) return;
    switch (IamA) {
        // The type names the button that was tapped, which shows the present state: tapping the
        // "on" button turns the sound off.
        case VynsoundButtonType::FX_ON:
            show(FxOn, false);
            show(FxOff, true);
            ap->enableSoundFX = false;
            break;
        case VynsoundButtonType::FX_OFF:
            show(FxOn, true);
            show(FxOff, false);
            ap->enableSoundFX = true;
            break;
        case VynsoundButtonType::MUSIC_ON:
            show(MusicOn, false);
            show(MusicOff, true);
            // Effects need only their flag, but music must also be paused or started on its
            // source, so this goes through the player.
            ap->toggleBGM();
            break;
        case VynsoundButtonType::MUSIC_OFF:
            show(MusicOn, true);
            show(MusicOff, false);
            ap->toggleBGM();
            break;
    }
}

void VynFXTracker::awake() {
    engine::GameObject* group = scene().find("Sound Buttons");
    myMaster = group ? group->getComponent<VynFXToggle>() : nullptr;
    if (!myMaster) {
        engine().log().error("You changed the \"Sound Button\" game object! revise the FXTracker script!");
        isScriptBroken = true;
    }
}

void VynFXTracker::onPointerClick() {
    if (!isScriptBroken && myMaster) myMaster->slaveClick(IamA);
}
