#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
}
class VynAudioPlayer;

// Which of the four sound buttons a tracker sits on.
enum class VynsoundButtonType { FX_ON = 0, FX_OFF = 1, MUSIC_ON = 2, MUSIC_OFF = 3 };

// The group of four on/off buttons for effects and music, on "Sound Buttons". The buttons change
// the running scene only; nothing is stored.
class VynFXToggle : public engine::Component {
public:
    engine::GameObject* FxOn = nullptr;
    engine::GameObject* FxOff = nullptr;
    engine::GameObject* MusicOn = nullptr;
    engine::GameObject* MusicOff = nullptr;
    VynAudioPlayer* ap = nullptr;
    bool isScriptBroken = false;

    // When it first comes into play: a menu may be built hidden, and the game manager knows its
    // audio player once the scene has started.
    void start() override { initMe(); }
    void initMe();
    void setDefaultOptions();
    // A tap on the button `IamA`: swaps it for its partner and flips that switch.
    void slaveClick(VynsoundButtonType IamA);
};

// One of the four buttons: passes its taps to the group.
class VynFXTracker : public engine::Component {
public:
    VynsoundButtonType IamA = VynsoundButtonType::FX_ON;
    VynFXToggle* myMaster = nullptr;
    bool isScriptBroken = false;

    void awake() override;
    void onPointerClick() override;
};
