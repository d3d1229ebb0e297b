/*
 * Lists the chains that can be swiped on the board as it stands. read() first copies what the walk
 * needs from the board into cells_, so the board is not asked again for the same facts, and
 * prepares for each plain piece the neighbours that may follow it. The walk in findFor hands each
 * chain to a ChainSink; find() without a sink gathers them in a vector. Neighbour lists come from
 * around(), are kept from one listing to the next, and are dropped when the number of cells
 * changes.
 */
#include "tools/bot/ChainFinder.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "kinds/pieces/VynNormalPiece.h"
#include "kinds/pieces/VynTreasurePiece.h"
#include "tools/bot/ChainFinderWalk.h"

namespace tools::bot {

namespace {

class Collect : public ChainSink {
public:
    void take(std::span<VynBoard* const> cells, bool merge) override {
        // The cells are copied, so a kept chain does not depend on the span after the call.
        chains.push_back({{cells.begin(), cells.end()}, merge});
    }
    std::vector<Chain> chains;
};

}  // namespace

ChainFinder::ChainFinder(VynGameManager& gm, size_t maxChains, size_t maxPerStart, Walk walk)
    : gm_(gm), maxChains_(maxChains), maxPerStart_(maxPerStart), walk_(walk) {
    // Shared by all finders and atomic, so each gets its own serial, counting from 1, even when
    // several threads build them.
    static std::atomic<uint64_t> finders{0};
    serial_ = ++finders;
}

const std::vector<ChainFinder::Near>& ChainFinder::around(const VynBoard& from, int reach) {
    const size_t count = static_cast<size_t>(gm_.boardWidth * gm_.boardHeight);
    if (around_.size() != count) {
        around_.assign(count, {});
        nextTo_.assign(count, nullptr);
    }
    const size_t index = static_cast<size_t>(indexOf(from));
    if (reach == 1 && nextTo_[index]) return *nextTo_[index];
    auto& known = around_[index];
    for (const Reach& a : known)
        if (a.reach == reach) return a.cells;
    std::vector<Near> cells;
    for (const VynBoard* cell : gm_.getBoardsFromDistance(from, 1, reach))
        cells.push_back({indexOf(*cell), gm_.boardRadiusDistance(*cell, from)});
    known.push_back({reach, std::move(cells)});
    if (reach == 1) nextTo_[index] = &known.back().cells;
    return known.back().cells;
}

bool ChainFinder::keepsTheBaseSwipeRules(const VynPieceDefinition& kind) {
    // Exactly these classes keep every swipe rule of the base kind; one derived from them may not.
    const std::type_info& type = typeid(kind);
    // typeid of a reference to a polymorphic object gives its real class, so a derived kind fails
    // here where dynamic_cast would let it through.
    return type == typeid(VynNormalPiece) || type == typeid(VynTreasurePiece);
}

std::vector<Chain> ChainFinder::find() {
    Collect all;
    find(all);
    return std::move(all.chains);
}

// Asking in check mode changes nothing on the board, so each cell is read once a listing.
void ChainFinder::read() {
    const size_t count = static_cast<size_t>(gm_.boardWidth * gm_.boardHeight);
    cells_.resize(count);
    if (around_.size() != count) {
        around_.assign(count, {});
        nextTo_.assign(count, nullptr);
    }
    path_.resize(count + 1);
    // Clamped before the cast, as -1 would otherwise become a huge size_t.
    minSwipeMatch_ = static_cast<size_t>(std::max(0, gm_.minSwipeMatch));
    // A relay listening to the swipe hears every step, so then every step is asked.
    const bool shortcut = walk_ == Walk::Shortcut && VynRelay::dlgOnSwipeAdded.empty() && VynRelay::dlgOnSwipeRemoved.empty();
    baseKinds_.clear();
    gm_.forEachCell([&](VynBoard& board) {
        Cell& cell = cells_[static_cast<size_t>(indexOf(board))];
        cell.board = &board;
        cell.index = indexOf(board);
        cell.usable = board.isFilled() && board.isLegalSwipe();
        cell.inPath = false;
        cell.piece = cell.usable ? board.piece() : nullptr;
        cell.kind = cell.usable ? board.pd() : nullptr;
        cell.baseRules = cell.plain = false;
        cell.nextBegin = cell.nextEnd = 0;
        // The colour, distances and merges of an unusable cell are not refreshed, so usable must
        // be checked before any of them is read.
        if (!cell.usable) return;
        cell.colour = cell.piece->slotNum;
        if (shortcut) {
            auto known = std::find_if(baseKinds_.begin(), baseKinds_.end(), [&](const auto& k) { return k.first == cell.kind; });
            if (known == baseKinds_.end()) known = baseKinds_.insert(known, {cell.kind, keepsTheBaseSwipeRules(*cell.kind)});
            cell.baseRules = known->second;
            cell.plain = cell.baseRules && !cell.kind->isSpecial;
        }
        if (cell.baseRules) {
            cell.minDistance = cell.maxDistance = 1;
            cell.merges = false;
        } else {
            cell.minDistance = cell.kind->minSwipeDistance(*cell.piece);
            cell.maxDistance = cell.kind->maxSwipeDistance(*cell.piece);
            cell.merges = cell.kind->mergesPowers();
        }
        // A kind with a maxDistance of 0 or less still gets the list of its direct neighbours.
        const int reach = std::max(cell.maxDistance, 1);
        const std::vector<Near>* nextTo = reach == 1 ? nextTo_[static_cast<size_t>(cell.index)] : nullptr;
        cell.around = nextTo ? nextTo : &around(board, reach);
    });
    sameColourOrAsked_.clear();
    if (!shortcut) return;
    // A second pass, since neighbours can be compared only after every cell has been read.
    for (Cell& cell : cells_) {
        if (!cell.plain) continue;
        // The ranges are half open and share one list: if the first plain cell has 3 neighbours
        // that qualify it gets 0 to 3, and the next with 2 gets 3 to 5.
        cell.nextBegin = static_cast<uint32_t>(sameColourOrAsked_.size());
        for (size_t position = 0; position < cell.around->size(); ++position) {
            const Near& near = (*cell.around)[position];
            const Cell& next = cells_[static_cast<size_t>(near.cell)];
            // Of the base rules, only a plain piece of the colour joins a plain chain (a special never does);
            // any other kind within its reach is asked.
            if (next.baseRules ? !next.plain || next.colour != cell.colour || near.distance != 1
                               : !next.usable || near.distance < next.minDistance || near.distance > next.maxDistance)
                continue;
            // position is the neighbour's index in cell.around, from which its distance can be
            // read again.
            sameColourOrAsked_.push_back({&cells_[static_cast<size_t>(near.cell)], static_cast<int>(position)});
        }
        cell.nextEnd = static_cast<uint32_t>(sameColourOrAsked_.size());
    }
}

void ChainFinder::find(ChainSink& sink) { findFor(sink); }

}  // namespace tools::bot
