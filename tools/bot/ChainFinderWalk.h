#pragma once
// The finder's walk, for each class of sink it lists to (ChainFinder::findFor).
#include <algorithm>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "board/VynRelay.h"
#include "board/VynSwipeManager.h"
#include "tools/bot/ChainFinder.h"

namespace tools::bot {

namespace walk {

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
inline bool plainChainOf(int colour) {
    return !VynSwipeManager::rainbowSwipe && !VynSwipeManager::limitedSwipe && VynSwipeManager::swipeColor == colour;
}

// A sink that weighs a plain chain ending on a cell with `takeEnd(cell, cells)` exactly as grown,
// take and shrunk of that cell would, where nothing follows the cell.
template <class Sink>
concept TakesEnds = requires(Sink& sink, std::span<VynBoard* const> cells) { sink.takeEnd(0, cells); };

}  // namespace walk

inline int ChainFinder::indexOf(const VynBoard& cell) const { return cell.x() * gm_.boardHeight + cell.y(); }

template <class Sink>
void ChainFinder::findFor(Sink& sink) {
    const walk::SwipeFlags saved;
    read();
    listed_ = 0;
    for (size_t index = 0; index < cells_.size() && listed_ < maxChains_; ++index) {
        Cell& start = cells_[index];
        if (!start.usable) continue;
        // Each start sees the colour the swipe holds now: a start that sets none (a special five)
        // leaves a wildcard, which a six passes on to the piece after it.
        VynSwipeManager::swipeColor = saved.colour;
        VynSwipeManager::rainbowSwipe = false;
        VynSwipeManager::limitedSwipe = false;
        // A plain piece starts a chain of its colour, and no relay hears it.
        if (start.plain)
            VynSwipeManager::swipeColor = start.colour;
        else if (!start.kind->useAsFirstSwipe(*start.piece, true))
            continue;
        length_ = 0;
        mergersInPath_ = 0;
        const size_t budget = std::min(maxPerStart_, maxChains_ - listed_);
        chainsLeft_ = budget;
        joinPath(start);
        if (!start.plain) VynRelay::onSwipeAdded(*start.piece, true);
        sink.grown(start.index);
        extend(sink, start);
        sink.shrunk(start.index);
        if (!start.plain) VynRelay::onSwipeRemoved(*start.piece, true);
        leavePath(start);
        listed_ += budget - chainsLeft_;
    }
    saved.restore();
}

[[gnu::always_inline]] inline void ChainFinder::joinPath(Cell& cell) {
    path_[length_++] = cell.board;
    cell.inPath = true;
    mergersInPath_ += cell.merges;
}

[[gnu::always_inline]] inline void ChainFinder::leavePath(Cell& cell) {
    --length_;
    cell.inPath = false;
    mergersInPath_ -= cell.merges;
}

template <class Sink>
[[gnu::always_inline]] inline void ChainFinder::list(Sink& sink, size_t length, bool merge) {
    sink.take(std::span<VynBoard* const>(path_.data(), length), merge);
    --chainsLeft_;
}

template <class Sink>
void ChainFinder::extend(Sink& sink, const Cell& end) {
    if (VynSwipeManager::limitedSwipe) return;
    if (end.plain && mergersInPath_ == 0 && walk::plainChainOf(end.colour)) {
        const Next* const last = sameColourOrAsked_.data() + end.nextEnd;
        if (const Next* next = firstFree(sameColourOrAsked_.data() + end.nextBegin, last); next != last) {
            const size_t length = length_;
            extendPlain(sink, end, next, length);
            length_ = length;
        }
    } else
        extendAsking(sink, *end.around, 0);
}

[[gnu::always_inline]] inline const ChainFinder::Next* ChainFinder::firstFree(const Next* next, const Next* last) {
    while (next != last && next->cell->inPath) ++next;
    return next;
}

// A plain piece of the chain's colour joins without asking and leaves the chain's state as it was;
// one of another colour never joins; any other kind is asked.
template <class Sink>
void ChainFinder::extendPlain(Sink& sink, const Cell& end, const Next* next, size_t length) {
    const Next* const nexts = sameColourOrAsked_.data();
    const Next* const last = nexts + end.nextEnd;
    do {
        if (chainsLeft_ == 0) return;
        Cell& cell = *next->cell;
        if (cell.plain) {
            // A plain piece merges nothing: the path's count of mergers stays as it is.
            path_[length] = cell.board;
            const Next* const to = nexts + cell.nextEnd;
            if constexpr (walk::TakesEnds<Sink>) {
                // A cell is not next to itself, so where the path goes on from it is known before it
                // joins; when nowhere, the sink weighs the chain without taking the cell in and out.
                const Next* const from = firstFree(nexts + cell.nextBegin, to);
                if (from == to) {
                    if (length + 1 >= minSwipeMatch_) {
                        sink.takeEnd(cell.index, std::span<VynBoard* const>(path_.data(), length + 1));
                        --chainsLeft_;
                    }
                } else {
                    cell.inPath = true;
                    sink.grown(cell.index);
                    if (length + 1 >= minSwipeMatch_) list(sink, length + 1, false);
                    extendPlain(sink, cell, from, length + 1);
                    sink.shrunk(cell.index);
                    cell.inPath = false;
                }
            } else {
                // The order the other sinks are fastest in.
                cell.inPath = true;
                sink.grown(cell.index);
                if (length + 1 >= minSwipeMatch_) list(sink, length + 1, false);
                if (const Next* from = firstFree(nexts + cell.nextBegin, to); from != to)
                    extendPlain(sink, cell, from, length + 1);
                sink.shrunk(cell.index);
                cell.inPath = false;
            }
        } else {
            length_ = length;  // the asking walk goes on from the path as it stands here
            tryNext(sink, cell.index);
            if (!walk::plainChainOf(end.colour)) {
                // A kind changed the chain's state in refusing: the rest is asked in that state, which
                // is then undone as the swipe's walk undoes the join of `end`.
                extendAsking(sink, *end.around, static_cast<size_t>(next->position) + 1);
                VynSwipeManager::rainbowSwipe = VynSwipeManager::limitedSwipe = false;
                VynSwipeManager::swipeColor = end.colour;
                return;
            }
        }
        next = firstFree(next + 1, last);
    } while (next != last);
}

template <class Sink>
void ChainFinder::extendAsking(Sink& sink, const std::vector<Near>& near, size_t from) {
    for (size_t k = from; k < near.size(); ++k) {
        if (chainsLeft_ == 0) return;
        const Cell& next = cells_[static_cast<size_t>(near[k].cell)];
        if (next.inPath || !next.usable) continue;
        if (near[k].distance < next.minDistance || near[k].distance > next.maxDistance) continue;
        tryNext(sink, near[k].cell);
    }
}

template <class Sink>
void ChainFinder::tryNext(Sink& sink, int index) {
    Cell& next = cells_[static_cast<size_t>(index)];
    VynGamePiece& piece = *next.piece;
    VynPieceDefinition& kind = *next.kind;
    // Only kinds that merge powers can: a pair of two others is not asked.
    bool merges = false;
    if (next.merges || mergersInPath_ > 0) {
        const walk::SwipeFlags before;
        askedChain_.assign(path_.begin(), path_.begin() + static_cast<std::ptrdiff_t>(length_));
        for (size_t k = 0; k < length_; ++k) {
            const Cell& chained = cells_[static_cast<size_t>(indexOf(*path_[k]))];
            // The base rules merge nothing.
            if ((!chained.baseRules && chained.kind->powerMerge(askedChain_, piece, *chained.piece, next.board->arrayRef, true)) ||
                (!next.baseRules && kind.powerMerge(askedChain_, *chained.piece, piece, next.board->arrayRef, true))) {
                merges = true;
                break;
            }
        }
        before.restore();
    }
    if (merges) {
        path_[length_] = next.board;
        sink.grown(index);
        list(sink, length_ + 1, true);
        sink.shrunk(index);
        return;
    }
    const walk::SwipeFlags before;
    const bool joins = next.baseRules ? !kind.isSpecial && VynSwipeManager::swipeColor == next.colour
                                      : kind.addToSwipeChain(piece, VynSwipeManager::swipeColor, true);
    if (!joins && (!VynSwipeManager::rainbowSwipe || kind.isSpecial)) return;
    VynSwipeManager::takeColourOf(kind, piece);
    joinPath(next);
    if (!next.baseRules) VynRelay::onSwipeAdded(piece, true);
    sink.grown(index);
    if (length_ >= minSwipeMatch_) list(sink, length_, false);
    extend(sink, next);
    sink.shrunk(index);
    if (!next.baseRules) VynRelay::onSwipeRemoved(piece, true);
    leavePath(next);
    before.restore();
}

}  // namespace tools::bot
