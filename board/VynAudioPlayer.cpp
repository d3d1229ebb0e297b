/*
 * Plays the level's sound effects through one shared audio source. An effect's play() finds the
 * running level's player through VynUtils::gm, passes its clip to the source and starts a
 * cool-down that mutes that effect alone, so different effects can still overlap. The source and
 * the effects switch are settled in awake(), while effects() gives access to the same fields by
 * name.
 */
#include "board/VynAudioPlayer.h"

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"

void VynAudioPlayer::customAudio::play() {
    VynGameManager* gm = VynUtils::gm;
    if (!audioClip || !canPlay || !gm || !gm->audioScript) return;
    VynAudioPlayer& ap = *gm->audioScript;
    if (!ap.enableSoundFX) return;
    if (ap.player) ap.player->playOneShot(audioClip);
    // The routine runs on the player component, as the effect itself is a plain struct. It starts
    // even when there is no source to play on.
    ap.startRoutine(coolDown(0.1f));
}

// The flag is flipped, not set, so two runs for one effect must not overlap: a second within the
// wait would turn it back to true early. The canPlay test in play() guards against that.
engine::Routine VynAudioPlayer::customAudio::coolDown(float timer) {
    canPlay = !canPlay;
    co_await engine::waitSeconds(timer);
    canPlay = !canPlay;
}

const std::array<VynAudioPlayer::Effect, 26>& VynAudioPlayer::effects() {
    // Member pointers let one table serve every player. The size is fixed by hand: with a row too
    // few, the last entry would be an empty name and a null pointer.
    static const std::array<Effect, 26> table{{
        {"gameOverSoundFx", &VynAudioPlayer::gameOverSoundFx},
        {"switchSoundFx", &VynAudioPlayer::switchSoundFx},
        {"DropSoundFx", &VynAudioPlayer::DropSoundFx},
        {"matchSoundFx", &VynAudioPlayer::matchSoundFx},
        {"specialMatchSoundFx", &VynAudioPlayer::specialMatchSoundFx},
        {"badMoveSoundFx", &VynAudioPlayer::badMoveSoundFx},
        {"arrowSoundFx", &VynAudioPlayer::arrowSoundFx},
        {"bombSoundFx", &VynAudioPlayer::bombSoundFx},
        {"matchFiveSoundFx", &VynAudioPlayer::matchFiveSoundFx},
        {"matchSixSoundFx", &VynAudioPlayer::matchSixSoundFx},
        {"rockPanelHitFx", &VynAudioPlayer::rockPanelHitFx},
        {"shadedPanelHitFx", &VynAudioPlayer::shadedPanelHitFx},
        {"icePanelHitFx", &VynAudioPlayer::icePanelHitFx},
        {"lockedPanelHitFx", &VynAudioPlayer::lockedPanelHitFx},
        {"convertingSpecialFx", &VynAudioPlayer::convertingSpecialFx},
        {"treasureCollectedFx", &VynAudioPlayer::treasureCollectedFx},
        {"treasureLostFx", &VynAudioPlayer::treasureLostFx},
        {"comboLowFx", &VynAudioPlayer::comboLowFx},
        {"comboMidFx", &VynAudioPlayer::comboMidFx},
        {"comboHighFx", &VynAudioPlayer::comboHighFx},
        {"timeOff", &VynAudioPlayer::timeOff},
        {"movesOff", &VynAudioPlayer::movesOff},
        {"winGame", &VynAudioPlayer::winGame},
        {"LoseGame", &VynAudioPlayer::LoseGame},
        {"buyCoinsComplete", &VynAudioPlayer::buyCoinsComplete},
        {"buyFail", &VynAudioPlayer::buyFail},
    }};
    return table;
}

void VynAudioPlayer::awake() {
    // A source assigned beforehand is kept; the scene is searched only without one.
    if (!player)
        if (auto* source = scene().find("AudioSource")) player = source->getComponent<engine::AudioSource>();
    if (!player) engine().log().error("audio source reference is null. Fix the AudioPlayer script reference !");
    // The stored key names are swapped against their meaning: "Music" holds the effects switch.
    enableSoundFX = engine().settings().getInt("Music") != 1;
}
