/*
 * Turns the designed level arrays into a starting board and edits those arrays for the designer.
 * The two setup methods walk the grid from the top row down, with a running index that matches the
 * array order, and write panels first, then pieces and colours, straight into the cells. The
 * editing methods touch only the arrays, and go through shared helpers that wrap a stepped value
 * and bounds-check each write. Panel kind and strength belong together, so code that changes a
 * kind also resets its strength to that kind's default.
 */
#include "board/VynBoardLayout.h"

#include <algorithm>
#include <memory>

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "engine/Engine.h"

namespace {

// The entry at `i`, or 0 where an array does not reach: level files are checked on loading, but the
// editing operations may leave arrays of another length behind, and nothing is read past an end.
int entry(const std::vector<int>& values, int i) {
    return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : 0;
}

// (value + val) mod count with the remainder's sign of the dividend, a negative result becoming
// count - 1: stepping back from kind 0 wraps to the last kind.
int wrapped(int value, int val, int count) {
    // Without kinds there is nothing to step through, and the modulo below would divide by zero.
    // With 4 kinds, 3 + 1 gives 0, and 0 - 1 leaves the remainder -1, which becomes 3.
    if (count <= 0) return value;
    const int r = (value + val) % count;
    return r < 0 ? count - 1 : r;
}

// Positions outside the board are ignored. An array that is too short first grows to the full cell
// count, with the new entries 0, so the write lands inside it.
void setAt(std::vector<int>& values, int position, int value, int cells) {
    if (position < 0 || position >= cells) return;
    if (values.size() < static_cast<size_t>(cells)) values.resize(static_cast<size_t>(cells), 0);
    values[static_cast<size_t>(position)] = value;
}

}  // namespace

int VynBoardLayout::cellCount() const { return gm ? gm->boardWidth * gm->boardHeight : 0; }

// The array starts at the top row while y starts at the bottom, hence the flip. On a board 8 wide
// and 9 high, [0, 8] is index 0 and [2, 7] is (9 - 1 - 7) * 8 + 2 = 10.
int VynBoardLayout::cellIndex(int x, int y) const { return gm ? (gm->boardHeight - 1 - y) * gm->boardWidth + x : 0; }

VynPanelDefinition* VynBoardLayout::panelKindAt(int position) const {
    const int kind = entry(panelArray, position);
    return kind >= 0 && static_cast<size_t>(kind) < panelScripts.size() ? panelScripts[static_cast<size_t>(kind)]
                                                                        : nullptr;
}

void VynBoardLayout::setupGamePanels() {
    if (!gm) return;
    // Random mode overwrites the panel array and strengths, so it has to come before the loop that
    // reads them.
    if (randomOnStart) randomize();
    // The index advances in the loop header, also for a missing cell, so later cells keep their
    // own entries.
    int i = 0;
    for (int y = gm->boardHeight - 1; y >= 0; --y)
        for (int x = 0; x < gm->boardWidth; ++x, ++i)
            if (VynBoard* cell = gm->iBoard(x, y))
                cell->panel = std::make_unique<VynBoardPanel>(panelKindAt(i), entry(pStrength, i) - 1, cell);
}

void VynBoardLayout::setupGamePieces() {
    if (!gm) return;
    auto& random = engine().random();
    const int colours = gm->NumOfActiveType;
    // One offset serves the whole board. With 5 colours and an offset of 7, groups 1, 2 and 3
    // become colours 3, 4 and 0: cells of one group always match, and groups up to the number of
    // colours stay distinct.
    const int r = random.range(0, 9);
    isManual.assign(static_cast<size_t>(gm->boardWidth), std::vector<bool>(static_cast<size_t>(gm->boardHeight), false));
    int i = 0;
    for (int y = gm->boardHeight - 1; y >= 0; --y)
        for (int x = 0; x < gm->boardWidth; ++x, ++i) {
            VynBoard* cell = gm->iBoard(x, y);
            if (!cell) continue;
            // Kind 0, or one beyond the list, leaves the piece that the cell was created with.
            const int kind = entry(pieceArray, i);
            if (kind > 0 && static_cast<size_t>(kind) < pieceScripts.size()) {
                cell->setSpecialPiece(pieceScripts[static_cast<size_t>(kind)]);
                isManual[x][y] = true;
            }
            // Read only after a designed kind was placed, so the test for a plain piece looks at
            // what the cell now holds. Special pieces take no colour from the layout.
            VynGamePiece* piece = cell->piece();
            const bool plain = cell->isFilled() && !piece->pd->isSpecial;
            const int group = entry(colorArray, i);
            // A group wins over weights: a cell with both never reaches the weighted draw.
            if (group != 0 && plain && colours > 0) {
                piece->slotNum = (group + r) % colours;
                isManual[x][y] = true;
            } else if (plain && static_cast<size_t>(i) < colorWeight.size() && colorWeight[static_cast<size_t>(i)].useWeights) {
                if (const int k = weightedColour(colorWeight[static_cast<size_t>(i)]); k >= 0) piece->slotNum = k;
                // Marked even when the draw picked nothing and the piece keeps its colour.
                isManual[x][y] = true;
            }
        }
}

