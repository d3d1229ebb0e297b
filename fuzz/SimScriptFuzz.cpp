// libFuzzer target: the simulator's script parser. Any bytes give commands or one short message on
// one line naming the bad line, in valid UTF-8 whatever the script held.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const tools::SimScript script = tools::parseSimScript(in);
    if (script.error) {
        if (!script.error->starts_with("line ") || script.error->size() > 400) __builtin_trap();
        for (unsigned char c : *script.error)
            if (c < 0x20) __builtin_trap();
        try {
            (void)nlohmann::json(*script.error).dump();  // refuses text that is not UTF-8
        } catch (const nlohmann::json::exception&) {
            __builtin_trap();
        }
    }
    for (const auto& command : script.commands)
        if (command.line < 1 || (command.kind == tools::SimCommand::Kind::Swipe && (command.cells.empty() || command.cells.size() % 2 != 0))) __builtin_trap();
    if (script.header && (script.header->width < 16 || script.header->height < 16)) __builtin_trap();
    return 0;
}
