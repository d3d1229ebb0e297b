// Settling, the search for a possible move, the hint and the reshuffle.
#include <algorithm>

#include "board/VynGameManager.h"
#include "board/VynBoardPanel.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "board/VynRelay.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "rules/VynWinningConditions.h"

// Waits until the board stands still, then looks for one chain the player could draw and shows it
// as a pulsing hint, or reshuffles when there is none. detectPossibleMoves drives this:
// findSuggestionMove tries the starting cells, recursiveFindSuggestion grows a chain from each,
// and the result starts suggestPiece or resetBoard. checkedPossibleMove marks the settled board as
// examined, and isCheckingPossibleMoves bars a second examination. The search borrows the static
// swipe state of VynSwipeManager, so it must not run while the player is swiping.
void VynGameManager::detectPossibleMoves() {
    if (checkedPossibleMove || isCheckingPossibleMoves || VynSwipeManager::isSwiping) return;
    isCheckingPossibleMoves = true;
    // A cell still waiting out its gravity delay counts as moving too, or the search would judge a
    // half-filled board.
    const bool moving = std::any_of(cellsInOrder.begin(), cellsInOrder.end(),
                                    [](const VynBoard* cell) { return cell->isBeingDelayed || cell->isFalling; });
    if (moving) {
        isCheckingPossibleMoves = false;
        return;
    }
    // Flag and count change before the listeners run, so code called from onBoardStabilize already
    // finds this settling examined.
    checkedPossibleMove = true;
    ++settles;
    VynRelay::onBoardStabilize();
    const std::vector<VynBoard*> chain = findSuggestionMove();
    if (chain.empty()) {
        if (!aReshuffleCanGiveAMove()) {
            // Nothing can enter and no reshuffle helps: the level ends as when its limit runs out.
            if (animScript) animScript->doAnim(VynanimType::NOMOREMOVES, 0, 0);
            VynRelay::onNoMoreMoves();
            if (wc) wc->boardCannotMove = true;
            isCheckingPossibleMoves = false;
            return;
        }
        // Stays checking until the reshuffle is over, so nothing examines the board meanwhile.
        startRoutine("resetBoard", resetBoard());
        return;
    }
    if (wc) wc->boardCannotMove = false;
    suggestedPieces.clear();
    for (VynBoard* cell : chain)
        if (engine::GameObject* visual = cell->piece()->thisPiece) suggestedPieces.push_back(visual->handle());
    // The first piece's size stands for the whole chain: each hinted piece is pulsed around it and
    // restored to it.
    if (!suggestedPieces.empty()) pieceOriginalSize = suggestedPieces.front().lock()->transform().localScale();
    ++hintsWaiting;
    startRoutine("suggestPiece", suggestPiece());
    isCheckingPossibleMoves = false;
}

// Once one cell wants a piece the remaining cells are not asked, though the walk itself goes on.
bool VynGameManager::atRest() const {
    if (!checkedPossibleMove || isCheckingPossibleMoves || VynSwipeManager::isSwiping) return false;
    bool wanted = false;
    forEachCell([&](const VynBoard& cell) { wanted = wanted || cell.replacementNeeded(); });
    return !wanted;
}

// The settle count catches a board that moved and came to rest again between two polls, which
// atRest alone would miss. The function holds a plain pointer to the manager and must not outlive
// it.
std::function<bool()> VynGameManager::quietSinceNow() const {
    return [this, seen = settles] { return settles == seen && atRest(); };
}

