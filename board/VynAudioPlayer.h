#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Routine.h"

// The level's sound effects, on "AudioManager". Each effect sounds at most once per 0.1 s.
// (Music and the sound switches join it with the level's sound and music.)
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
    bool enableSoundFX = true;
    customAudio gameOverSoundFx, switchSoundFx, DropSoundFx, matchSoundFx, specialMatchSoundFx, badMoveSoundFx,
        arrowSoundFx, bombSoundFx, matchFiveSoundFx, matchSixSoundFx, rockPanelHitFx, shadedPanelHitFx,
        icePanelHitFx, lockedPanelHitFx, convertingSpecialFx, treasureCollectedFx, treasureLostFx, comboLowFx,
        comboMidFx, comboHighFx, timeOff, movesOff, winGame, LoseGame, buyCoinsComplete, buyFail;

    // Every effect by its field name, in declaration order: what level files and tools name.
    using Effect = std::pair<std::string_view, customAudio VynAudioPlayer::*>;
    static const std::array<Effect, 26>& effects();

    void awake() override;
};
