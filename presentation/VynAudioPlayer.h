#pragma once
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class UIManager;

// The level's sound effects and its music, on "AudioManager". Each effect sounds at most once per
// 0.1 s; the music is the track of the scene's world and comes back within 2 s when it stops.
class VynAudioPlayer : public engine::Component {
public:
    struct customAudio {
        engine::ClipRef audioClip;
        bool canPlay = true;
        // Once, over whatever plays, unless effects are off or the cool-down runs.
        void play();
        engine::Routine coolDown(float timer);
    };

    engine::AudioSource* player = nullptr;
    engine::AudioSource* bgmPlayer = nullptr;
    bool enableMusic = true;
    std::vector<engine::ClipRef> bgm;  // one track per world, 0 … 14
    bool enableSoundFX = true;
    customAudio gameOverSoundFx, switchSoundFx, DropSoundFx, matchSoundFx, specialMatchSoundFx, badMoveSoundFx,
        arrowSoundFx, bombSoundFx, matchFiveSoundFx, matchSixSoundFx, rockPanelHitFx, shadedPanelHitFx,
        icePanelHitFx, lockedPanelHitFx, convertingSpecialFx, treasureCollectedFx, treasureLostFx, comboLowFx,
        comboMidFx, comboHighFx, timeOff, movesOff, winGame, LoseGame, buyCoinsComplete, buyFail;
    UIManager* ui = nullptr;

    // Every effect by its field name, in declaration order: what level files and tools name.
    using Effect = std::pair<std::string_view, customAudio VynAudioPlayer::*>;
    static const std::array<Effect, 26>& effects();
    // The world track of a build index: 0 up to 100, then one per hundred, at most 14.
    static int trackForBuildIndex(int buildIndex);

    void awake() override;
    // Pauses playing music, or (re)starts it; the choice lasts for the scene and is not stored.
    void toggleBGM();
    void toggleFX() { enableSoundFX = !enableSoundFX; }
    // Music on or off as a stored switch says, whatever the source is doing now: a flip of a track
    // that has not started yet would otherwise start it against the switch.
    void setMusic(bool on);
    // Puts the scene's world track on the music source and plays it unless a screen holds the level.
    void loadBGM();

private:
    engine::Routine playNextBGM();
};