// Tries the cells as starting points in random order and stops at the first valid chain, so the
// answer can differ between calls on the same board. The swipe statics are saved first and put
// back on leaving.
std::vector<VynBoard*> VynGameManager::findSuggestionMove() {
    const bool savedRainbow = VynSwipeManager::rainbowSwipe, savedLimited = VynSwipeManager::limitedSwipe;
    const int savedColor = VynSwipeManager::swipeColor;

    std::vector<VynBoard*> remaining;
    forEachCell([&](VynBoard& cell) { remaining.push_back(&cell); });
    std::vector<VynBoard*> order;
    order.reserve(remaining.size());
    while (!remaining.empty()) {
        const int pick = engine().random().range(0, static_cast<int>(remaining.size()));
        order.push_back(remaining[pick]);
        remaining.erase(remaining.begin() + pick);
    }

    std::vector<VynBoard*> answer;
    for (VynBoard* start : order) {
        // A merge flag left over from an earlier search would make the recursion return at once
        // and a lone starting cell pass as a chain.
        hasPowerMerge = false;
        VynSwipeManager::limitedSwipe = false;
        if (!start->isFilled() || !start->isLegalSwipe()) continue;
        if (!start->pd()->useAsFirstSwipe(*start->piece(), true)) continue;
        VynSwipeManager::rainbowSwipe = false;
        VynRelay::onSwipeAdded(*start->piece(), true);
        std::vector<VynBoard*> chain = recursiveFindSuggestion({start}, start);
        std::reverse(chain.begin(), chain.end());
        for (VynBoard* cell : chain) VynRelay::onSwipeRemoved(*cell->piece(), true);
        // With minSwipeMatch at 3, a chain of two cells passes only if it ends in a power merge.
        if (static_cast<int>(chain.size()) >= minSwipeMatch || hasPowerMerge) {
            answer = std::move(chain);
            break;
        }
    }

    VynSwipeManager::swipeColor = savedColor;
    VynSwipeManager::rainbowSwipe = savedRainbow;
    VynSwipeManager::limitedSwipe = savedLimited;
    return answer;
}

bool VynGameManager::aReshuffleCanGiveAMove() {
    if (pieceTypes.empty()) return false;
    struct Kept {
        VynBoard* cell;
        std::shared_ptr<VynGamePiece> piece;
    };
    // Holding the original records here keeps them alive while trial pieces take their place in
    // the cells.
    std::vector<Kept> kept;
    forEachCell([&kept](VynBoard& cell) {
        if (!cell.panel || cell.panel->isFillable()) kept.push_back({&cell, cell.pieceRecord()});
    });
    // With NumOfActiveType 3 and five skins, colours 0, 1 and 2 are tried; with two skins, only 0
    // and 1.
    const int colours = std::min(NumOfActiveType, static_cast<int>(pieceTypes[0]->skin().size()));
    bool found = false;
    for (int colour = 0; colour < colours && !found; ++colour) {
        // Records without visuals: the search reads kinds and colours only.
        for (const Kept& k : kept)
            if (!k.piece || !k.piece->pd || !k.piece->pd->ignoreReset)
                k.cell->setPiece(std::make_shared<VynGamePiece>(pieceTypes[0], k.cell, colour, k.cell->position));
        found = !findSuggestionMove().empty();
    }
    // Runs whether or not a chain was found, and gives each cell its very own record back, not a
    // copy.
    for (const Kept& k : kept) k.cell->setPiece(k.piece);
    return found;
}

// Searches depth first. With minSwipeMatch 3, {A} takes B, the call for {A, B} takes C, and the
// next call returns {A, B, C} at once, which each level then passes up. A dead end returns a
// shorter chain, so callers must check the length.
std::vector<VynBoard*> VynGameManager::recursiveFindSuggestion(std::vector<VynBoard*> list, VynBoard* _board) {
    if (static_cast<int>(list.size()) >= minSwipeMatch || hasPowerMerge) return list;
    VynGamePiece& piece = *_board->piece();
    const auto candidates = getBoardsFromDistance(*_board, _board->pd()->minSwipeDistance(piece),
                                                  _board->pd()->maxSwipeDistance(piece));
    std::vector<VynBoard*> chain = list;
    // The rainbow flag is cleared before the announcement, so a value set by a listener still
    // holds for the next cell.
    auto append = [&chain](VynBoard* cell) {
        chain.push_back(cell);
        VynSwipeManager::rainbowSwipe = false;
        VynRelay::onSwipeAdded(*cell->piece(), true);
    };
    for (VynBoard* c : candidates) {
        chain = list;
        if (std::find(chain.begin(), chain.end(), c) != chain.end() || !c->isFilled() || !c->isLegalSwipe()) continue;
        // Merges are tried before the ordinary chain rule, against each cell already in the chain
        // and from both sides; one ends the search at any length.
        for (VynBoard* m : chain) {
            if (m->pd()->powerMerge(chain, *c->piece(), *m->piece(), c->arrayRef, true) ||
                c->pd()->powerMerge(chain, *m->piece(), *c->piece(), c->arrayRef, true)) {
                append(c);
                hasPowerMerge = true;
                return chain;
            }
        }
        if (!c->pd()->addToSwipeChain(*c->piece(), VynSwipeManager::swipeColor, true)) continue;
        append(c);
        // A limited swipe may not grow past this cell, so the chain is judged at its present
        // length.
        if (!VynSwipeManager::limitedSwipe) chain = recursiveFindSuggestion(chain, c);
        if (static_cast<int>(chain.size()) >= minSwipeMatch) return chain;
        // The limit came with the rejected candidate and must not bind the next one.
        VynSwipeManager::limitedSwipe = false;
    }
    return chain;
}

