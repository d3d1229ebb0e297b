// The level's limit and goals, the end check and the decision.
#include "rules/VynWinningConditions.h"

#include <algorithm>
#include <cmath>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceDefinition.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "kinds/panels/VynBlockPanel.h"
#include "kinds/panels/VynFrostPanel.h"
#include "kinds/panels/VynLockedPanel.h"
#include "kinds/panels/VynRockPanel.h"
#include "kinds/panels/VynShadedPanel.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/UIManager.h"
#include "services/AdmobController.h"

VynGameManager* VynWinningConditions::gm() const { return VynUtils::gm; }

UIManager* VynWinningConditions::ui() const { return VynUtils::gm ? VynUtils::gm->ui : nullptr; }

engine::Camera* VynWinningConditions::camera() const {
    if (const UIManager* screen = ui(); screen && screen->cam) return screen->cam;
    // While the level is being made its scene is not the active one yet.
    if (engine::GameObject* named = scene().find("Camera"))
        if (auto* cam = named->getComponent<engine::Camera>()) return cam;
    return engine().mainCamera();
}

// StartData has to run before GamePlay, whose routines compare the special counts it sizes and
// clears. Nothing starts without a game manager.
void VynWinningConditions::start() {
    if (!gm()) return;
    StartData();
    GamePlay();
    CheckGravity();
    SetConvertPanel();
    StartCreateCloudCoated();
}

void VynWinningConditions::StartData() {
    if (scoreMilestone3 <= scoreMilestone2) scoreMilestone3 = scoreMilestone2 + 10000;
    // One count per special counter on the screen, all at zero; with no UI the list is empty.
    // GamePlay does not do this, so resuming play keeps the counts.
    numBoom.assign(ui() ? ui()->countDownBoomText.size() : 0, 0);
}

void VynWinningConditions::GamePlay() {
    // Play also resumes here after bought moves or seconds: each routine runs once, never beside
    // the one that ran before the end.
    for (const char* routine : {"DelayStartRandomShaded", "updateStatus", "routineCheck"}) stopRoutine(routine);
    if (shadedConvertRandom)
        startRoutine("DelayStartRandomShaded", DelayStartRandomShaded());
    else
        startRoutine("updateStatus", updateStatus());
    startRoutine("routineCheck", routineCheck());
    if (startGameImmediately) startThisGame();
    if (gm()) gm()->moveOnlyAfterSettle = isMaxMovesGame;
}

// One level clock: a second one would count every second twice.
void VynWinningConditions::startThisGame() {
    stopRoutine("timer");
    startRoutine("timer", timer());
}

// Refreshes the goal results that CheckEndGame and validateWinLose read. The loop goes on through
// GameFinalizing, so what the finale clears or collects is still counted, and it ends once the
// state is GameOver.
engine::Routine VynWinningConditions::updateStatus() {
    while (gm() && gm()->gameState != VynGameState::GameOver) {
        if (UIManager* screen = ui()) {
            if (isTimerGame || isMaxMovesGame) screen->LimitLeft();
            if (isScoreGame) screen->ScoreTarget();
        }
        if (clearShaded) CheckTotalShade();
        if (clearRock) CheckTotalRock();
        if (clearIce) CheckTotalIce();
        if (clearLock) CheckTotalLock();
        if (clearBlock) CheckTotalBlock();
        if (isTreasureGame) CheckTreasure();
        if (getTypesGame) CheckGetTypeGame();
        if (boomTarget) CheckBoombTarget();
        co_await engine::pollSeconds(checkSpeed, unchangedSinceNow());
    }
}

engine::Routine VynWinningConditions::routineCheck() {
    while (!isGameOver) {
        if (totalProcessing <= 0) CheckEndGame();
        co_await engine::pollSeconds(checkSpeed, unchangedSinceNow());
    }
}

