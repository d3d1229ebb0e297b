#include "progression/GameData.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SettingsStore.h"

std::string keys::levelStars(int globalLevel) { return "Level" + std::to_string(globalLevel); }

namespace {

engine::SettingsStore& store() { return engine::Engine::current().settings(); }

int read(std::string_view key, int missing) { return store().getInt(key, missing); }
void write(std::string_view key, int value) { store().setInt(key, value); }

}  // namespace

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
    if (globalLevel > levelsPerWorld * (worldCount - 1)) return worldCount;
    if (globalLevel <= levelsPerWorld) return 1;
    return (globalLevel + levelsPerWorld - 1) / levelsPerWorld;
}

int levelInWorld(int globalLevel) { return globalLevel - levelsPerWorld * (worldOf(globalLevel) - 1); }

void unlockAfter(engine::SettingsStore& store, int globalLevel) {
    if (globalLevel >= store.getInt(keys::TotalLevelOpen)) store.setInt(keys::TotalLevelOpen, globalLevel + 1);
}

void recordStars(engine::SettingsStore& store, int globalLevel, int stars) {
    const std::string key = keys::levelStars(globalLevel);
    if (store.getInt(key) < stars) store.setInt(key, stars);
}

bool buyOne(engine::SettingsStore& store, int price, std::string_view stockKey) {
    const int coins = store.getInt(keys::Coins);
    if (price < 0 || coins < price) return false;
    store.setInt(stockKey, std::max(0, store.getInt(stockKey)) + 1);
    store.setInt(keys::Coins, coins - price);
    return true;
}

bool firstLaunchSetUp(engine::SettingsStore& store, const StartingGifts& gifts) {
    if (store.getInt(keys::FirstLaunchDone) == 1) return false;
    store.setInt(keys::Coins, gifts.coins);
    store.setInt(keys::Special5Boost, gifts.special5);
    store.setInt(keys::SpecialHBoost, gifts.specialH);
    store.setInt(keys::SpecialVBoost, gifts.specialV);
    store.setInt(keys::SpecialBBoost, gifts.specialB);
    store.setInt(keys::Special6Boost, gifts.special6);
    store.setInt(keys::SpecialShovelBoost, gifts.shovel);
    store.setInt(keys::NumShowVideo2, 2);
    store.setInt(keys::NumShowVideo5, 5);
    store.setInt(keys::NumShowVideo10, 10);
    store.setInt(keys::NumShowVideo20, 20);
    store.setInt(keys::NumShowVideo50, 50);
    store.setInt(keys::FirstLaunchDone, 1);
    return true;
}

}  // namespace progress
