// libFuzzer target: the level-file loader. Any bytes give either a level whose arrays fit its board
// and kinds, or problems on one line each, never a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const content::LevelLoad load = content::parseLevel(text, "fuzz.json");
    if (load.ok() != load.problems.empty()) __builtin_trap();
    for (const auto& problem : load.problems) {
        if (problem.size() > 2200) __builtin_trap();
        for (unsigned char c : problem)
            if (c < 0x20) __builtin_trap();
        try {
            (void)nlohmann::json(problem).dump();  // refuses text that is not UTF-8
        } catch (const nlohmann::json::exception&) {
            __builtin_trap();
        }
    }
    if (load.ok()) {
        const auto& gm = load.level->gameManager;
        const auto& layout = load.level->layout;
        const size_t cells = static_cast<size_t>(gm.boardWidth) * static_cast<size_t>(gm.boardHeight);
        if (layout.panelArray.size() != cells || layout.pStrength.size() != cells || layout.pieceArray.size() != cells ||
            layout.colorArray.size() != cells || layout.colorWeight.size() != cells)
            __builtin_trap();
        for (int panel : layout.panelArray)
            if (panel < 0 || static_cast<size_t>(panel) >= load.level->panelTypes.size()) __builtin_trap();
        for (int piece : layout.pieceArray)
            if (piece < 0 || static_cast<size_t>(piece) >= load.level->pieceTypes.size()) __builtin_trap();
    }
    return 0;
}