std::function<bool()> VynWinningConditions::unchangedSinceNow() const {
    if (!gm()) return nullptr;
    // The snapshot of the board is taken here, once per pass, and the returned test compares
    // against it later. A timed level answers false each time, because its limit can run out on a
    // board that has not changed.
    return [this, board = gm()->quietSinceNow()] { return !isTimerGame && board(); };
}

engine::Routine VynWinningConditions::timer() {
    for (bool first = true;; first = false) {
        VynGameManager* g = gm();
        if (!g) co_return;
        if (!first) {
            const float remaining = TimeGiven - timeKeeper;
            // The warning sounds on every other second of the last fifteen: with 120 given it
            // plays at 106 used, 14 left, then at 12, 10 and so on down to 2. The remainder must
            // be exactly 0, so it needs a whole number of seconds left.
            if (remaining > 0 && remaining <= 15 && std::fmod(remaining, 2.0f) == 0 && isTimerGame && g->audioScript)
                g->audioScript->timeOff.play();
        }
        if (isGameOver) co_return;
        UIManager* screen = ui();
        if (!screen || !screen->isBusy) timeKeeper += 1;
        // Out of time: no new swipe, or swipes could hold the board unsettled past the end check.
        if (isTimerGame && TimeGiven <= timeKeeper) g->canMove = false;
        // This count is separate from timeKeeper: it drives the timed creations and stands still
        // while the player swipes, the board is unsettled or the game is paused, whereas
        // timeKeeper waits only for a busy screen.
        if (!VynSwipeManager::isSwiping && g->checkedPossibleMove && !(screen && screen->isPause)) {
            timeKeeperCreatePanel += 1;
            if (isPannelCreateForTime) {
                // A period of 5 is due at counts 5, 10 and 15. A period of 0 switches that
                // creation off, and it is tested first because a remainder by zero is undefined.
                const auto due = [this](int period) { return period > 0 && timeKeeperCreatePanel % period == 0; };
                if (due(timeCreateShaded)) CreateShadedRandomForTime();
                if (due(timeCreateBlock)) CreateBlockRandomForTime();
                if (due(timeCreateIce)) CreateIceRandomForTime();
                if (due(timeCreateLock)) CreateLockRandomForTime();
                if (due(timeCreatePiece)) CreatePieceRandomForTime();
                if (due(timeCreateRock)) CreateRockRandomForTime();
            }
        }
        // Only a clock the player sees or timed board changes make these seconds matter.
        co_await engine::pollSeconds(1, [this] {
            const VynGameManager* g = gm();
            return !isTimerGame && !isPannelCreateForTime && g && g->atRest();
        });
    }
}

void VynWinningConditions::CheckTotalShade() {
    // countPanels adds durability + 1 for each panel of the kind, so one panel at durability 2 and
    // one at 0 give 4; the goal is met at 0. The four counters below work the same way.
    shadesLeft = countPanels<VynShadedPanel>();
    if (ui()) ui()->ClearShaded();
}

void VynWinningConditions::CheckTotalRock() {
    rockLeft = countPanels<VynRockPanel>();
    if (ui()) ui()->ClearRock();
}

void VynWinningConditions::CheckTotalIce() {
    iceLeft = countPanels<VynFrostPanel>();
    if (ui()) ui()->ClearIce();
}

void VynWinningConditions::CheckTotalLock() {
    lockLeft = countPanels<VynLockedPanel>();
    if (ui()) ui()->ClearLock();
}

void VynWinningConditions::CheckTotalBlock() {
    blockLeft = countPanels<VynBlockPanel>();
    if (ui()) ui()->ClearBlock();
}

void VynWinningConditions::CheckGetTypeGame() {
    VynGameManager* g = gm();
    if (!g) return;
    // Taken as met until one colour falls short: with a target of 20 and 19 matched it turns
    // false. Colours from NumOfActiveType up are left out, so a target on an inactive colour
    // cannot block the goal.
    collectedAllType = true;
    const size_t skins = g->pieceTypes.empty() ? 0 : g->pieceTypes[0]->skin().size();
    for (size_t i = 0; i < skins && i < g->matchCount.size(); ++i) {
        // A colour without an entry has no target.
        const int toGet = i < numToGet.size() ? numToGet[i] : 0;
        if (static_cast<int>(i) < g->NumOfActiveType && g->matchCount[i] < toGet) collectedAllType = false;
    }
    if (ui()) ui()->GetTypeGame();
}