// Pieces are looked up only after the wait, through weak handles, since any may have vanished
// meanwhile.
engine::Routine VynGameManager::suggestPiece() {
    co_await engine::waitSeconds(suggestionTimer);
    // Past its only wait: it ends within this pass.
    --hintsWaiting;
    if (gameState != VynGameState::GameActive) co_return;
    engine::Tweener& tweens = engine().tweens();
    for (const engine::ObjectHandle& handle : suggestedPieces) {
        const auto visual = handle.lock();
        if (!visual || visual->isDestroyed() || !visual->activeInHierarchy()) {
            // The hinted chain is gone: look again.
            notifyBoardHasChanged();
            co_return;
        }
        engine::GameObject* go = visual.get();
        // A piece of size 0.8 swings between 0.6 and 1.0.
        const engine::TweenId pulse = tweens.value(go, 0.75f * pieceOriginalSize.x, 1.25f * pieceOriginalSize.x, 1,
                                                   [this, go](float v) { suggestPieceScaler(v, *go); });
        // Each way counts as one loop: out and back is one pulse. The rocking rests with it.
        tweens.setLoop(pulse, engine::LoopMode::PingPong, 2 * hintPulses);
        tweens.onComplete(pulse, [this, go] { restHintedPiece(*go); });
        // Rocks 20 degrees each way about upright.
        go->transform().setLocalEuler({0, 0, 340});
        // The turn runs from 340 to 20 degrees. It has no loop count of its own and goes on until
        // restHintedPiece cancels it.
        tweens.setLoop(tweens.rotateAround(*go, {0, 0, 1}, 40, 0.8), engine::LoopMode::PingPong);
    }
}

void VynGameManager::suggestPieceScaler(float val, engine::GameObject& go) {
    if (checkedPossibleMove) {
        go.transform().setLocalScale({val, val, 1});
        return;
    }
    restHintedPiece(go);
}

void VynGameManager::restHintedPiece(engine::GameObject& go) {
    // The tweens go first, or a running one would overwrite the restored size and angle.
    engine().tweens().cancel(go);
    go.transform().setLocalScale(pieceOriginalSize);
    go.transform().setLocalEuler({});
    VynUtils::autoScalePadded(go);
}

// Holds the old board for noMoreMoveResetTime, then gives each cell a plain piece with its own
// random colour. Chance may again leave no chain.
engine::Routine VynGameManager::resetBoard() {
    if (animScript) animScript->doAnim(VynanimType::NOMOREMOVES, 0, 0);
    VynRelay::onNoMoreMoves();
    co_await engine::waitSeconds(noMoreMoveResetTime);
    notifyBoardHasChanged();
    if (!pieceTypes.empty()) forEachCell([this](VynBoard& cell) { cell.reset(pieceTypes[0], ranType()); });
    VynRelay::onComboEnd();
    VynRelay::onBoardReset();
    // Cleared last, so no search can start before the listeners have dealt with the new board.
    isCheckingPossibleMoves = false;
}
