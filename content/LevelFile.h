#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/VynBoardLayout.h"
#include "board/VynGameManager.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "content/KindCatalog.h"
#include "rules/VynWinningConditions.h"

namespace content {

// One piece kind or panel kind of a level, in the order of its list: the class it names, the
// designer values of its definition, and the values its own class adds (empty when none).
struct PieceKindData {
    std::string className;
    VynPieceDefinitionFields fields;
    PieceKindClass::Apply applyFields;
};
struct PanelKindData {
    std::string className;
    VynPanelDefinitionFields fields;
    PanelKindClass::Apply applyFields;
};

// A level file, read and checked: every value is in range and every array and index fits the board
// and the kinds, so a scene can be assembled from it without further checks.
struct LevelData {
    std::string file;  // as named when loading; the prefix of its messages
    VynGameManagerSettings gameManager;
    std::vector<PieceKindData> pieceTypes;
    std::vector<PanelKindData> panelTypes;
    VynBoardLayoutData layout;
    VynWinningConditionsSettings winningConditions;
    // Sections that later parts of the game read (visuals, sounds), kept as written.
    std::map<std::string, nlohmann::json> laterSections;
};

// The outcome of reading a level: the level, or every problem found as
// "file: field.path: what is wrong" (never both).
struct LevelLoad {
    std::optional<LevelData> level;
    std::vector<std::string> problems;
    bool ok() const { return level.has_value(); }
};

// `file` names the level in messages.
LevelLoad parseLevel(std::string_view text, const std::string& file);
LevelLoad loadLevelFile(const std::filesystem::path& path);

// Sections that later parts of the game will read: accepted and kept, not yet checked.
const std::vector<std::string>& laterSectionNames();

}  // namespace content