// Sums only the colours in play, so that the draw range fits the weights that colourForDraw will
// walk. The members keep the last total, draw and running sum.
int VynBoardLayout::weightedColour(const VynWeightedLayout& w) {
    const size_t inPlay = std::min(static_cast<size_t>(std::max(gm->NumOfActiveType, 0)), w.weights.size());
    totalWeight = 0;
    for (size_t k = 0; k < inPlay; ++k) totalWeight += w.weights[k];
    selected = engine().random().range(1, totalWeight + 1);
    return colourForDraw(w.weights, gm->NumOfActiveType, selected, &addedWeight);
}

int VynBoardLayout::colourForDraw(const std::vector<int>& weights, int colours, int selected, int* addedWeight) {
    const size_t inPlay = std::min(static_cast<size_t>(std::max(colours, 0)), weights.size());
    int running = 0, picked = -1;
    // With weights 2, 0, 3 and a draw of 2, the running total is 2, 2, then 5, so colour 2 is
    // picked. A colour of weight 0 is never picked.
    for (size_t k = 0; k < inPlay && picked < 0; ++k) {
        running += weights[k];
        if (weights[k] >= 1 && running > selected) picked = static_cast<int>(k);
    }
    if (addedWeight) *addedWeight = running;
    return picked;
}

void VynBoardLayout::randomize() {
    // The counts start afresh on each run, otherwise the limits would already be used up by an
    // earlier one.
    randomPanelCount.assign(panelScripts.size(), 0);
    for (int index = 0; index < cellCount(); ++index) {
        setAt(panelArray, index, generateNumber(), cellCount());
        // Must follow the write above, because the default strength is looked up from the kind now
        // stored in the array.
        setDefaultStrength(index);
    }
}

// Two draws favour the plain panel: the first may pick kind 0 itself, and the second turns other
// kinds back to 0 on one of its two outcomes. A kind that has reached its limit, or has no limit
// entry, also falls back to 0. Cells are filled from the top row, so a small limit may be spent
// before the lower rows are reached.
int VynBoardLayout::generateNumber() {
    auto& random = engine().random();
    const int a = random.range(0, static_cast<int>(panelScripts.size()));
    if (a == 0) return 0;
    if (random.range(0, 2) == 1) return 0;
    if (randomPanelCount.size() < panelScripts.size()) randomPanelCount.resize(panelScripts.size(), 0);
    const int limit = static_cast<size_t>(a) < randomPanelLimit.size() ? randomPanelLimit[static_cast<size_t>(a)].randomLimit : 0;
    int& count = randomPanelCount[static_cast<size_t>(a)];
    if (count >= limit) return 0;
    ++count;
    return a;
}

// A cell whose kind is not in the list keeps its old strength.
void VynBoardLayout::setDefaultStrength(int position) {
    if (VynPanelDefinition* kind = panelKindAt(position)) setAt(pStrength, position, kind->defaultStrength, cellCount());
}

void VynBoardLayout::togglePanel(int position, int val) {
    setAt(panelArray, position, wrapped(entry(panelArray, position), val, static_cast<int>(panelScripts.size())), cellCount());
    setDefaultStrength(position);
}

void VynBoardLayout::setPanel(int position, int val) {
    setAt(panelArray, position, val, cellCount());
    setDefaultStrength(position);
}

void VynBoardLayout::togglePiece(int position, int val) {
    setAt(pieceArray, position, wrapped(entry(pieceArray, position), val, static_cast<int>(pieceScripts.size())), cellCount());
}

void VynBoardLayout::setPiece(int position, int val) { setAt(pieceArray, position, val, cellCount()); }

void VynBoardLayout::toggleColor(int position, int val) {
    if (!gm) return;
    // One more than the number of colours, since 0 means no group. With 5 colours, stepping on
    // from 5 gives 0 and stepping back from 0 gives 5.
    setAt(colorArray, position, wrapped(entry(colorArray, position), val, gm->NumOfActiveType + 1), cellCount());
}

void VynBoardLayout::resetMe() {
    for (int i = 0; i < cellCount(); ++i) {
        setAt(panelArray, i, 0, cellCount());
        setAt(pieceArray, i, 0, cellCount());
        setAt(colorArray, i, 0, cellCount());
        setDefaultStrength(i);
    }
    // Dropping the whole list switches off weighting for every cell, as setupGamePieces skips
    // cells that the list does not reach.
    colorWeight = {};
}

void VynBoardLayout::resetPieceOnly() {
    for (int i = 0; i < cellCount(); ++i) setAt(pieceArray, i, 0, cellCount());
}

void VynBoardLayout::resetColorOnly() {
    for (int i = 0; i < cellCount(); ++i) setAt(colorArray, i, 0, cellCount());
    colorWeight = {};
}

void VynBoardLayout::resetPanelOnly() {
    for (int i = 0; i < cellCount(); ++i) {
        setAt(panelArray, i, 0, cellCount());
        setDefaultStrength(i);
    }
}

// Each cell steps from its own kind, so a mixed board stays mixed.
void VynBoardLayout::clickAll(int val) {
    for (int i = 0; i < cellCount(); ++i) togglePanel(i, val);
}
