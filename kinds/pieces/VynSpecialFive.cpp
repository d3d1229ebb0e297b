/*
 * Clears one colour, alone or merged with another piece of the chain. performPower draws the
 * colour at random, while powerMerge takes it from the partner and chooses between a plain clear,
 * a line storm, a colour bomb and a sweep of the board. All but the sweep are routines that go on
 * after the call returns, so they hold shared piece records instead of references. Each power
 * raises the running powers before it clears and finishes with startDelayTimeProcess.
 */
#include "kinds/pieces/VynSpecialFive.h"

#include <vector>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "kinds/pieces/PiecePowers.h"
#include "kinds/pieces/VynBombPiece.h"
#include "kinds/pieces/VynHorizontalPiece.h"
#include "kinds/pieces/VynVerticalPiece.h"

using namespace piecekinds;

namespace {

// The first of the level's kinds that is a Kind by its dynamic type, so a subclass matches too;
// null when there is none.
template <class Kind>
VynPieceDefinition* levelKind(const VynGameManager& manager) {
    for (VynPieceDefinition* kind : manager.pieceTypes)
        if (dynamic_cast<Kind*>(kind)) return kind;
    return nullptr;
}

}  // namespace

bool VynSpecialFive::useAsFirstSwipe(VynGamePiece&, bool) {
    VynSwipeManager::allowAnyColorOnce();
    return true;
}

bool VynSpecialFive::createPowerAtSwipeEnd(VynGamePiece& gp, int swipeLength) {
    const int colour = 0;
    return swipeLength >= gm()->minSwipeMatch + 4 && becomeSpecial(gp, *this, &colour);
}

bool VynSpecialFive::performPower(ArrayRef arrayRef) {
    const VynBoard* cell = gm()->iBoard(arrayRef);
    // Without a piece on the cell there is no record to hand to the routine, so the power
    // declines.
    if (!cell || !cell->isFilled()) return false;
    // The upper bound is exclusive: with 5 colours in play the draw is 0 to 4.
    const int colour = engine().random().range(0, gm()->NumOfActiveType);
    startRoutine(specialFiveColored(cell->pieceRecord(), colour, 2, true));
    return true;
}

bool VynSpecialFive::powerMerge(const std::vector<VynBoard*>& chain, VynGamePiece& target, VynGamePiece& refPiece,
                                ArrayRef arrayRef, bool isACheck) {
    if (!target.pd) return false;
    // The last cell of the chain handed in: the player's chain, or the hint search's own.
    const VynBoard* last = chain.empty() ? nullptr : chain.back();
    // A plain partner counts only while it or the five is the chain's last cell; once the chain
    // has moved on past both, the pair no longer merges.
    if (isPlain(target) && last && (target.master == last || refPiece.master == last)) {
        // Set on a check as well, so the chain takes the partner's colour before anything is
        // cleared.
        VynSwipeManager::swipeColor = target.slotNum;
        if (auto five = isACheck ? nullptr : recordOf(refPiece))
            startRoutine(specialFiveColored(std::move(five), target.slotNum, 2, true));
        return true;
    }
    const bool line = isLineKind(target.pd), bomb = isBombKind(target.pd), five = isFiveKind(target.pd);
    if (!line && !bomb && !five) return false;
    if (!isACheck) {
        auto targetRecord = recordOf(target), refRecord = recordOf(refPiece);
        // The routines wait between steps and need shared ownership of both pieces, so the merge
        // is refused when either record is missing.
        if (!targetRecord || !refRecord) return false;
        if (line)
            startRoutine(doPowerMergeFiveVH(std::move(targetRecord), std::move(refRecord), 1.5f, target.slotNum));
        else if (bomb)
            startRoutine(doPowerMergeFiveX(std::move(targetRecord), std::move(refRecord), target.slotNum));
        else
            doPowerMergeFiveFive(arrayRef, target, refPiece);
    }
    // Once the five and its partner are in one chain, it grows no more.
    VynSwipeManager::stopFurtherSwipes();
    return true;
}

engine::Routine VynSpecialFive::specialFiveColored(std::shared_ptr<VynGamePiece> refPiece, int slotNum, float delay,
                                                   bool visuals) {
    VynGameManager& manager = *gm();
    raiseRunningPowers();
    const ArrayRef at = refPiece->master->arrayRef;
    if (visuals) {
        playSound(PowerSound::MatchFive);
        showEffect(VynanimType::Special5, at);
    }
    manager.destroyInTimeMarked(at, delay, scorePerPiece);
    co_await engine::waitSeconds(delay);
    // Only plain pieces: specials of the colour, rainbows and treasures stay.
    manager.forEachCell([&](VynBoard& cell) {
        // The board is read after the wait, so pieces that arrived in the meantime count and those
        // that left do not.
        if (cell.isFilled() && isPlain(*cell.piece()) && cell.piece()->slotNum == slotNum)
            manager.destroyInTime(cell, 0.01f, scorePerPiece);
    });
    startDelayTimeProcess(*this);
}

