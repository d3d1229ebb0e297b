// libFuzzer target: the settings store's file reader. Any bytes are read as values or refused as
// damaged; values that are read write back to a text that reads as the same values, and every one
// of them read as a balance (a number, a text, out of bounds) is within the wallet's bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "progression/Wallet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto values = engine::readSettingsFileText(text, problem);
    if (!values) {
        if (problem.empty() || problem.size() > 200) __builtin_trap();
        return 0;
    }
    std::string again;
    const auto reread = engine::readSettingsFileText(engine::settingsFileText(*values), again);
    if (!reread || *reread != *values) __builtin_trap();
    engine::MemorySettingsStore store;
    for (const auto& [key, value] : *values) {
        if (const int* number = std::get_if<int>(&value))
            store.setInt(key, *number);
        else
            store.setString(key, std::get<std::string>(value));
    }
    engine::Log log;
    for (const auto& [key, value] : *values) {
        const int amount = Wallet::read(store, log, key, 500);
        if (amount < 0 || amount > Wallet::maxBalance) __builtin_trap();
    }
    return 0;
}
