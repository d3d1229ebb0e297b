// The refill of emptied cells: appear mode, gravity mode with its step table, diagonal slides and
// the walk along a blocked column, spawns at the edge, landings.
#include "board/VynGameManager.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "presentation/VynAudioPlayer.h"
#include "presentation/VynVisualManager.h"

using engine::Vec3;
using D = VynBoardDirection;

namespace {

// One step in the direction of gravity, in grid coordinates (straight lines on hexagon boards too).
ArrayRef gravityStepOf(VynGravity gravity) {
    switch (gravity) {
        case VynGravity::UP: return {0, 1};
        case VynGravity::DOWN: return {0, -1};
        case VynGravity::LEFT: return {-1, 0};
        case VynGravity::RIGHT: return {1, 0};
    }
    return {0, -1};
}

// The neighbour can give its piece to a diagonal target.
bool canGiveDiagonally(const VynBoard* n) { return n && !n->causesLandslideEffect() && n->allowGravity(); }

// The answers of a panel whose kind never changes them, or none when asking may act.
const VynPanelDefinition::GravityAnswers* steadyAnswers(const VynBoard& cell) {
    static constexpr VynPanelDefinition::GravityAnswers plainGround{.allowsGravity = true, .isStealable = true, .isSolid = false};
    if (!cell.panel || !cell.panel->pnd) return &plainGround;
    return cell.panel->pnd->steadyGravity();
}

}  // namespace

void VynGameManager::gravityCheck() {
    forEachCell([this](VynBoard& cell) {
        if (cell.refillMayAsk() && !offerIdles(cell)) dropPieces(cell);
    });
}

bool VynGameManager::offerIdles(const VynBoard& cell) const {
    const VynPanelDefinition::GravityAnswers* answers = steadyAnswers(cell);
    if (!answers) return false;
    if (!answers->allowsGravity) return true;
    // It wants a piece: only a pull straight from a source that cannot give is known to change
    // nothing (the flags it clears are clear, and the gravity step it sets is set).
    if (newPieceMode == VynNewPieceMethod::Appear || cell.mustWait) return false;
    if (stepGravity != currentGravity || stepSize != size) return false;
    const VynBoard* source = cell.*stepSource;
    if (!source) return false;
    const VynPanelDefinition::GravityAnswers* from = steadyAnswers(*source);
    if (!from || from->isSolid || (source->isFilled() && source->pd()->landslideEffect)) return false;
    return !source->allowGravity();
}

void VynGameManager::dropPieces(int x, int y) {
    if (VynBoard* cell = iBoard(x, y)) dropPieces(*cell);
}

void VynGameManager::dropPieces(VynBoard& cell) {
    if (!cell.replacementNeeded()) return;
    // One refill routine per cell at a time: the cell counts as delayed until its piece comes.
    if (newPieceMode == VynNewPieceMethod::Appear) {
        cell.isBeingDelayed = true;
        startRoutine(appearModePieces(cell.x(), cell.y()));
    } else if (delayedGravity && cell.mustWait) {
        cell.isBeingDelayed = true;
        delayedMovePieces(cell);
    } else {
        movePieces(cell);  // nothing to wait for: a routine would run to its end at once
    }
}

std::pair<VynPieceDefinition*, int> VynGameManager::choosePiece(int x, int y) {
    for (VynPieceDefinition* kind : pieceTypes)
        if (VynPieceDefinition* claimed = kind->chanceToSpawnThis(x, y)) return {claimed, claimed->skinToUseDuringSpawn(x, y)};
    if (pieceTypes.empty()) return {nullptr, 0};
    return {pieceTypes[0], ranType()};
}

engine::Routine VynGameManager::appearModePieces(int x, int y) {
    VynBoard& cell = *iBoard(x, y);
    cell.isFalling = true;
    co_await engine::waitSeconds(appearModeDelay);
    if (const auto [pd, colour] = choosePiece(x, y); pd) cell.spawnNewAppear(pd, appearModeSpeed, colour);
    notifyBoardHasChanged();
    co_await engine::waitSeconds(appearModeSpeed);
    cell.isFalling = false;
    cell.isBeingDelayed = false;
}