void VynWinningConditions::CheckBoombTarget() {
    collectedAllBoom = true;
    for (size_t i = 0; i < numBoom.size(); ++i) {
        const int toGet = i < boomToGet.size() ? boomToGet[i] : 0;
        if (toGet - numBoom[i] > 0) collectedAllBoom = false;
    }
    if (ui()) ui()->BoombTarget();
}

void VynWinningConditions::addTreasure(VynGamePiece& gp) {
    std::shared_ptr<VynGamePiece> record;
    // The list needs the shared record, not the reference passed in. The piece's own cell is tried
    // first; the scan of the board covers a piece whose master is unset or holds another piece.
    // With no record found, nothing is listed.
    if (gp.master && gp.master->piece() == &gp) record = gp.master->pieceRecord();
    if (!record && gm())
        gm()->forEachCell([&](VynBoard& cell) {
            if (cell.piece() == &gp) record = cell.pieceRecord();
        });
    if (record) treasureList.push_back(record);
}

bool VynWinningConditionsSettings::countsPanel(size_t panel) const {
    // Index 2 is lock and 3 is ice here, the other way round from the order in which the flags are
    // declared. An index past the list answers false.
    const std::array<bool, 5> cleared{clearShaded, clearRock, clearLock, clearIce, clearBlock};
    return panel < cleared.size() && cleared[panel];
}
bool VynWinningConditionsSettings::countsColour(size_t colour) const {
    return getTypesGame && colour < numToGet.size() && numToGet[colour] > 0;
}
bool VynWinningConditionsSettings::countsTreasure(size_t treasure) const {
    return isTreasureGame && treasure < treasureLimit.size() && treasureLimit[treasure] > 0;
}
bool VynWinningConditionsSettings::countsSpecial(size_t special) const {
    return boomTarget && special < boomToGet.size() && boomToGet[special] > 0;
}

namespace {

// The record is still a piece on the board.
bool onBoard(const VynGamePiece& piece) { return piece.pd && piece.master && piece.master->piece() == &piece; }

// Treasure kinds 0 to 3 are told apart by the tag of the treasure's visual, "1" to "4".
int treasureKindOf(const VynGamePiece& piece) {
    if (!piece.thisPiece) return -1;
    const std::string& tag = piece.thisPiece->tag();
    // Tag "3" gives kind 2; an empty, longer or different tag gives -1, which CheckTreasure
    // removes without counting.
    return tag.size() == 1 && tag[0] >= '1' && tag[0] <= '4' ? tag[0] - '1' : -1;
}


// Treasures that went some other way (destroyed by a power, replaced) leave the list.
void forgetLostTreasures(std::vector<std::weak_ptr<VynGamePiece>>& list) {
    std::erase_if(list, [](const std::weak_ptr<VynGamePiece>& entry) {
        const auto piece = entry.lock();
        return !piece || !onBoard(*piece);
    });
}

}  // namespace

