/*
 * Keeps the player's balances and level progress in the settings store. The `GameData` accessors
 * use the running engine's store, reading through `Wallet` and bounding each value before it is
 * written. The `progress` functions are given their store instead, and work out worlds, unlocked
 * levels and best stars. Changes that belong together, such as a purchase or the first-launch
 * gifts, are gathered and written in one go.
 */
#include "progression/GameData.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "progression/Wallet.h"

std::string keys::levelStars(int globalLevel) { return "Level" + std::to_string(globalLevel); }

namespace {

// Looked up on each call, so the accessors below need a current engine.
engine::SettingsStore& store() { return engine::Engine::current().settings(); }
engine::Log& log() { return engine::Engine::current().log(); }

int read(std::string_view key, int missing) { return Wallet::read(store(), log(), key, missing); }

// A balance is kept within its bounds, whatever a caller computed.
void write(std::string_view key, int value) {
    // A value of -5 is stored as 0 and one above `maxBalance` as `maxBalance`, each with a warning
    // in the log.
    const int kept = std::clamp(value, 0, Wallet::maxBalance);
    if (kept != value)
        log().warning("wallet: \"" + std::string(key) + "\" is kept at " + std::to_string(kept) + ", not " + std::to_string(value));
    store().setInt(key, kept);
}

}  // namespace

// A missing key reads as `coinsWhenMissing` here and as `stockWhenMissing` for the boosters.
int GameData::Coins() { return read(keys::Coins, coinsWhenMissing); }
void GameData::SetCoins(int value) { write(keys::Coins, value); }
int GameData::Shovel() { return read(keys::SpecialShovelBoost, stockWhenMissing); }
void GameData::SetShovel(int value) { write(keys::SpecialShovelBoost, value); }
int GameData::BomVetical() { return read(keys::SpecialVBoost, stockWhenMissing); }
void GameData::SetBomVetical(int value) { write(keys::SpecialVBoost, value); }
int GameData::BomHorizontal() { return read(keys::SpecialHBoost, stockWhenMissing); }
void GameData::SetBomHorizontal(int value) { write(keys::SpecialHBoost, value); }
int GameData::BomBoomb() { return read(keys::SpecialBBoost, stockWhenMissing); }
void GameData::SetBomBoomb(int value) { write(keys::SpecialBBoost, value); }
int GameData::BomSpecialFive() { return read(keys::Special5Boost, stockWhenMissing); }
void GameData::SetBomSpecialFive(int value) { write(keys::Special5Boost, value); }
int GameData::BomSpecialSix() { return read(keys::Special6Boost, stockWhenMissing); }
void GameData::SetBomSpecialSix(int value) { write(keys::Special6Boost, value); }

namespace progress {

int worldOf(int globalLevel) {
    // Levels past the last world still count as its own, and those below 1 fall into world 1.
    if (globalLevel > levelsPerWorld * (worldCount - 1)) return worldCount;
    if (globalLevel <= levelsPerWorld) return 1;
    // Division rounded up: level `levelsPerWorld` * 2 is still in world 2, and the level after it
    // begins world 3.
    return (globalLevel + levelsPerWorld - 1) / levelsPerWorld;
}

// Counts from 1: the first level of world 2 is `levelsPerWorld` + 1, less one world, which gives
// 1.
int levelInWorld(int globalLevel) { return globalLevel - levelsPerWorld * (worldOf(globalLevel) - 1); }

// Replaying an old level changes nothing: with 8 open, finishing 3 keeps 8, while finishing 8
// opens 9.
int openAfter(int totalLevelOpen, int globalLevel) { return globalLevel >= totalLevelOpen ? globalLevel + 1 : totalLevelOpen; }

void unlockAfter(engine::SettingsStore& store, int globalLevel) {
    store.setInt(keys::TotalLevelOpen, openAfter(store.getInt(keys::TotalLevelOpen), globalLevel));
}

void recordStars(engine::SettingsStore& store, int globalLevel, int stars) {
    const std::string key = keys::levelStars(globalLevel);
    // Keeps the best result: 2 stars after 3 leave the 3 in place.
    if (store.getInt(key) < stars) store.setInt(key, stars);
}

// Buys one booster for `price` coins. Returns false with the store unchanged when the stock is
// full or the debit is refused.
bool buyOne(engine::SettingsStore& store, engine::Log& log, int price, std::string_view stockKey) {
    Wallet purchase(store, log);
    // A stock at its bound cannot take one more; the coins are not taken for nothing.
    if (purchase.balance(stockKey) >= Wallet::maxBalance) return false;
    if (!purchase.debit(keys::Coins, price)) return false;
    purchase.credit(stockKey, 1);
    // The coins and the new stock are written together, so one cannot be stored without the other
    // being asked for.
    purchase.commit();
    return true;
}

bool firstLaunchSetUp(engine::SettingsStore& store, const StartingGifts& gifts) {
    // Later launches stop here, so the gifts do not overwrite what the player has since earned or
    // spent.
    if (store.getInt(keys::FirstLaunchDone) == 1) return false;
    // This path bypasses `write`, so the gifts are bounded here, without a warning.
    const auto gift = [](int amount) { return std::clamp(amount, 0, Wallet::maxBalance); };
    engine::SettingsBatch setUp;
    setUp.setInt(keys::Coins, gift(gifts.coins))
        .setInt(keys::Special5Boost, gift(gifts.special5))
        .setInt(keys::SpecialHBoost, gift(gifts.specialH))
        .setInt(keys::SpecialVBoost, gift(gifts.specialV))
        .setInt(keys::SpecialBBoost, gift(gifts.specialB))
        .setInt(keys::Special6Boost, gift(gifts.special6))
        .setInt(keys::SpecialShovelBoost, gift(gifts.shovel))
        .setInt(keys::NumShowVideo2, 2)
        .setInt(keys::NumShowVideo5, 5)
        .setInt(keys::NumShowVideo10, 10)
        .setInt(keys::NumShowVideo20, 20)
        .setInt(keys::NumShowVideo50, 50)
        .setInt(keys::FirstLaunchDone, 1);
    // The done flag travels in the same batch as the gifts, so it is not set ahead of them.
    store.setAll(setUp);
    return true;
}

}  // namespace progress
