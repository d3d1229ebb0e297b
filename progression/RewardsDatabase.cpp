/*
 * Maps each reward kind to the stored value it is credited to, and builds the standard list of
 * seven rewards, from 100 coins to single special boosters.
 */
#include "progression/RewardsDatabase.h"

#include "progression/GameData.h"

namespace DailyRewardSystem {

std::string_view storeKeyOf(RewardType type) {
    switch (type) {
        case RewardType::Coins: return keys::Coins;
        case RewardType::Shovel: return keys::SpecialShovelBoost;
        case RewardType::BomVetical: return keys::SpecialVBoost;
        case RewardType::BomHorizontal: return keys::SpecialHBoost;
        case RewardType::BomBoomb: return keys::SpecialBBoost;
        case RewardType::BomSpecialFive: return keys::Special5Boost;
        case RewardType::BomSpecialSix: break;
    }
    // BomSpecialSix leaves the switch to arrive here, as would a value outside the enum, so a key
    // is returned in every case.
    return keys::Special6Boost;
}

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
