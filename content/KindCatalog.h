#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "content/LevelReader.h"

namespace engine {
class GameObject;
}
class VynPieceDefinition;
class VynPanelDefinition;

namespace content {

// The definition classes a level file may name, by their class names. A kind joins when its class
// exists; a name not listed here is refused by the loader.
template <class Definition>
struct KindClass {
    // Sets the values a class adds to its definition (read from the file by `readFields`).
    using Apply = std::function<void(Definition&)>;

    std::string name;
    std::type_index type;
    std::function<Definition*(engine::GameObject&)> add;
    // Reads the fields this class adds to the base definition from its entry of the kind list;
    // empty when it adds none.
    std::function<Apply(ObjectReader&)> readFields;
};
using PieceKindClass = KindClass<VynPieceDefinition>;
using PanelKindClass = KindClass<VynPanelDefinition>;

const PieceKindClass* findPieceClass(std::string_view name);
const PanelKindClass* findPanelClass(std::string_view name);
std::vector<std::string> pieceClassNames();
std::vector<std::string> panelClassNames();
// The class name a level file uses for a definition's kind; empty for a class the catalogue lacks.
std::string pieceClassName(const VynPieceDefinition& definition);
std::string panelClassName(const VynPanelDefinition& definition);

}  // namespace content
