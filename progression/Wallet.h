#pragma once
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"

namespace engine {
class Log;
}

// The player's coins and booster stocks. Every screen reads them through `Wallet::read`, so a
// damaged value reads the same everywhere, and every change of them is a `Wallet` whose sets (the
// amounts and whatever else the change moves: a purchase record, a reward index, an unlocked
// level) reach the store in one commit, so a crash keeps the whole change or none of it.
class Wallet {
public:
    // The largest balance kept, for coins and for each stock: nine digits, which the coin labels
    // show whole, more than 13,000 of the largest coin pack, and far enough below 2^31 that no sum
    // the game makes can wrap. A credit past it stops at it.
    static constexpr int maxBalance = 999'999'999;

    // The amount stored under `key`, from 0 to `maxBalance`: `missing` when the key was never
    // written; a text that holds a whole number reads as that number and any other text as 0; a
    // value beyond the bounds reads as the bound. What is not a plain amount is logged, once a run
    // per key and value.
    static int read(const engine::SettingsStore& store, engine::Log& log, std::string_view key, int missing = 0);

    Wallet(engine::SettingsStore& store, engine::Log& log) : store_(store), log_(log) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    // The amount under `key` with this change so far.
    int balance(std::string_view key, int missing = 0) const;
    // Adds `amount` (0 or more) to `key`, at most up to `maxBalance` (with a log line when the
    // bound stops it); returns what was really added.
    int credit(std::string_view key, int amount, int missing = 0);
    // Takes `amount` (0 or more) from `key`; false, and nothing taken, when the balance is short.
    bool debit(std::string_view key, int amount, int missing = 0);
    // Another key the same change writes.
    void setInt(std::string_view key, int value) { batch_.setInt(key, value); }
    void setString(std::string_view key, std::string_view value) { batch_.setString(key, value); }
    // Writes every set of the change with one store commit; the change may go on and commit again.
    void commit();

private:
    engine::SettingsStore& store_;
    engine::Log& log_;
    engine::SettingsBatch batch_;
};