void VynWinningConditions::CheckTreasure() {
    forgetLostTreasures(treasureList);
    collectedAllTreasure = true;
    for (const ArrayRef& goal : treasureGoal) {
        for (auto it = treasureList.begin(); it != treasureList.end(); ++it) {
            const std::shared_ptr<VynGamePiece> piece = it->lock();
            if (!piece || !onBoard(*piece) || piece->master->arrayRef != goal || piece->master->isFalling) continue;
            // The kind comes from the tag of the visual, so it is read before the piece is
            // removed. The local shared pointer keeps the record alive through both calls below.
            const int kind = treasureKindOf(*piece);
            piece->pd->onPieceDestroyed(*piece);
            piece->removePiece();
            // Erasing invalidates the iterator, so the loop has to break before its next step.
            // That also limits a goal cell to one treasure per pass.
            treasureList.erase(it);
            // The count stops at the limit: with a limit of 2, a third treasure of that kind
            // leaves the board but the count stays at 2.
            if (kind >= 0 && treasureLimit[kind] > 0 && numTreasure[kind] < treasureLimit[kind]) numTreasure[kind] += 1;
            break;
        }
    }
    for (size_t k = 0; k < treasureLimit.size(); ++k)
        if (treasureLimit[k] - numTreasure[k] > 0) collectedAllTreasure = false;
    if (ui()) ui()->TreasureGame();
}

bool VynWinningConditions::canSpawnTreasure() {
    if (!isTreasureGame || !gm()) return false;
    forgetLostTreasures(treasureList);
    const int onScreen = static_cast<int>(treasureList.size());
    if (treasuresCollected + onScreen >= numOfTreasures || onScreen >= maxOnScreen) return false;
    if (chanceToSpawn <= 0) return false;
    // 1 in n, n truncated: 30 gives 1 in 3 and 40 1 in 2, not 3 or 4 in 10; above 100 always.
    const int n = static_cast<int>(1.0 / (chanceToSpawn / 100.0));
    return gm()->engine().random().range(0, n) == 0;
}

void VynWinningConditions::CheckEndGame() {
    VynGameManager* g = gm();
    if (!g) return;
    // Stays true while the board is unsettled, so it means something only together with settled.
    // gameOver reads it after its half-second wait, which is why a routine started below on a
    // spent limit still sees the goals judged further down.
    collectedAll = true;
    const bool settled = g->checkedPossibleMove;
    const bool timeUp = isTimerGame && TimeGiven <= timeKeeper, movesUp = isMaxMovesGame && g->moves >= allowedMoves;
    if (timeUp && settled) startRoutine(gameOver());
    if (movesUp && settled) startRoutine(gameOver());
    if (settled)
        if ((isScoreGame && g->score < scoreToReach) || (clearShaded && shadesLeft > 0) || (clearRock && rockLeft > 0) ||
            (clearIce && iceLeft > 0) || (clearLock && lockLeft > 0) || (clearBlock && blockLeft > 0) ||
            (getTypesGame && !collectedAllType) || (isTreasureGame && !collectedAllTreasure) ||
            (boomTarget && !collectedAllBoom))
            collectedAll = false;
    if (collectedAll && settled)
        startRoutine(gameOver());
    else if (boardCannotMove && settled && !timeUp && !movesUp)
        // A board that can never move again ends the level as a spent limit does.
        startRoutine(gameOver());
}

engine::Routine VynWinningConditions::gameOver() {
    VynGameManager* g = gm();
    if (!g) co_return;
    if (UIManager* screen = ui()) screen->isProcessing = true;
    if (g->audioScript) g->audioScript->gameOverSoundFx.play();
    g->canMove = false;
    // A chain being drawn goes too: a lost level keeps its state, so its release would still count.
    if (VynSwipeManager::isSwiping) VynSwipeManager::voidCurrentSwipe();
    isGameOver = true;
    co_await engine::waitSeconds(0.5);
    if (collectedAll)
        startRoutine(EndGame());
    else
        GameOverMenu();
}

void VynWinningConditions::ShowBannerAds() { AdmobController::setBanner(true); }