VynBoard* VynGameManager::newGravityStep(VynBoard& target) {
    const bool hex = boardType == VynBoardType::Hexagon;
    stepGravity = currentGravity;
    stepSize = size;
    switch (currentGravity) {
        case VynGravity::DOWN:
            gravityVector = {0, -size, 0};
            bd = hex ? std::array{D::BottomLeft, D::BottomRight, D::Bottom} : std::array{D::Left, D::Right, D::Bottom};
            stepSource = &VynBoard::top;
            break;
        case VynGravity::UP:
            gravityVector = {0, size, 0};
            bd = hex ? std::array{D::TopLeft, D::TopRight, D::Top} : std::array{D::Left, D::Right, D::Top};
            stepSource = &VynBoard::bottom;
            break;
        case VynGravity::LEFT:
            gravityVector = {-size, 0, 0};
            bd = {D::Top, D::Bottom, D::Left};
            stepSource = &VynBoard::right;
            break;
        case VynGravity::RIGHT:
            gravityVector = {size, 0, 0};
            bd = {D::Top, D::Bottom, D::Right};
            stepSource = &VynBoard::left;
            break;
        default:
            stepGravity = noStep;
            return nullptr;
    }
    if (hex && (currentGravity == VynGravity::LEFT || currentGravity == VynGravity::RIGHT)) {
        stepGravity = noStep;
        return hexagonSidewaysSource(target);
    }
    return target.*stepSource;
}

VynBoard* VynGameManager::hexagonSidewaysSource(VynBoard& target) {
    // Rows zigzag on a hexagon board: the piece comes from either neighbour against gravity.
    const bool left = currentGravity == VynGravity::LEFT;
    if (engine().random().range(0, 2) == 0) {
        bd = {D::Top, D::Bottom, left ? D::BottomLeft : D::BottomRight};
        return left ? target.topRight : target.topLeft;
    }
    bd = {D::Top, D::Bottom, left ? D::TopLeft : D::TopRight};
    return left ? target.bottomRight : target.bottomLeft;
}

VynBoard* VynGameManager::landslideSource(VynBoard* source, VynBoard*& target) {
    for (D side : {bd[0], bd[1]})
        if (VynBoard* n = source->boardEnumToReference(side); canGiveDiagonally(n)) return n;
    // Down the blocked column: the first empty cell further along that a diagonal can reach.
    for (VynBoard* c : source->getAllBoardInDirection(bd[2])) {
        VynBoard* next = c->boardEnumToReference(bd[2]);
        if (!next || !next->replacementNeeded()) break;
        target = next;
        for (D side : {bd[0], bd[1]})
            if (VynBoard* n = c->boardEnumToReference(side); canGiveDiagonally(n)) return n;
    }
    return source;
}

void VynGameManager::delayedMovePieces(VynBoard& cell) {
    invoke(gravityDelayTime, [at = &cell] { at->gm->movePieces(*at); });
}

void VynGameManager::movePieces(VynBoard& cell) {
    cell.mustWait = false;
    cell.isBeingDelayed = false;
    VynBoard* source = gravityStep(cell);
    if (!source) {
        spawnNew(cell, gravityVector);
        return;
    }
    VynBoard* target = &cell;
    if (source->causesLandslideEffect()) source = landslideSource(source, target);
    // Nothing to take yet: the target keeps wanting and a later tick tries again.
    if (!source->allowGravity()) return;
    takePiece(*target, *source);
}

void VynGameManager::takePiece(VynBoard& target, VynBoard& source) {
    VynSwipeManager::voidSwipeIfNeeded(target.x(), target.y());
    if (VynGamePiece* empty = target.piece()) {
        empty->pd = nullptr;
        empty->destroyCall();
    }
    // The record itself moves, so a mark or a routine that holds it follows it.
    target.setPiece(source.pieceRecord());
    source.setPiece(nullptr);
    animateMove(target);
    dropPieces(source);
}

float VynGameManager::dropSpeedFor(int distance) const {
    // Long falls start fast and end at the normal speed.
    return acceleratedVelocity && distance >= 2 ? gravityDropSpeed / distance : gravityDropSpeed;
}

void VynGameManager::landPiece(VynBoard& cell) {
    // The bounce is only looked at: a play nobody watches leaves it out. The bot presses a piece
    // where its visual is, which is its own box either way.
    const bool watched = !VynUtils::vm || VynUtils::vm->presentation;
    if (pieceDropExtraEffect && watched) cell.applyTweeningAfterEffects(gravityDropSpeed, getVectorEffect(cell.x(), cell.y()));
    if (audioScript) audioScript->DropSoundFx.play();
}

void VynGameManager::animateMove(VynBoard& cell) {
    cell.isFalling = true;
    const int distance = countBlockedUnfilled(cell, false);
    const float dropSpeed = dropSpeedFor(distance);
    cell.applyTweening(dropSpeed);
    notifyBoardHasChanged();
    arriveAfter(cell, dropSpeed, distance, false);
}

