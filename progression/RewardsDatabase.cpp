#include "progression/RewardsDatabase.h"

namespace DailyRewardSystem {

RewardsDatabase RewardsDatabase::standard() {
    return {{{RewardType::Coins, 100},
             {RewardType::Shovel, 2},
             {RewardType::BomVetical, 2},
             {RewardType::BomHorizontal, 2},
             {RewardType::BomBoomb, 2},
             {RewardType::BomSpecialFive, 1},
             {RewardType::BomSpecialSix, 1}}};
}

}  // namespace DailyRewardSystem
