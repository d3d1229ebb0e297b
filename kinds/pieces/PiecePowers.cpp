/*
 * Supplies the building blocks that special pieces and boosters call to carry out a power.
 * Destructions are issued up front with growing delays, so lines and sweeps need no routine of
 * their own. Sounds, effects and the running count go through the VynUtils globals and do nothing
 * where those are null. raiseRunningPowers and startDelayTimeProcess belong together: each raise
 * needs one such routine to bring the count back down.
 */
#include "kinds/pieces/PiecePowers.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "board/VynPieceTracker.h"
#include "board/VynUtils.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "kinds/pieces/VynBombPiece.h"
#include "kinds/pieces/VynHorizontalPiece.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "kinds/pieces/VynSpecialFive.h"
#include "kinds/pieces/VynVerticalPiece.h"
#include "presentation/VynAudioPlayer.h"
#include "rules/VynWinningConditions.h"

namespace piecekinds {

namespace {

engine::Routine delayTimeProcess() {
    co_await engine::waitSeconds(2);
    // The level the power ran in may have ended meanwhile; its routines end with it, so this one
    // only ever lowers its own level's count.
    if (VynUtils::wc) VynUtils::wc->totalProcessing -= 1;
}

}  // namespace

int runningPowers() { return VynUtils::wc ? VynUtils::wc->totalProcessing : 0; }

void raiseRunningPowers() {
    if (VynUtils::wc) VynUtils::wc->totalProcessing += 1;
}

void startDelayTimeProcess(engine::Component& owner) { owner.startRoutine("DelayTimeProcess", delayTimeProcess()); }

void playSound(PowerSound sound) {
    VynGameManager* gm = VynUtils::gm;
    VynAudioPlayer* player = gm ? gm->audioScript : nullptr;
    if (!player) return;
    switch (sound) {
        case PowerSound::Arrow: player->arrowSoundFx.play(); break;
        case PowerSound::Bomb: player->bombSoundFx.play(); break;
        case PowerSound::MatchFive: player->matchFiveSoundFx.play(); break;
        case PowerSound::SpecialMatch: player->specialMatchSoundFx.play(); break;
        case PowerSound::TreasureCollected: player->treasureCollectedFx.play(); break;
        case PowerSound::Match: player->matchSoundFx.play(); break;
        case PowerSound::BadMove: player->badMoveSoundFx.play(); break;
    }
}

void showEffect(VynanimType type, ArrayRef at) {
    if (VynGameManager* gm = VynUtils::gm; gm && gm->animScript) gm->animScript->doAnim(type, at);
}

void destroyLine(const VynBoard& from, VynBoardDirection d, int score, bool skipFirst) {
    const auto line = from.getAllBoardInDirection(d);
    // The delay follows the index, not the number of cells issued, so skipping the first leaves
    // the other times unchanged: a line of four then goes at 0.1, 0.2 and 0.3 s.
    for (size_t k = skipFirst ? 1 : 0; k < line.size(); ++k)
        from.gm->destroyInTime(*line[k], static_cast<float>(k) * 0.1f, score);
}

void boardSweep(ArrayRef centre, int score) {
    VynGameManager* gm = VynUtils::gm;
    if (!gm) return;
    const int cx = centre[0], cy = centre[1];
    auto issue = [&](int x, int y, float delay) {
        if (gm->iBoard(x, y)) gm->destroyInTime(x, y, delay, score);
    };
    // Offsets run to the full width and height because the centre may be in a corner: on a board 9
    // wide, a centre at x = 0 needs i = 8 to reach the far column. Mirrored positions off the
    // board are dropped by issue.
    for (int i = 0; i < gm->boardWidth; ++i)
        for (int j = 0; j < gm->boardHeight; ++j) {
            // Two columns and three rows away gives 5 × 0.05 = 0.25 s.
            const float delay = (i + j) * 0.05f;
            issue(cx - i, cy - j, delay);
            issue(cx + i, cy + j, delay);
            issue(cx - i, cy + j, delay);
            issue(cx + i, cy - j, delay);
        }
}

bool becomeSpecial(VynGamePiece& gp, VynPieceDefinition& kind, const int* newSlotNum) {
    VynBoard* cell = gp.master;
    // A cell that holds another piece by now must not be converted; in that case nothing changes.
    if (!cell || cell->piece() != &gp) return false;
    if (newSlotNum)
        cell->convertToSpecial(&kind, *newSlotNum);
    else
        cell->convertToSpecial(&kind);
    cell->panelHit();
    return true;
}

namespace {
// The bit asked tells a kind that matched nothing (1) from one not yet examined (0). A kind that
// matches only line stores 1 + 4 = 5.
enum KindMark : unsigned { asked = 1, plain = 2, line = 4, bomb = 8, five = 16 };

template <class Kind>
unsigned markIf(const VynPieceDefinition* kind, KindMark mark) {
    return dynamic_cast<const Kind*>(kind) ? mark : 0u;
}

// Once a kind: kept apart so that the asking below stays a few loads.
[[gnu::noinline]] unsigned askMarks(const VynPieceDefinition* kind) {
    kind->kindMarks = asked | markIf<VynNormalPiece>(kind, plain) | markIf<VynHorizontalPiece>(kind, line) |
                      markIf<VynVerticalPiece>(kind, line) | markIf<VynBombPiece>(kind, bomb) |
                      markIf<VynSpecialFive>(kind, five);
    return kind->kindMarks;
}

bool marked(const VynPieceDefinition* kind, KindMark mark) {
    if (!kind) return false;
    // An object's type does not change, so the stored marks stay valid and need no reset.
    const unsigned marks = kind->kindMarks & asked ? kind->kindMarks : askMarks(kind);
    return (marks & mark) != 0;
}
}  // namespace

bool isPlain(const VynGamePiece& gp) { return marked(gp.pd, plain); }
bool isLineKind(const VynPieceDefinition* kind) { return marked(kind, line); }
bool isBombKind(const VynPieceDefinition* kind) { return marked(kind, bomb); }
bool isFiveKind(const VynPieceDefinition* kind) { return marked(kind, five); }

std::shared_ptr<VynGamePiece> recordOf(VynGamePiece& gp) {
    // Without this match the cell's record could belong to another piece.
    if (!gp.master || gp.master->piece() != &gp) return nullptr;
    return gp.master->pieceRecord();
}

void pulse(VynGamePiece& gp, engine::Vec3 s) {
    engine::GameObject* visual = gp.thisPiece;
    if (!visual) return;
    if (gp.tracker) gp.tracker->setEnabled(false);
    engine::Tweener& tweens = visual->scene().engine().tweens();
    // The target is built from s, not from the current scale, so a caller that pulses two pieces
    // can give both the same size.
    const engine::TweenId swell = tweens.scale(*visual, {1.45f * s.x, 1.45f * s.y, s.z}, 0.5);
    tweens.setLoop(swell, engine::LoopMode::PingPong);
}

engine::Vec3 visualScale(const VynGamePiece& gp) {
    return gp.thisPiece ? gp.thisPiece->transform().localScale() : engine::Vec3{1, 1, 1};
}

}  // namespace piecekinds