engine::Routine VynWinningConditions::EndGame() {
    VynGameManager* g = gm();
    if (!g) co_return;
    g->gameState = VynGameState::GameFinalizing;
    if (UIManager* screen = ui(); screen && screen->boostersAnim) screen->boostersAnim->play("Boosters Move Down");
    invoke("ShowBannerAds", 1, [this] { ShowBannerAds(); });
    // Leftovers are turned in only once the board has settled. Each converter is then called again
    // every 0.3 seconds until it returns false.
    if (specialTheLeftovers) {
        while (!g->checkedPossibleMove) co_await engine::waitSeconds(1);
        if (isTimerGame)
            while (convertTime()) co_await engine::waitSeconds(0.3);
        if (isMaxMovesGame)
            while (convertMoves()) co_await engine::waitSeconds(0.3);
    }
    if (popSpecialsBeforeEnd) {
        // A pop can set the board moving, so every round waits for it to settle and looks for
        // specials afresh, which also catches those made by the last pop. The loop ends only on a
        // settled board with none left.
        for (;;) {
            if (!g->checkedPossibleMove) {
                co_await engine::waitSeconds(0.2);
                continue;
            }
            if (!hasRemainingSpecials()) break;
            popASpecialPiece();
            co_await engine::waitSeconds(g->gameUpdateSpeed);
        }
    } else {
        while (!g->checkedPossibleMove) co_await engine::waitSeconds(1);
    }
    g->gameState = VynGameState::GameOver;
    validateWinLose();
}

// Judges from the counters as they stand now, not from collectedAll, so changes made during the
// finale count. Both endings arrive here: a lost level through GameOverMenu, a won one at the end
// of EndGame.
void VynWinningConditions::validateWinLose() {
    VynGameManager* g = gm();
    if (!g) return;
    bool won = !isScoreGame || g->score >= scoreToReach;
    const std::pair<bool, int> panels[] = {
        {clearShaded, shadesLeft}, {clearRock, rockLeft}, {clearIce, iceLeft}, {clearLock, lockLeft}, {clearBlock, blockLeft}};
    // A kind that is not a goal can still hold its starting count of 1, so its flag is tested
    // first; otherwise it would turn a win into a loss.
    for (const auto& [goal, left] : panels)
        if (goal) won = won && left <= 0;
    if (isTreasureGame) won = won && collectedAllTreasure;
    if (getTypesGame) won = won && collectedAllType;
    if (boomTarget) won = won && collectedAllBoom;
    UIManager* screen = ui();
    if (won) {
        // endGame lets the win menu open once, however often a won level is judged.
        if (endGame) return;
        g->gameState = VynGameState::GameOver;
        if (screen) screen->CompleteMenu();
        endGame = true;
    } else if (screen) {
        screen->GameOverMenu();
    }
}

// Reaching a milestone is not enough, it must be passed: with 20000 and 30000, a score of 20000
// gives 1 star, 20001 gives 2 and 30001 gives 3. The order of the tests relies on StartData having
// put the third milestone above the second.
int VynWinningConditions::starsFor(int64_t finalScore) const {
    if (finalScore > scoreMilestone3) return 3;
    if (finalScore > scoreMilestone2) return 2;
    return 1;
}

VynBoard* VynWinningConditions::getRandomBoard() {
    VynGameManager* g = gm();
    if (!g) return nullptr;
    std::vector<VynBoard*> cells;
    g->forEachCell([&](VynBoard& cell) { cells.push_back(&cell); });
    engine::Random& random = g->engine().random();
    // Draws without putting back: a cell that fails is erased, so each is tried at most once and
    // the loop ends even on a board with no plain piece. Among plain pieces the choice stays even.
    while (!cells.empty()) {
        const int pick = random.range(0, static_cast<int>(cells.size()));
        VynBoard* cell = cells[static_cast<size_t>(pick)];
        if (cell->isFilled() && dynamic_cast<VynNormalPiece*>(cell->pd())) return cell;
        cells.erase(cells.begin() + pick);
    }
    // No plain piece: any piece that is not special, and none at all when there is no such piece.
    std::vector<VynBoard*> others;
    g->forEachCell([&](VynBoard& cell) {
        if (cell.isFilled() && !cell.pd()->isSpecial) others.push_back(&cell);
    });
    if (others.empty()) return nullptr;
    return others[static_cast<size_t>(random.range(0, static_cast<int>(others.size())))];
}
