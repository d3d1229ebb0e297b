/*
 * Runs a swipe from first touch to verdict on static state that the methods share. swipeStart
 * opens the chain, swipeCall extends it or, for a cell already in it, shortens it through
 * backTrackSelection, and validateSwipe accepts or refuses it and then empties it.
 * voidCurrentSwipe drops the chain without a verdict. VynRelay passes additions, removals and
 * verdicts on to the pieces, whose reactions may change the flags or the chain in the middle of a
 * method. Markers and lines sit in two lists that have to shrink together with the chain.
 */
#include "board/VynSwipeManager.h"

#include <algorithm>

#include "presentation/VynAudioPlayer.h"
#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynPieceDefinition.h"
#include "board/VynRelay.h"
#include "board/VynUtils.h"
#include "presentation/VynVisualManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

using engine::GameObject;
using engine::ObjectHandle;

namespace {

// The effect is picked by a member pointer, so one null check of the game manager and its audio
// script serves every caller.
void playSound(VynAudioPlayer::customAudio VynAudioPlayer::*effect) {
    if (VynUtils::gm && VynUtils::gm->audioScript) (VynUtils::gm->audioScript->*effect).play();
}

}  // namespace

// swipeColor is not a flag and survives this; only resetForNewLevel puts it back to 0.
void VynSwipeManager::clearFlags() { rainbowSwipe = limitedSwipe = isSwiping = hasPowerMerge = false; }

void VynSwipeManager::resetForNewLevel() {
    clearFlags();
    swipeChain.clear();
    swipeIndicatorChain.clear();
    swipeLineChain.clear();
    swipeColor = 0;
}

int VynSwipeManager::indexOf(VynBoard* board) {
    auto it = std::find(swipeChain.begin(), swipeChain.end(), board);
    return it == swipeChain.end() ? -1 : static_cast<int>(it - swipeChain.begin());
}

VynBoard* VynSwipeManager::lastSwipeChainBoard() { return swipeChain.empty() ? nullptr : swipeChain.back(); }

VynBoard* VynSwipeManager::secondLastSwipeChainBoard() {
    return swipeChain.size() < 2 ? nullptr : swipeChain[swipeChain.size() - 2];
}

// Counts back from refIndex: in a chain of four, from index 2, num 1 gives index 1, num -1 looks
// ahead to index 3, and num 3 gives null. A cell outside the chain also gives null.
VynGamePiece* VynSwipeManager::getPrevChainedFromHere(VynBoard* refIndex, int num) {
    const int at = indexOf(refIndex);
    if (at < 0 || at - num < 0 || at - num >= currentSwipeCount()) return nullptr;
    return swipeChain[at - num]->piece();
}

// Callers rely on this test for a non-null game manager and board before they use either.
bool VynSwipeManager::isLegalSwipe(VynBoard* board) {
    const VynGameManager* gm = VynUtils::gm;
    if (!gm || !board) return false;
    if (gm->moveOnlyAfterSettle && !gm->checkedPossibleMove) return false;
    if (!gm->canMove || gm->gameState != VynGameState::GameActive) return false;
    return board->isLegalSwipe();
}

void VynSwipeManager::swipeStart(VynBoard* board) {
    // A chain whose release the update tick has not noticed yet is settled first.
    if (isSwiping) validateSwipe();
    // Comes after the settling above, so an old chain gets its verdict even when the new cell
    // cannot start one.
    if (!isLegalSwipe(board)) return;
    if (board->pd()->useAsFirstSwipe(*board->piece(), false)) {
        isSwiping = true;
        swipeAdd(board);
    }
}

