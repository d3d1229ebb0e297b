#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace DailyRewardSystem {

// What a daily reward gives: coins or one of the six boosters, each credited to the `GameData`
// value of the same name.
enum class RewardType { Coins = 0, Shovel = 1, BomVetical = 2, BomHorizontal = 3, BomBoomb = 4, BomSpecialFive = 5, BomSpecialSix = 6 };

// The `GameData` key a reward kind is credited to.
std::string_view storeKeyOf(RewardType type);

struct Reward {
    RewardType Type = RewardType::Coins;
    int32_t Amount = 0;
};

// The daily rewards in the order they are given; after the last the list starts again.
class RewardsDatabase {
public:
    std::vector<Reward> rewards;

    int rewardsCount() const { return static_cast<int>(rewards.size()); }
    // `index` is 0 … rewardsCount() - 1.
    const Reward& GetReward(int index) const { return rewards.at(static_cast<size_t>(index)); }

    // The week the game gives: coins first, then each kind of booster in turn.
    static RewardsDatabase standard();
};

}  // namespace DailyRewardSystem
