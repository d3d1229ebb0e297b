#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
class Toggle;
}  // namespace engine
class VynGameManager;

// The pause menu: resume, home, retry, the music, sound-effect and vibration switches (stored at
// once), the coin balance and the button that pays 75 coins for a rewarded advertisement.
class PauseMenu : public engine::Component {
public:
    engine::GameObject* soundOn = nullptr;
    engine::GameObject* soundOff = nullptr;
    engine::GameObject* musicOn = nullptr;
    engine::GameObject* musicOff = nullptr;
    engine::Toggle* vibrate = nullptr;
    engine::GameObject* ShopButton = nullptr;
    // The music, effects and vibration as the switches show them.
    bool OnSound = true, OnMusic = true, OnVibrate = true;
    engine::AudioSource* player = nullptr;
    engine::ClipRef buyIapComlete;
    engine::Label* timeDownText = nullptr;
    engine::GameObject* image = nullptr;
    VynGameManager* gm = nullptr;
    static inline PauseMenu* instance = nullptr;

    static constexpr int adReward = 75;

    void onEnable() override;
    void onDestroy() override;

    void ResmumeButton();
    void MenuButton();
    void RestryButton();
    // Background music on or off.
    void SoundButton();
    // Sound effects on or off.
    void MusicButton();
    void VibrateButton();
    // Asks for the rewarded advertisement that pays `adReward` coins.
    void ShowInterAdsReward();
    // The advertisement's reward.
    void AddCoins();

private:
    void showCoins();
};
