#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class Wallet;

// The shop's video tab: one video for 30 coins, and five series that pay once all their videos
// were watched. It remembers which button asked for the video; the ad controller calls back when
// a video ran to its end.
class RewardVideoButton : public engine::Component {
public:
    engine::Label *textButton2 = nullptr, *textButton5 = nullptr, *textButton10 = nullptr, *textButton20 = nullptr,
                  *textButton50 = nullptr;
    std::vector<engine::Button*> buttonAds;
    engine::Label* totalCoinText = nullptr;
    engine::Label* addScreenText = nullptr;
    std::string typeButton;
    engine::AudioSource* player = nullptr;
    engine::ClipRef buyIapComlete;
    static inline RewardVideoButton* instance = nullptr;

    struct Series {
        std::string_view id;
        std::string_view counterKey;  // empty for the single video
        int videos;
        int coins;
        engine::Label* RewardVideoButton::*label;
    };
    static const std::array<Series, 6> series;

    void onEnable() override;
    void onDestroy() override;

    void ShowRewardVideo(const std::string& typeStr);
    void FinishedVideoAds();
    void AddCoins(const std::string& Type, int coins);

private:
    void showLeft(const Series& s, int left);
    // Adds the coins to the change, commits it, and shows the new balance and the flash.
    void credit(Wallet& change, int coins);
    engine::Routine flash();
};