engine::Routine VynSpecialFive::doPowerMergeFiveVH(std::shared_ptr<VynGamePiece> target,
                                                   std::shared_ptr<VynGamePiece> refPiece, float delay, int slotNum) {
    VynGameManager& manager = *gm();
    engine::Random& random = engine().random();
    raiseRunningPowers();
    playSound(PowerSound::SpecialMatch);
    std::vector<std::shared_ptr<VynGamePiece>> toFire;
    // The pair gets the same delay as the wait below, so both leave as the firing begins.
    manager.destroyInTimeMarked(*refPiece->master, delay, scorePerPiece);
    manager.destroyInTimeMarked(*target->master, delay, scorePerPiece);
    VynPieceDefinition* vertical = levelKind<VynVerticalPiece>(manager);
    VynPieceDefinition* horizontal = levelKind<VynHorizontalPiece>(manager);
    manager.forEachCell([&](VynBoard& cell) {
        if (!cell.isFilled() || !isPlain(*cell.piece()) || cell.piece()->slotNum != slotNum) return;
        // A level with one line kind only turns every piece into that one.
        VynPieceDefinition* kind = random.range(0, 2) == 1 ? (vertical ? vertical : horizontal)
                                                            : (horizontal ? horizontal : vertical);
        // Null only when the level has neither line kind; the pieces then stay plain and nothing
        // fires.
        if (!kind) return;
        cell.piece()->specialMe(kind);
        showEffect(VynanimType::CONVERTSPEC, cell.arrayRef);
        // Records are kept rather than cells, because a piece can move or be destroyed during the
        // waits; the shared pointer keeps it readable until its turn.
        toFire.push_back(cell.pieceRecord());
    });
    co_await engine::waitSeconds(delay);
    while (!toFire.empty()) {
        const int pick = random.range(0, static_cast<int>(toFire.size()));
        const std::shared_ptr<VynGamePiece> piece = toFire[pick];
        // One that another line has destroyed meanwhile is passed over without a pause.
        if (piece->pd && isLineKind(piece->pd) && piece->master) {
            // The cell is read at the moment of firing, so the line starts from where the piece is
            // now, not from where it was converted.
            piece->master->destroyBox();
            // The pause follows each piece that fires, the last one included: three live pieces
            // take 1.5 to 4.5 seconds.
            co_await engine::waitSeconds(random.range(0.5f, 1.5f));
        }
        // The list is local to this routine, so `pick` still points at the same element after the
        // pause.
        toFire.erase(toFire.begin() + pick);
    }
    startDelayTimeProcess(*this);
}

int VynSpecialFive::otherColour(int first) {
    const int inPlay = gm()->NumOfActiveType;
    const bool firstInPlay = first >= 0 && first < inPlay;
    const int choices = inPlay - (firstInPlay ? 1 : 0);
    if (choices < 1) return -1;
    // Uniform over the other colours, drawn once.
    const int r = engine().random().range(0, choices);
    // Draws from `first` upwards move up by one to step over it. With 5 colours and `first` 2, r
    // is 0 to 3: 0 and 1 stand, 2 and 3 become 3 and 4.
    return firstInPlay && r >= first ? r + 1 : r;
}

engine::Routine VynSpecialFive::doPowerMergeFiveX(std::shared_ptr<VynGamePiece> target,
                                                  std::shared_ptr<VynGamePiece> refPiece, int slotNum) {
    VynGameManager& manager = *gm();
    raiseRunningPowers();
    playSound(PowerSound::Bomb);
    // The 4 seconds equal the 2-second wait below plus the 2-second delay of the second clear.
    manager.destroyInTimeMarked(*refPiece->master, 4, scorePerPiece);
    pulse(*refPiece, visualScale(*refPiece));
    // The first clear runs without delay, sound or effect of its own; the bomb sound has already
    // been played for the merge.
    startRoutine(specialFiveColored(refPiece, slotNum, 0, false));
    // The bomb is not marked: it goes with the rest of the chain and blasts its own ring too.
    if (auto* bomb = manager.pieceManager ? manager.pieceManager->getComponent<VynBombPiece>() : nullptr)
        bomb->doBombPower(target->master->arrayRef, 2);
    co_await engine::waitSeconds(2);
    // With a single colour in play there is no second colour: the second clear is skipped.
    if (const int second = otherColour(slotNum); second >= 0)
        startRoutine(specialFiveColored(refPiece, second, 2, true));
    startDelayTimeProcess(*this);
}

void VynSpecialFive::doPowerMergeFiveFive(ArrayRef arrayRef, VynGamePiece& target, VynGamePiece& refPiece) {
    VynGameManager& manager = *gm();
    // Tested before the running powers are raised, so leaving here starts nothing.
    if (!target.master || !refPiece.master) return;
    raiseRunningPowers();
    showEffect(VynanimType::CIRCLEZOOM, refPiece.master->arrayRef);
    playSound(PowerSound::Bomb);
    showEffect(VynanimType::Special6, arrayRef);
    manager.destroyInTimeMarked(*target.master, 0, scorePerPiece);
    manager.destroyInTimeMarked(*refPiece.master, 0, scorePerPiece);
    boardSweep(arrayRef, scorePerPiece);
    startDelayTimeProcess(*this);
}
