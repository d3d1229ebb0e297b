#include "tools/bot/ChainFinder.h"

#include <algorithm>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "board/VynRelay.h"
#include "board/VynSwipeManager.h"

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

class Collect : public ChainSink {
public:
    void take(std::span<VynBoard* const> cells, bool merge) override {
        chains.push_back({{cells.begin(), cells.end()}, merge});
    }
    std::vector<Chain> chains;
};

}  // namespace

ChainFinder::ChainFinder(VynGameManager& gm, size_t maxChains, size_t maxPerStart)
    : gm_(gm), maxChains_(maxChains), maxPerStart_(maxPerStart) {}

int ChainFinder::indexOf(const VynBoard& cell) const { return cell.x() * gm_.boardHeight + cell.y(); }

const std::vector<ChainFinder::Near>& ChainFinder::around(int index, int reach) {
    auto& known = around_[static_cast<size_t>(index)];
    for (const Reach& a : known)
        if (a.reach == reach) return a.cells;
    const VynBoard& from = *cells_[static_cast<size_t>(index)].board;
    std::vector<Near> cells;
    for (const VynBoard* cell : gm_.getBoardsFromDistance(from, 1, reach))
        cells.push_back({indexOf(*cell), gm_.boardRadiusDistance(*cell, from)});
    known.push_back({reach, std::move(cells)});
    return known.back().cells;
}

std::vector<Chain> ChainFinder::find() {
    Collect all;
    find(all);
    return std::move(all.chains);
}

void ChainFinder::find(ChainSink& sink) {
    const SwipeFlags saved;
    // Asking in check mode changes nothing on the board, so each cell is read once a listing.
    const size_t count = static_cast<size_t>(gm_.boardWidth * gm_.boardHeight);
    cells_.resize(count);
    around_.resize(count);
    gm_.forEachCell([&](VynBoard& board) {
        Cell& cell = cells_[static_cast<size_t>(indexOf(board))];
        cell.board = &board;
        cell.usable = board.isFilled() && board.isLegalSwipe();
        cell.inPath = false;
        cell.piece = cell.usable ? board.piece() : nullptr;
        cell.kind = cell.usable ? board.pd() : nullptr;
        if (!cell.usable) return;
        cell.minDistance = cell.kind->minSwipeDistance(*cell.piece);
        cell.maxDistance = cell.kind->maxSwipeDistance(*cell.piece);
        cell.merges = cell.kind->mergesPowers();
        cell.around = &around(indexOf(board), std::max(cell.maxDistance, 1));
    });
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
        path_.assign(1, &board);
        pathCells_.assign(1, index);
        start.inPath = true;
        mergersInPath_ = start.merges;
        VynRelay::onSwipeAdded(*start.piece, true);
        sink.grown(board);
        size_t fromThisStart = 0;
        extend(sink, fromThisStart);
        sink.shrunk(board);
        VynRelay::onSwipeRemoved(*start.piece, true);
        start.inPath = false;
    });
    saved.restore();
}

// Mirrors the swipe's join rule: within the new piece's reach of the chain's end, a merge with any
// chained special, else the kind's join answer (or any plain colour right after a wildcard).
void ChainFinder::extend(ChainSink& sink, size_t& fromThisStart) {
    if (VynSwipeManager::limitedSwipe) return;
    for (const Near& near : *cells_[static_cast<size_t>(pathCells_.back())].around) {
        if (listed_ >= maxChains_ || fromThisStart >= maxPerStart_) return;
        Cell& next = cells_[static_cast<size_t>(near.cell)];
        if (next.inPath || !next.usable) continue;
        if (near.distance < next.minDistance || near.distance > next.maxDistance) continue;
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
            sink.grown(*next.board);
            sink.take(path_, true);
            sink.shrunk(*next.board);
            path_.pop_back();
            ++listed_;
            ++fromThisStart;
            continue;
        }
        const SwipeFlags before;
        const bool joins = kind.addToSwipeChain(piece, VynSwipeManager::swipeColor, true);
        if (!joins && (!VynSwipeManager::rainbowSwipe || kind.isSpecial)) continue;
        VynSwipeManager::takeColourOf(kind, piece);
        path_.push_back(next.board);
        pathCells_.push_back(near.cell);
        next.inPath = true;
        mergersInPath_ += next.merges;
        VynRelay::onSwipeAdded(piece, true);
        sink.grown(*next.board);
        if (static_cast<int>(path_.size()) >= gm_.minSwipeMatch) {
            sink.take(path_, false);
            ++listed_;
            ++fromThisStart;
        }
        extend(sink, fromThisStart);
        sink.shrunk(*next.board);
        VynRelay::onSwipeRemoved(piece, true);
        next.inPath = false;
        mergersInPath_ -= next.merges;
        pathCells_.pop_back();
        path_.pop_back();
        before.restore();
    }
}

}  // namespace tools::bot
