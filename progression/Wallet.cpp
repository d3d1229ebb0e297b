/*
 * Reads amounts from the settings store, forcing each into the allowed range, and gathers changes
 * in a batch. Credits and debits touch only that batch, and later reads through the same wallet
 * see them; the store changes at `commit`, so a wallet dropped before it leaves no trace.
 */
#include "progression/Wallet.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>

#include "engine/Excerpt.h"
#include "engine/Log.h"

namespace {

// Takes 64 bits so that a sum is clamped before it is narrowed to int.
int bounded(int64_t amount) { return static_cast<int>(std::clamp<int64_t>(amount, 0, Wallet::maxBalance)); }

// A value that is not a plain amount is logged once a run, not at every read of every screen; the
// game has a few such keys, and what is remembered stays small whatever a store holds.
void note(engine::Log& log, std::string_view key, const std::string& value, int reading) {
    static std::set<std::string, std::less<>> noted;
    if (noted.size() >= 256) return;
    std::string line = "wallet: \"" + engine::excerpt(key) + "\" holds " + value + ", not an amount from 0 to " +
                       std::to_string(Wallet::maxBalance) + "; it reads as " + std::to_string(reading);
    // The whole line is what is remembered, so the same key is logged again when it holds a
    // different bad value.
    if (noted.insert(line).second) log.warning(line);
}

int readValue(const engine::SettingsValue& value, engine::Log& log, std::string_view key) {
    if (const int* amount = std::get_if<int>(&value)) {
        const int reading = bounded(*amount);
        if (reading != *amount) note(log, key, std::to_string(*amount), reading);
        return reading;
    }
    const std::string& text = std::get<std::string>(value);
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the text: "12abc" and " 12" read as 0, as does one too big for 64 bits,
    // while "-7" is whole and is then clamped to 0. Even a good "250" is logged, being text.
    const bool whole = !text.empty() && ec == std::errc() && end == text.data() + text.size();
    const int reading = whole ? bounded(number) : 0;
    note(log, key, "the text \"" + engine::excerpt(text) + "\"", reading);
    return reading;
}

}  // namespace

int Wallet::read(const engine::SettingsStore& store, engine::Log& log, std::string_view key, int missing) {
    if (!store.hasKey(key)) return missing;
    // A key holds an integer or a text: only a text answers both missing values.
    const bool text = store.getInt(key, 0) == 0 && store.getInt(key, 1) == 1;
    return readValue(text ? engine::SettingsValue(store.getString(key)) : engine::SettingsValue(store.getInt(key)), log, key);
}

int Wallet::balance(std::string_view key, int missing) const {
    if (const engine::SettingsValue* staged = batch_.find(key)) return readValue(*staged, log_, key);
    return read(store_, log_, key, missing);
}

int Wallet::credit(std::string_view key, int amount, int missing) {
    const int64_t before = balance(key, missing);
    const int64_t wanted = before + std::max(0, amount);
    // With 999,999,990 held, a credit of 25 stops at 999,999,999: 9 is returned and 16 logged as
    // not kept.
    const int after = bounded(wanted);
    if (after != wanted)
        log_.warning("wallet: \"" + engine::excerpt(key) + "\" stops at its largest balance, " + std::to_string(maxBalance) + "; " +
                     std::to_string(wanted - after) + " of a credit of " + std::to_string(amount) + " is not kept");
    batch_.setInt(key, after);
    return static_cast<int>(after - before);
}

bool Wallet::debit(std::string_view key, int amount, int missing) {
    const int before = balance(key, missing);
    // A negative amount is refused because subtracting it would raise the balance.
    if (amount < 0 || before < amount) return false;
    batch_.setInt(key, before - amount);
    return true;
}

void Wallet::commit() {
    if (!batch_.empty()) store_.setAll(batch_);
}
