#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

class VynGameManager;
class VynPanelDefinition;
class VynPieceDefinition;

// Per panel kind: the most cells that random mode may give it.
struct VynPanelLimit {
    std::string name;  // editor label
    int randomLimit = 0;
};

// Optional colour weights of one cell; entry k of `weights` is the weight of colour k.
struct VynWeightedLayout {
    std::string name;  // editor label
    bool useWeights = false;
    std::vector<int> weights;
    VynWeightedLayout() { weights.reserve(9); }
};

// The designed starting board, as the level designer sets it. Per-cell arrays hold one entry per
// cell, row by row from the top row: cell [x, y] is at index (boardHeight - 1 - y) * boardWidth + x.
struct VynBoardLayoutData {
    bool randomOnStart = false;
    // Editor display switches; the game does not read them.
    bool useSelector = false;
    bool showHexGrid = true;
    bool hidePanel1 = false;
    bool hidePanel2 = false;
    bool hidePanel3 = false;
    std::vector<VynPanelLimit> randomPanelLimit;  // same index as panelScripts
    std::vector<int> panelArray;                  // panel kind index
    std::vector<int> pStrength;                   // strength; durability = strength - 1
    std::vector<int> pieceArray;                  // piece kind index; 0 keeps the random plain piece
    std::vector<int> colorArray;                  // 0 = no group, 1 ... NumOfActiveType = a group
    std::vector<VynWeightedLayout> colorWeight;   // in cell-index order
};

// The level layout, on "GameManagerPanel" beside the game manager: applied once while the level
// scene is created, after the board is built and before any visual exists. The editing operations
// change the arrays only (position = cell index).
class VynBoardLayout : public engine::Component, public VynBoardLayoutData {
public:
    VynGameManager* gm = nullptr;
    std::vector<VynPanelDefinition*> panelScripts;  // index 0 is the plain panel
    std::vector<VynPieceDefinition*> pieceScripts;  // index 0 places no piece
    std::vector<int> randomPanelCount;
    // Filled by setupGamePieces, [x][y]: the layout decided the cell's piece kind or colour.
    std::vector<std::vector<bool>> isManual;
    VynWeightedLayout displayedWeight;
    // Working values of the weighted colour pick.
    int totalWeight = 0;
    int selected = 0;
    int addedWeight = 0;

    // The index of cell [x, y] in the per-cell arrays.
    int cellIndex(int x, int y) const;

    // Gives every cell its panel (randomising the panel array first in random mode).
    void setupGamePanels();
    // Places the designed pieces and colours: groups get distinct colours that change from play to
    // play; ungrouped plain pieces may draw a weighted colour.
    void setupGamePieces();
    // Fills the panel array at random within the limits.
    void randomize();
    // One random panel kind index for random mode.
    int generateNumber();

    void togglePanel(int position, int val);
    void setPanel(int position, int val);
    void togglePiece(int position, int val);
    void setPiece(int position, int val);
    void toggleColor(int position, int val);
    void setDefaultStrength(int position);
    void resetMe();
    void resetPieceOnly();
    void resetColorOnly();
    void resetPanelOnly();
    void clickAll(int val);

    // The colour that draw `selected` (1 ... the total weight) picks: the first colour k below
    // `colours` with a positive weight whose running total exceeds the draw; -1 when none does.
    // Weights beyond the colours in play are ignored. `addedWeight`, when given, receives the
    // running total where the pick stopped.
    static int colourForDraw(const std::vector<int>& weights, int colours, int selected, int* addedWeight = nullptr);

private:
    int cellCount() const;
    // The panel kind of a cell, or null when the arrays do not reach it or name no listed kind.
    VynPanelDefinition* panelKindAt(int position) const;
    // Draws the weighted colour for a plain piece, or -1 to keep its start-up colour.
    int weightedColour(const VynWeightedLayout& w);
};
