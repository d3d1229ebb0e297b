// libFuzzer target: the settings store's file reader. Any bytes are read as values or refused as
// damaged; values that are read write back to a text that reads as the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"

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
    return 0;
}
