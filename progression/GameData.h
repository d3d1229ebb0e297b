#pragma once
#include <string>
#include <string_view>

namespace engine {
class Log;
class SettingsStore;
}

// The stored keys: everything the game remembers between launches.
namespace keys {
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view SpecialShovelBoost = "SpecialShovelBoost";
inline constexpr std::string_view SpecialVBoost = "SpecialVBoost";
inline constexpr std::string_view SpecialHBoost = "SpecialHBoost";
inline constexpr std::string_view SpecialBBoost = "SpecialBBoost";
inline constexpr std::string_view Special5Boost = "Special5Boost";
inline constexpr std::string_view Special6Boost = "Special6Boost";
inline constexpr std::string_view TotalLevelOpen = "TotalLevelOpen";
inline constexpr std::string_view NumShowVideo2 = "NumShowVideo2";
inline constexpr std::string_view NumShowVideo5 = "NumShowVideo5";
inline constexpr std::string_view NumShowVideo10 = "NumShowVideo10";
inline constexpr std::string_view NumShowVideo20 = "NumShowVideo20";
inline constexpr std::string_view NumShowVideo50 = "NumShowVideo50";
inline constexpr std::string_view FirstLaunchDone = "landauvaogame";
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";
// Swapped against their names, as every reader and writer agrees: "Sound" is the music switch and
// "Music" the sound-effects switch; 1 means off.
inline constexpr std::string_view MusicOff = "Sound";
inline constexpr std::string_view SoundEffectsOff = "Music";
inline constexpr std::string_view VibrateOff = "Vibrate";
inline constexpr std::string_view NextRewardIndex = "Next_Reward_Index";
inline constexpr std::string_view RewardClaimDatetime = "Reward_Claim_Datetime";
// "Level" followed by the global level number: the stars earned there.
std::string levelStars(int globalLevel);
}  // namespace keys

// Typed front for the coin balance and the six booster stocks of the running engine's store. A
// read always reflects the latest write, also one made straight to the key; reads and writes keep
// to the wallet's bounds (progression/Wallet.h).
class GameData {
public:
    GameData() = delete;

    static int Coins();
    static void SetCoins(int value);
    static int Shovel();
    static void SetShovel(int value);
    static int BomVetical();
    static void SetBomVetical(int value);
    static int BomHorizontal();
    static void SetBomHorizontal(int value);
    static int BomBoomb();
    static void SetBomBoomb(int value);
    static int BomSpecialFive();
    static void SetBomSpecialFive(int value);
    static int BomSpecialSix();
    static void SetBomSpecialSix(int value);

    // Coins and stocks when their key was never written.
    static constexpr int coinsWhenMissing = 500;
    static constexpr int stockWhenMissing = 5;
};

// Progress through the worlds, read and written at the moment it changes.
namespace progress {

inline constexpr int levelsPerWorld = 100;
inline constexpr int worldCount = 15;
inline constexpr int lastLevel = levelsPerWorld * worldCount;

// The world (1 … 15) of a global level, and its number inside the world.
int worldOf(int globalLevel);
int levelInWorld(int globalLevel);

// Winning (or skipping) level N unlocks N + 1 when N is the furthest so far; never lowers it.
int openAfter(int totalLevelOpen, int globalLevel);
void unlockAfter(engine::SettingsStore& store, int globalLevel);
// Stars are kept at the best result; a worse one never lowers them.
void recordStars(engine::SettingsStore& store, int globalLevel, int stars);

// One more booster of `stockKey` for `price` coins, read at this moment and written in one commit;
// false, and nothing changed, when the balance cannot pay or the stock is at its bound.
bool buyOne(engine::SettingsStore& store, engine::Log& log, int price, std::string_view stockKey);

// What the first launch gives, written once, in one commit with "landauvaogame".
struct StartingGifts {
    int coins = 500;
    int special5 = 5, specialH = 5, specialV = 5, specialB = 5, special6 = 5, shovel = 5;
};
// Runs the first-launch set-up unless it already ran; true when it ran now.
bool firstLaunchSetUp(engine::SettingsStore& store, const StartingGifts& gifts);

}  // namespace progress
