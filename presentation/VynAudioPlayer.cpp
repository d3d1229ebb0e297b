/*
 * Plays sound effects and keeps the level's music running. An effect finds the player component
 * through the game manager, plays on the effects source and then shuts its own gate for a moment.
 * Music runs on a separate source if one is set, otherwise on the same one; awake settles the
 * sources and switches before it starts the routine that keeps the music alive. That routine, the
 * menu's toggle and the stored switch meet in enableMusic, so whatever pauses the music must also
 * clear that flag.
 */
#include "presentation/VynAudioPlayer.h"

#include <algorithm>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "progression/UIManager.h"

// The gate belongs to one effect: two calls for the same effect 0.05 s apart sound once, while
// different effects may overlap.
void VynAudioPlayer::customAudio::play() {
    VynGameManager* gm = VynUtils::gm;
    if (!audioClip || !canPlay || !gm || !gm->audioScript) return;
    VynAudioPlayer& ap = *gm->audioScript;
    if (!ap.enableSoundFX) return;
    if (ap.player) ap.player->playOneShot(audioClip);
    ap.startRoutine(coolDown(0.1f));
}

// Expects canPlay to be true on entry: the first flip shuts the gate and the second opens it
// again. Two overlapping runs on one effect would undo each other, which the canPlay test in play
// prevents.
engine::Routine VynAudioPlayer::customAudio::coolDown(float timer) {
    canPlay = !canPlay;
    co_await engine::waitSeconds(timer);
    canPlay = !canPlay;
}

const std::array<VynAudioPlayer::Effect, 26>& VynAudioPlayer::effects() {
    // Holds pointers to members, not to objects, so one table serves every instance. A new effect
    // needs an entry here and a larger array size in both declarations.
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

int VynAudioPlayer::trackForBuildIndex(int buildIndex) {
    if (buildIndex <= 100) return 0;
    // Hundreds end on the round number: 200 gives 199 / 100 = 1 and 201 gives 2. From 1401 on it
    // stays at 14.
    return std::min((buildIndex - 1) / 100, 14);
}

void VynAudioPlayer::awake() {
    if (!player)
        if (auto* source = scene().find("AudioSource")) player = source->getComponent<engine::AudioSource>();
    // With a single source, effects and music share it; effects go through playOneShot, so they
    // leave the music's clip in place.
    if (!bgmPlayer && player) bgmPlayer = player;
    if (auto* gui = scene().find("GUI")) ui = gui->getComponent<UIManager>();
    if (!player) engine().log().error("audio source reference is null. Fix the AudioPlayer script reference !");
    if (!bgmPlayer) engine().log().error("bgm audio source reference is null. Fix the AudioPlayer script reference !");
    // The stored key names are swapped against their meaning: "Sound" holds the music switch.
    const engine::SettingsStore& store = engine().settings();
    // A stored 1 means off; other values mean on.
    enableMusic = store.getInt("Sound") != 1;
    enableSoundFX = store.getInt("Music") != 1;
    startRoutine("playNextBGM", playNextBGM());
}

engine::Routine VynAudioPlayer::playNextBGM() {
    for (;;) {
        if (enableMusic && bgmPlayer && !bgmPlayer->isPlaying()) loadBGM();
        // Nothing to bring back while the music plays, is off, or waits for a screen to close.
        co_await engine::pollSeconds(2, [this] {
            return !enableMusic || !bgmPlayer || bgmPlayer->isPlaying() || bgm.empty() || (ui && ui->isBusy);
        });
    }
}

void VynAudioPlayer::loadBGM() {
    if (!bgmPlayer || bgm.empty()) return;
    const size_t k = static_cast<size_t>(trackForBuildIndex(engine().scenes().activeBuildIndex()));
    // A world past the end of the list clears the clip, so the music falls silent instead of going
    // on with another world's track.
    bgmPlayer->clip = k < bgm.size() ? bgm[k] : nullptr;
    if (enableMusic && bgmPlayer->clip && !(ui && ui->isBusy)) bgmPlayer->play();
}

void VynAudioPlayer::setMusic(bool on) {
    if (!bgmPlayer) return;
    // Set before loadBGM below, which reads the flag to decide whether to play.
    enableMusic = on;
    if (!on) {
        if (bgmPlayer->isPlaying()) bgmPlayer->pause();
        return;
    }
    if (!bgmPlayer->clip) loadBGM();
    // loadBGM may have started the clip already, hence the second look at isPlaying.
    if (bgmPlayer->clip && !bgmPlayer->isPlaying()) bgmPlayer->play();
}

void VynAudioPlayer::toggleBGM() {
    if (!bgmPlayer) return;
    if (bgmPlayer->clip && bgmPlayer->isPlaying()) {
        bgmPlayer->pause();
        // Without this the music routine would take the pause for a track that had ended and start
        // it again.
        enableMusic = false;
    } else {
        bgmPlayer->play();
        enableMusic = true;
    }
}