void VynSwipeManager::swipeCall(VynBoard* board) {
    if (!board) return;
    // This includes the chain's current last cell, which is taken out and added again.
    if (indexOf(board) >= 0) {
        // The removed pieces may have set these flags. A limitedSwipe left on would also make the
        // swipeCall inside backTrackSelection refuse to add the cell again.
        rainbowSwipe = limitedSwipe = hasPowerMerge = false;
        backTrackSelection(board);
        return;
    }
    if (!isSwiping || limitedSwipe || !isLegalSwipe(board) || swipeChain.empty()) return;
    VynGamePiece& piece = *board->piece();
    VynPieceDefinition* kind = board->pd();
    // Distance is measured from the chain's end only, and the joining piece's kind sets both
    // limits.
    const int d = VynUtils::gm->boardRadiusDistance(*board, *lastSwipeChainBoard());
    if (d < kind->minSwipeDistance(piece) || d > kind->maxSwipeDistance(piece)) return;
    // Either piece of a pair may know the merge, so both kinds are asked, with the roles swapped.
    // The last argument is true here and false in validateSwipe, where the merge is carried out.
    for (VynBoard* chained : swipeChain) {
        if (!chained->isFilled()) continue;
        if (chained->pd()->powerMerge(swipeChain, piece, *chained->piece(), board->arrayRef, true) ||
            kind->powerMerge(swipeChain, *chained->piece(), piece, board->arrayRef, true)) {
            // A power merge skips the colour test and leaves swipeColor as it was.
            rainbowSwipe = false;
            swipeAdd(board);
            hasPowerMerge = true;
            return;
        }
    }
    // The kind is asked first. A wildcard then overrides its refusal for ordinary pieces, but a
    // special that refuses stays out.
    if (!kind->addToSwipeChain(piece, swipeColor, false) && (!rainbowSwipe || kind->isSpecial)) return;
    // Has to precede swipeAdd: a piece that calls allowAnyColorOnce while reacting to being added
    // would otherwise lose that wildcard at once to its own colour.
    takeColourOf(*kind, piece);
    swipeAdd(board);
}

void VynSwipeManager::takeColourOf(const VynPieceDefinition& kind, const VynGamePiece& piece) {
    if (!rainbowSwipe || kind.isSpecial) return;
    swipeColor = piece.slotNum;
    rainbowSwipe = false;
}

void VynSwipeManager::swipeAdd(VynBoard* board) {
    isSwiping = true;
    // The cell must be in the chain before the visuals are made, since addSwipeLine finds the
    // previous cell as the second last one.
    swipeChain.push_back(board);
    addVisualChain(board->x(), board->y());
    if (VynGamePiece* piece = board->piece()) VynRelay::onSwipeAdded(*piece, false);
}

// Cuts the chain from this cell on, the cell included, then puts the cell back. With A B C D and a
// return to B, pieces D, C and B are told of their removal, A remains, and swipeCall adds B again
// under the usual checks.
void VynSwipeManager::backTrackSelection(VynBoard* board) {
    const int k = indexOf(board);
    if (k < 0) return;
    for (int i = currentSwipeCount() - 1; i >= k; --i)
        if (VynGamePiece* piece = swipeChain[i]->piece()) VynRelay::onSwipeRemoved(*piece, false);
    swipeChain.erase(swipeChain.begin() + k, swipeChain.end());
    removeSwipeVisuals(k);
    if (VynGamePiece* piece = board->piece()) VynRelay::onSwipeBackTracked(*piece, false);
    if (!swipeChain.empty()) {
        // Re-adds the cell as the chain's new end, taking its colour.
        rainbowSwipe = true;
        swipeCall(board);
    } else {
        // Otherwise swipeStart would first run validateSwipe on the emptied chain and report a
        // verdict for it.
        isSwiping = false;
        swipeStart(board);
    }
}

void VynSwipeManager::validateSwipe() {
    VynGameManager* gm = VynUtils::gm;
    const int length = currentSwipeCount();
    // A copy: the kinds' reactions may void the chain while it is walked.
    const std::vector<VynBoard*> chain = swipeChain;
    bool accepted = false;
    // A power merge excuses a short chain: with minSwipeMatch 3, two cells pass only if
    // hasPowerMerge is set.
    if (!gm || gm->gameState != VynGameState::GameActive || (length < gm->minSwipeMatch && !hasPowerMerge)) {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (VynGamePiece* piece = (*it)->piece()) VynRelay::onSwipeFailed(*piece);
        // A single tap makes no sound.
        if (length >= 2) playSound(&VynAudioPlayer::badMoveSoundFx);
    } else {
        accepted = true;
        playSound(&VynAudioPlayer::matchSoundFx);
        gm->playerMadeAMove();
        if (hasPowerMerge) {
            // The most recently added pair that can merge merges, and only that one.
            bool merged = false;
            // For three cells the pairs are tried as 2 with 1, 2 with 0, 1 with 2, and so on. Cell
            // i supplies the arrayRef handed to the merge.
            for (int i = length - 1; i >= 0 && !merged; --i) {
                VynBoard* t = chain[i];
                for (int j = length - 1; j >= 0 && !merged; --j) {
                    VynBoard* a = chain[j];
                    if (j == i || !a->isFilled() || !t->isFilled()) continue;
                    merged = a->pd()->powerMerge(swipeChain, *t->piece(), *a->piece(), t->arrayRef, false) ||
                             t->pd()->powerMerge(swipeChain, *a->piece(), *t->piece(), t->arrayRef, false);
                }
            }
        }
        for (int p = 1; p <= length; ++p) {
            // With minSwipeMatch 3 and five cells the combo rises twice, at p 4 and 5, each time
            // before that cell's piece reacts.
            if (p > gm->minSwipeMatch) gm->increaseCombo();
            VynBoard* cell = chain[p - 1];
            // A merge or an earlier reaction may have emptied the cell since it was chained.
            if (cell->isFilled()) VynRelay::onSwipeValidating(*cell->piece());
        }
    }
    // Chain, visuals and flags are cleared before onSwipeValidated, so its listeners find no swipe
    // in progress; the length was taken beforehand for that reason.
    swipeChain.clear();
    removeSwipeVisuals(0);
    clearFlags();
    VynRelay::onSwipeValidated(accepted, length);
}