void VynGameManager::spawnNew(VynBoard& cell, Vec3 spawnPoint) {
    cell.isFalling = true;
    const int distance = countBlockedUnfilled(cell, false);
    const float dropSpeed = dropSpeedFor(distance);
    if (const auto [pd, colour] = choosePiece(cell.x(), cell.y()); pd) cell.spawnNew(pd, spawnPoint, dropSpeed, colour);
    notifyBoardHasChanged();
    arriveAfter(cell, dropSpeed, distance, true);
}

void VynGameManager::arriveAfter(VynBoard& cell, float seconds, int distance, bool spawned) {
    invoke(seconds, [at = &cell, distance, spawned] { at->gm->arrive(*at, distance, spawned); });
}

void VynGameManager::arrive(VynBoard& cell, int distance, bool spawned) {
    cell.isFalling = false;
    if (spawned || distance <= 0) cell.mustWait = true;
    if (distance <= 0)
        landPiece(cell);
    else if (VynBoard* next = cell.boardEnumToReference(bd[2]))
        // The next cell pulls this piece on.
        dropPieces(*next);
}

std::array<Vec3, 4> VynGameManager::getVectorEffect(int x, int y) const {
    const VynBoard* cell = iBoard(x, y);
    if (!cell) return {};
    const float a = size * 0.35f;
    Vec3 p = cell->position;
    if (cell->isFilled() && cell->piece()->thisPiece) p.z = cell->piece()->thisPiece->transform().position().z;
    switch (currentGravity) {
        case VynGravity::UP: return {p + Vec3{0, a / 2.5f, 0}, p, p, p};
        case VynGravity::DOWN: return {p, p + Vec3{0, -a, 0}, p, p};
        case VynGravity::LEFT: return {p + Vec3{-a / 3, 0, 0}, p, p, p};
        case VynGravity::RIGHT: return {p + Vec3{a / 3, 0, 0}, p, p, p};
    }
    return {p, p, p, p};
}

int VynGameManager::countUnfilled(int x, int y, bool ignoreTotalCount) {
    const ArrayRef step = gravityStepOf(currentGravity);
    int count = 0;
    for (VynBoard* c = iBoard(x + step[0], y + step[1]); c; c = iBoard(c->x() + step[0], c->y() + step[1])) {
        if (c->replacementNeeded()) {
            ++count;
            if (ignoreTotalCount) break;
        }
        if (!c->panel->isStealable()) break;
    }
    return count;
}

int VynGameManager::countBlockedUnfilled(int x, int y, bool ignoreTotalCount) {
    const VynBoard* self = iBoard(x, y);
    return self ? countBlockedUnfilled(*self, ignoreTotalCount) : 0;
}

int VynGameManager::countBlockedUnfilled(const VynBoard& self, bool ignoreTotalCount) {
    if (!self.panel->isStealable()) return 0;
    // The cell's own links where it has them: a hexagon board links no left and right cells.
    VynBoard* VynBoard::*link = nullptr;
    switch (currentGravity) {
        case VynGravity::DOWN: link = &VynBoard::bottom; break;
        case VynGravity::UP: link = &VynBoard::top; break;
        case VynGravity::LEFT: link = boardType == VynBoardType::Square ? &VynBoard::left : nullptr; break;
        case VynGravity::RIGHT: link = boardType == VynBoardType::Square ? &VynBoard::right : nullptr; break;
    }
    const ArrayRef step = link ? ArrayRef{} : gravityStepOf(currentGravity);
    const auto next = [&](const VynBoard& c) { return link ? c.*link : iBoard(c.x() + step[0], c.y() + step[1]); };
    int count = 0;
    for (VynBoard* c = next(self); c; c = next(*c)) {
        VynBoardPanel& panel = *c->panel;
        const VynPanelDefinition* kind = panel.pnd;
        const VynPanelDefinition::GravityAnswers* steady = kind ? kind->steadyGravity() : nullptr;
        // Asked once per cell: a hole asks the cells beyond it in turn, so a second question would
        // double the work for every hole in a row.
        const bool gravity = steady ? steady->allowsGravity : panel.allowsGravity();
        if (c->replacementNeeded(gravity)) {
            ++count;
            if (ignoreTotalCount) return count;
        }
        if (!gravity || !(steady ? steady->isStealable : panel.isStealable())) break;
        // A hole that pieces pass through does not count.
        if (kind && !kind->hasStartingPiece) --count;
    }
    return count;
}
