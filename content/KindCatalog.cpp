/*
 * Keeps the two tables that connect the class names written in level files with the C++ piece and
 * panel classes. An entry holds the name, the type, a function that adds the component to a game
 * object and, for the plain piece, a reader for its extra fields. Lookups work both ways: from a
 * name to its entry when a level is read, and from a live definition back to its name. The tables
 * are built on first use and then stay constant, so pointers to their entries remain valid.
 */
#include "content/KindCatalog.h"

#include <typeinfo>

#include "board/VynBasicPanel.h"
#include "engine/GameObject.h"
#include "kinds/panels/VynBlockPanel.h"
#include "kinds/panels/VynEmptyPanel.h"
#include "kinds/panels/VynFrostPanel.h"
#include "kinds/panels/VynLockedPanel.h"
#include "kinds/panels/VynPortalA.h"
#include "kinds/panels/VynPortalB.h"
#include "kinds/panels/VynRockPanel.h"
#include "kinds/panels/VynShadedPanel.h"
#include "kinds/panels/aPanelTemplate.h"
#include "kinds/pieces/VynBombPiece.h"
#include "kinds/pieces/VynHorizontalPiece.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "kinds/pieces/VynRainbowPiece.h"
#include "kinds/pieces/VynSpecialFive.h"
#include "kinds/pieces/VynSpecialSix.h"
#include "kinds/pieces/VynTreasurePiece.h"
#include "kinds/pieces/VynVerticalPiece.h"
#include "kinds/pieces/aPieceTemplate.h"

namespace content {

namespace {

// Builds an entry from one class, so its type and its factory cannot disagree. The name is passed
// separately and must match what level files write. The last member, the field reader, stays
// empty.
template <class Definition, class Kind>
KindClass<Definition> kind(std::string name) {
    return {std::move(name), typeid(Kind), [](engine::GameObject& o) -> Definition* { return o.addComponent<Kind>(); }, {}};
}

// The plain piece adds its refill weights.
PieceKindClass normalPiece() {
    auto c = kind<VynPieceDefinition, VynNormalPiece>("VynNormalPiece");
    // Works in two stages: the values are read and checked while the file is parsed, and the
    // returned function sets them later on a definition that exists by then.
    c.readFields = [](ObjectReader& r) -> PieceKindClass::Apply {
        bool weightedSpawn = false;
        std::vector<int> weights;
        r.boolean("weightedSpawn", weightedSpawn);
        r.integerList("weights", weights, 0, 1000000, 9);
        // Captures copies, as the locals are gone by the time this runs. The cast is unchecked:
        // the function may be applied only to a definition of this entry's class.
        return [weightedSpawn, weights](VynPieceDefinition& d) {
            auto& normal = static_cast<VynNormalPiece&>(d);
            normal.weightedSpawn = weightedSpawn;
            normal.weights = weights;
        };
    };
    return c;
}

const std::vector<PieceKindClass>& pieceClasses() {
    // A static inside the function is initialised at the first call, so callers do not depend on
    // the order in which source files set up their globals.
    static const std::vector<PieceKindClass> classes{
        normalPiece(),
        kind<VynPieceDefinition, aPieceTemplate>("aPieceTemplate"),
        kind<VynPieceDefinition, VynRainbowPiece>("VynRainbowPiece"),
        kind<VynPieceDefinition, VynTreasurePiece>("VynTreasurePiece"),
        kind<VynPieceDefinition, VynHorizontalPiece>("VynHorizontalPiece"),
        kind<VynPieceDefinition, VynVerticalPiece>("VynVerticalPiece"),
        kind<VynPieceDefinition, VynBombPiece>("VynBombPiece"),
        kind<VynPieceDefinition, VynSpecialFive>("VynSpecialFive"),
        kind<VynPieceDefinition, VynSpecialSix>("VynSpecialSix"),
    };
    return classes;
}

const std::vector<PanelKindClass>& panelClasses() {
    static const std::vector<PanelKindClass> classes{
        kind<VynPanelDefinition, VynBasicPanel>("VynBasicPanel"),
        kind<VynPanelDefinition, aPanelTemplate>("aPanelTemplate"),
        kind<VynPanelDefinition, VynShadedPanel>("VynShadedPanel"),
        kind<VynPanelDefinition, VynLockedPanel>("VynLockedPanel"),
        kind<VynPanelDefinition, VynFrostPanel>("VynFrostPanel"),
        kind<VynPanelDefinition, VynBlockPanel>("VynBlockPanel"),
        kind<VynPanelDefinition, VynRockPanel>("VynRockPanel"),
        kind<VynPanelDefinition, VynEmptyPanel>("VynEmptyPanel"),
        kind<VynPanelDefinition, VynPortalA>("VynPortalA"),
        kind<VynPanelDefinition, VynPortalB>("VynPortalB"),
    };
    return classes;
}

// Exact, case-sensitive match in table order; an unknown name gives null, which callers must test.
template <class Class>
const Class* find(const std::vector<Class>& classes, std::string_view name) {
    for (const auto& c : classes)
        if (c.name == name) return &c;
    // The pointers returned above point into the constant table and need no release.
    return nullptr;
}

template <class Class>
std::vector<std::string> names(const std::vector<Class>& classes) {
    std::vector<std::string> out;
    for (const auto& c : classes) out.push_back(c.name);
    return out;
}

// The typeid of a reference to a polymorphic object gives its real class. The comparison is exact:
// a class derived from a listed one does not match and gives an empty name.
template <class Class, class Definition>
std::string nameOf(const std::vector<Class>& classes, const Definition& definition) {
    for (const auto& c : classes)
        if (c.type == typeid(definition)) return c.name;
    return {};
}

}  // namespace

const PieceKindClass* findPieceClass(std::string_view name) { return find(pieceClasses(), name); }
const PanelKindClass* findPanelClass(std::string_view name) { return find(panelClasses(), name); }
// Names come in table order, the order in which the loader's "known:" message lists them.
std::vector<std::string> pieceClassNames() { return names(pieceClasses()); }
std::vector<std::string> panelClassNames() { return names(panelClasses()); }
std::string pieceClassName(const VynPieceDefinition& definition) { return nameOf(pieceClasses(), definition); }
std::string panelClassName(const VynPanelDefinition& definition) { return nameOf(panelClasses(), definition); }

}  // namespace content