void VynSwipeManager::voidSwipeIfNeeded(int x, int y) {
    if (!isSwiping) return;
    for (VynBoard* cell : swipeChain)
        if (cell->x() == x && cell->y() == y) {
            // The loop must end here, because this call empties the very vector it walks.
            voidCurrentSwipe();
            return;
        }
}

// Tells no piece and plays no sound, unlike a refusal in validateSwipe.
void VynSwipeManager::voidCurrentSwipe() {
    swipeChain.clear();
    removeSwipeVisuals(0);
    clearFlags();
}

void VynSwipeManager::addVisualChain(int x, int y) {
    const VynGameManager* gm = VynUtils::gm;
    // A missing visual manager passes this test, and the two add methods then log it.
    if (VynUtils::vm && !VynUtils::vm->presentation) return;
    if (gm->showSwipedIndicator) addSwipeIndicator(x, y);
    if (gm->showSwipeLine) addSwipeLine(x, y);
}

void VynSwipeManager::addSwipeIndicator(int x, int y) {
    VynGameManager* gm = VynUtils::gm;
    const VynVisualManager* vm = VynUtils::vm;
    if (!vm || vm->swipeIndicatorObj.empty()) {
        gm->engine().log().error("Warning : No swipe indicator object. Check VynVisualManager.");
        return;
    }
    GameObject* marker = VynUtils::spawnVisual(VynUtils::miscPoolName, vm->swipeIndicatorObj,
                                               gm->getBoardPosition(x, y) + engine::Vec3{0, 0, -90});
    if (!marker) return;
    VynUtils::autoScale2(*marker);
    swipeIndicatorChain.push_back(marker->handle());
}

void VynSwipeManager::addSwipeLine(int x, int y) {
    VynGameManager* gm = VynUtils::gm;
    const VynVisualManager* vm = VynUtils::vm;
    if (!vm || vm->swipeLineObj.empty()) {
        gm->engine().log().error("Warning : No swipe line object. Check VynVisualManager.");
        return;
    }
    // The first cell has no line, so line i joins cells i and i + 1 and the list is one shorter
    // than the chain.
    if (swipeChain.size() < 2) return;
    const engine::Vec3 from = gm->getBoardPosition(x, y);
    GameObject* line = VynUtils::spawnVisual(VynUtils::miscPoolName, vm->swipeLineObj, from);
    if (!line) return;
    VynUtils::creatSwipeLine(*line, from, secondLastSwipeChainBoard()->position, 1.3f);
    playSound(&VynAudioPlayer::switchSoundFx);
    swipeLineChain.push_back(line->handle());
}

void VynSwipeManager::removeSwipeVisuals(int index) {
    const VynGameManager* gm = VynUtils::gm;
    if (gm && gm->showSwipedIndicator) removeSwipeIndicator(index);
    if (gm && gm->showSwipeLine) removeSwipeLine(index);
    // Both lists are emptied even when their display is switched off.
    if (index == 0) {
        swipeIndicatorChain.clear();
        swipeLineChain.clear();
    }
}

namespace {

// An index past the end does nothing, and a handle whose object is already gone is skipped but
// still erased.
void releaseFrom(std::vector<ObjectHandle>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    for (size_t i = index; i < list.size(); ++i)
        if (auto visual = list[i].lock()) VynUtils::releaseVisual(VynUtils::miscPoolName, visual.get());
    list.erase(list.begin() + index, list.end());
}

}  // namespace

void VynSwipeManager::removeSwipeIndicator(int index) { releaseFrom(swipeIndicatorChain, index); }

// The line into the first removed cell goes too.
void VynSwipeManager::removeSwipeLine(int index) { releaseFrom(swipeLineChain, std::max(index - 1, 0)); }
