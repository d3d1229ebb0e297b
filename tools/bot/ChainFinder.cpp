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

bool ChainFinder::inPath(const std::vector<VynBoard*>& path, const VynBoard* cell) const {
    return std::find(path.begin(), path.end(), cell) != path.end();
}

std::vector<Chain> ChainFinder::find() {
    const SwipeFlags saved;
    std::vector<Chain> out;
    std::vector<VynBoard*> path;
    gm_.forEachCell([&](VynBoard& start) {
        if (out.size() >= maxChains_ || !start.isFilled() || !start.isLegalSwipe()) return;
        // Each start sees the colour the swipe holds now: a start that sets none (a special five)
        // leaves a wildcard, which a six passes on to the piece after it.
        VynSwipeManager::swipeColor = saved.colour;
        VynSwipeManager::rainbowSwipe = false;
        VynSwipeManager::limitedSwipe = false;
        if (!start.pd()->useAsFirstSwipe(*start.piece(), true)) return;
        path.assign(1, &start);
        VynRelay::onSwipeAdded(*start.piece(), true);
        size_t fromThisStart = 0;
        extend(path, out, fromThisStart);
        VynRelay::onSwipeRemoved(*start.piece(), true);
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
    for (VynBoard* next : gm_.getBoardsFromDistance(*last, 1, reach)) {
        if (out.size() >= maxChains_ || fromThisStart >= maxPerStart_) return;
        if (inPath(path, next) || !next->isFilled() || !next->isLegalSwipe()) continue;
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
        VynRelay::onSwipeAdded(piece, true);
        if (static_cast<int>(path.size()) >= gm_.minSwipeMatch) {
            out.push_back(Chain{path, false});
            ++fromThisStart;
        }
        extend(path, out, fromThisStart);
        VynRelay::onSwipeRemoved(piece, true);
        path.pop_back();
        before.restore();
    }
}

}  // namespace tools::bot
