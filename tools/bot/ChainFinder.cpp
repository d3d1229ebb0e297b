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

}  // namespace

ChainFinder::ChainFinder(VynGameManager& gm, size_t maxChains, size_t maxPerStart)
    : gm_(gm), maxChains_(maxChains), maxPerStart_(maxPerStart) {}

size_t ChainFinder::indexOf(const VynBoard& cell) const {
    return static_cast<size_t>(cell.x() * gm_.boardHeight + cell.y());
}

const std::vector<VynBoard*>& ChainFinder::around(const VynBoard& cell, int reach) {
    auto& known = around_[indexOf(cell)];
    for (const Around& a : known)
        if (a.reach == reach) return a.cells;
    known.push_back({reach, gm_.getBoardsFromDistance(cell, 1, reach)});
    return known.back().cells;
}

std::vector<Chain> ChainFinder::find() {
    const SwipeFlags saved;
    const size_t cells = static_cast<size_t>(gm_.boardWidth * gm_.boardHeight);
    around_.assign(cells, {});
    // Asking in check mode changes nothing on the board, so what can be chained is read once.
    usable_.assign(cells, 0);
    inPath_.assign(cells, 0);
    gm_.forEachCell([&](const VynBoard& cell) { usable_[indexOf(cell)] = cell.isFilled() && cell.isLegalSwipe(); });
    std::vector<Chain> out;
    std::vector<VynBoard*> path;
    gm_.forEachCell([&](VynBoard& start) {
        if (out.size() >= maxChains_ || !usable_[indexOf(start)]) return;
        // Each start sees the colour the swipe holds now: a start that sets none (a special five)
        // leaves a wildcard, which a six passes on to the piece after it.
        VynSwipeManager::swipeColor = saved.colour;
        VynSwipeManager::rainbowSwipe = false;
        VynSwipeManager::limitedSwipe = false;
        if (!start.pd()->useAsFirstSwipe(*start.piece(), true)) return;
        path.assign(1, &start);
        inPath_[indexOf(start)] = 1;
        VynRelay::onSwipeAdded(*start.piece(), true);
        size_t fromThisStart = 0;
        extend(path, out, fromThisStart);
        VynRelay::onSwipeRemoved(*start.piece(), true);
        inPath_[indexOf(start)] = 0;
    });
    saved.restore();
    return out;
}

// Mirrors the swipe's join rule: within the new piece's reach of the chain's end, a merge with any
// chained special, else the kind's join answer (or any plain colour right after a wildcard).
void ChainFinder::extend(std::vector<VynBoard*>& path, std::vector<Chain>& out, size_t& fromThisStart) {
    if (VynSwipeManager::limitedSwipe) return;
    VynBoard* last = path.back();
    const int reach = std::max(last->pd()->maxSwipeDistance(*last->piece()), 1);
    for (VynBoard* next : around(*last, reach)) {
        if (out.size() >= maxChains_ || fromThisStart >= maxPerStart_) return;
        if (inPath_[indexOf(*next)] || !usable_[indexOf(*next)]) continue;
        VynGamePiece& piece = *next->piece();
        VynPieceDefinition* kind = next->pd();
        const int d = gm_.boardRadiusDistance(*next, *last);
        if (d < kind->minSwipeDistance(piece) || d > kind->maxSwipeDistance(piece)) continue;
        const SwipeFlags before;
        bool merges = false;
        for (VynBoard* chained : path)
            if (chained->pd()->powerMerge(path, piece, *chained->piece(), next->arrayRef, true) ||
                kind->powerMerge(path, *chained->piece(), piece, next->arrayRef, true)) {
                merges = true;
                break;
            }
        if (merges) {
            Chain chain{path, true};
            chain.cells.push_back(next);
            out.push_back(std::move(chain));
            ++fromThisStart;
            before.restore();
            continue;
        }
        before.restore();
        const bool joins = kind->addToSwipeChain(piece, VynSwipeManager::swipeColor, true);
        if (!joins && (!VynSwipeManager::rainbowSwipe || kind->isSpecial)) continue;
        VynSwipeManager::takeColourOf(*kind, piece);
        path.push_back(next);
        inPath_[indexOf(*next)] = 1;
        VynRelay::onSwipeAdded(piece, true);
        if (static_cast<int>(path.size()) >= gm_.minSwipeMatch) {
            out.push_back(Chain{path, false});
            ++fromThisStart;
        }
        extend(path, out, fromThisStart);
        VynRelay::onSwipeRemoved(piece, true);
        inPath_[indexOf(*next)] = 0;
        path.pop_back();
        before.restore();
    }
}

}  // namespace tools::bot
