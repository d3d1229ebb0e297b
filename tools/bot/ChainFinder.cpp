#include "tools/bot/ChainFinder.h"

#include <algorithm>
#include <typeinfo>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "board/VynRelay.h"
#include "board/VynSwipeManager.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "kinds/pieces/VynTreasurePiece.h"

namespace tools::bot {

namespace {

// The swipe manager's chain state, which the kinds' check answers read and write.
struct SwipeFlags {
    bool rainbow = VynSwipeManager::rainbowSwipe;
    bool limited = VynSwipeManager::limitedSwipe;
    int colour = VynSwipeManager::swipeColor;
    void restore() const {
        VynSwipeManager::rainbowSwipe = rainbow;
        VynSwipeManager::limitedSwipe = limited;
        VynSwipeManager::swipeColor = colour;
    }
};

// The state a chain of plain pieces of `colour` leaves: only that colour joins it.
bool plainChainOf(int colour) {
    return !VynSwipeManager::rainbowSwipe && !VynSwipeManager::limitedSwipe && VynSwipeManager::swipeColor == colour;
}

class Collect : public ChainSink {
public:
    void take(std::span<VynBoard* const> cells, bool merge) override {
        chains.push_back({{cells.begin(), cells.end()}, merge});
    }
    std::vector<Chain> chains;
};

}  // namespace

ChainFinder::ChainFinder(VynGameManager& gm, size_t maxChains, size_t maxPerStart, Walk walk)
    : gm_(gm), maxChains_(maxChains), maxPerStart_(maxPerStart), walk_(walk) {}

int ChainFinder::indexOf(const VynBoard& cell) const { return cell.x() * gm_.boardHeight + cell.y(); }

const std::vector<ChainFinder::Near>& ChainFinder::around(const VynBoard& from, int reach) {
    around_.resize(static_cast<size_t>(gm_.boardWidth * gm_.boardHeight));
    auto& known = around_[static_cast<size_t>(indexOf(from))];
    for (const Reach& a : known)
        if (a.reach == reach) return a.cells;
    std::vector<Near> cells;
    for (const VynBoard* cell : gm_.getBoardsFromDistance(from, 1, reach))
        cells.push_back({indexOf(*cell), gm_.boardRadiusDistance(*cell, from)});
    known.push_back({reach, std::move(cells)});
    return known.back().cells;
}

bool ChainFinder::chainsByColourOnly(const VynPieceDefinition& kind) {
    // Exactly these classes keep every swipe rule of the base kind; one derived from them may not.
    const std::type_info& type = typeid(kind);
    return !kind.isSpecial && (type == typeid(VynNormalPiece) || type == typeid(VynTreasurePiece));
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
    path_.reserve(count + 1);
    pathCells_.reserve(count + 1);
    // A relay listening to the swipe hears every step, so then every step is asked.
    const bool shortcut = walk_ == Walk::Shortcut && VynRelay::dlgOnSwipeAdded.empty() && VynRelay::dlgOnSwipeRemoved.empty();
    plainKinds_.clear();
    gm_.forEachCell([&](VynBoard& board) {
        Cell& cell = cells_[static_cast<size_t>(indexOf(board))];
        cell.board = &board;
        cell.usable = board.isFilled() && board.isLegalSwipe();
        cell.inPath = false;
        cell.piece = cell.usable ? board.piece() : nullptr;
        cell.kind = cell.usable ? board.pd() : nullptr;
        cell.plain = false;
        cell.nextBegin = cell.nextEnd = 0;
        if (!cell.usable) return;
        cell.minDistance = cell.kind->minSwipeDistance(*cell.piece);
        cell.maxDistance = cell.kind->maxSwipeDistance(*cell.piece);
        cell.merges = cell.kind->mergesPowers();
        cell.colour = cell.piece->slotNum;
        cell.around = &around(board, std::max(cell.maxDistance, 1));
        if (!shortcut) return;
        auto known = std::find_if(plainKinds_.begin(), plainKinds_.end(), [&](const auto& k) { return k.first == cell.kind; });
        if (known == plainKinds_.end()) known = plainKinds_.insert(known, {cell.kind, chainsByColourOnly(*cell.kind)});
        cell.plain = known->second;
    });
    sameColourOrAsked_.clear();
    if (!shortcut) return;
    for (Cell& cell : cells_) {
        if (!cell.plain) continue;
        cell.nextBegin = sameColourOrAsked_.size();
        for (size_t position = 0; position < cell.around->size(); ++position) {
            const Near& near = (*cell.around)[position];
            const Cell& next = cells_[static_cast<size_t>(near.cell)];
            if (!next.usable || near.distance < next.minDistance || near.distance > next.maxDistance) continue;
            if (next.plain && next.colour != cell.colour) continue;
            sameColourOrAsked_.push_back({near.cell, static_cast<int>(position)});
        }
        cell.nextEnd = sameColourOrAsked_.size();
    }
}

void ChainFinder::find(ChainSink& sink) {
    const SwipeFlags saved;
    read();
    listed_ = 0;
    gm_.forEachCell([&](VynBoard& board) {
        const int index = indexOf(board);
        Cell& start = cells_[static_cast<size_t>(index)];
        if (listed_ >= maxChains_ || !start.usable) return;
        // Each start sees the colour the swipe holds now: a start that sets none (a special five)
        // leaves a wildcard, which a six passes on to the piece after it.
        VynSwipeManager::swipeColor = saved.colour;
        VynSwipeManager::rainbowSwipe = false;
        VynSwipeManager::limitedSwipe = false;
        if (!start.kind->useAsFirstSwipe(*start.piece, true)) return;
        path_.clear();
        pathCells_.clear();
        mergersInPath_ = 0;
        chainsLeft_ = std::min(maxPerStart_, maxChains_ - listed_);
        joinPath(index);
        VynRelay::onSwipeAdded(*start.piece, true);
        sink.grown(index);
        extend(sink);
        sink.shrunk(index);
        VynRelay::onSwipeRemoved(*start.piece, true);
        leavePath();
    });
    saved.restore();
}

[[gnu::always_inline]] inline void ChainFinder::joinPath(int index) {
    Cell& cell = cells_[static_cast<size_t>(index)];
    path_.push_back(cell.board);
    pathCells_.push_back(index);
    cell.inPath = true;
    mergersInPath_ += cell.merges;
}

[[gnu::always_inline]] inline void ChainFinder::leavePath() {
    Cell& cell = cells_[static_cast<size_t>(pathCells_.back())];
    cell.inPath = false;
    mergersInPath_ -= cell.merges;
    pathCells_.pop_back();
    path_.pop_back();
}

[[gnu::always_inline]] inline void ChainFinder::list(ChainSink& sink, bool merge) {
    sink.take(path_, merge);
    ++listed_;
    --chainsLeft_;
}

void ChainFinder::extend(ChainSink& sink) {
    if (VynSwipeManager::limitedSwipe) return;
    const Cell& end = cells_[static_cast<size_t>(pathCells_.back())];
    if (end.plain && mergersInPath_ == 0 && plainChainOf(end.colour))
        extendPlain(sink, end);
    else
        extendAsking(sink, *end.around, 0);
}

// A plain piece of the chain's colour joins without asking and leaves the chain's state as it was;
// one of another colour never joins; any other kind is asked.
void ChainFinder::extendPlain(ChainSink& sink, const Cell& end) {
    for (size_t k = end.nextBegin; k < end.nextEnd; ++k) {
        if (chainsLeft_ == 0) return;
        const Next next = sameColourOrAsked_[k];
        const Cell& cell = cells_[static_cast<size_t>(next.cell)];
        if (cell.inPath) continue;
        if (cell.plain) {
            joinPath(next.cell);
            sink.grown(next.cell);
            if (static_cast<int>(path_.size()) >= gm_.minSwipeMatch) list(sink, false);
            extendPlain(sink, cell);
            sink.shrunk(next.cell);
            leavePath();
            continue;
        }
        tryNext(sink, next.cell);
        if (plainChainOf(end.colour)) continue;
        // A kind changed the chain's state in refusing: the rest is asked in that state, which is
        // then undone as the swipe's walk undoes the join of `end`.
        extendAsking(sink, *end.around, static_cast<size_t>(next.position) + 1);
        VynSwipeManager::rainbowSwipe = VynSwipeManager::limitedSwipe = false;
        VynSwipeManager::swipeColor = end.colour;
        return;
    }
}

void ChainFinder::extendAsking(ChainSink& sink, const std::vector<Near>& near, size_t from) {
    for (size_t k = from; k < near.size(); ++k) {
        if (chainsLeft_ == 0) return;
        const Cell& next = cells_[static_cast<size_t>(near[k].cell)];
        if (next.inPath || !next.usable) continue;
        if (near[k].distance < next.minDistance || near[k].distance > next.maxDistance) continue;
        tryNext(sink, near[k].cell);
    }
}

void ChainFinder::tryNext(ChainSink& sink, int index) {
    Cell& next = cells_[static_cast<size_t>(index)];
    VynGamePiece& piece = *next.piece;
    VynPieceDefinition& kind = *next.kind;
    // Only kinds that merge powers can: a pair of two others is not asked.
    bool merges = false;
    if (next.merges || mergersInPath_ > 0) {
        const SwipeFlags before;
        for (int c : pathCells_) {
            const Cell& chained = cells_[static_cast<size_t>(c)];
            if (chained.kind->powerMerge(path_, piece, *chained.piece, next.board->arrayRef, true) ||
                kind.powerMerge(path_, *chained.piece, piece, next.board->arrayRef, true)) {
                merges = true;
                break;
            }
        }
        before.restore();
    }
    if (merges) {
        path_.push_back(next.board);
        sink.grown(index);
        list(sink, true);
        sink.shrunk(index);
        path_.pop_back();
        return;
    }
    const SwipeFlags before;
    const bool joins = kind.addToSwipeChain(piece, VynSwipeManager::swipeColor, true);
    if (!joins && (!VynSwipeManager::rainbowSwipe || kind.isSpecial)) return;
    VynSwipeManager::takeColourOf(kind, piece);
    joinPath(index);
    VynRelay::onSwipeAdded(piece, true);
    sink.grown(index);
    if (static_cast<int>(path_.size()) >= gm_.minSwipeMatch) list(sink, false);
    extend(sink);
    sink.shrunk(index);
    VynRelay::onSwipeRemoved(piece, true);
    leavePath();
    before.restore();
}

}  // namespace tools::bot
