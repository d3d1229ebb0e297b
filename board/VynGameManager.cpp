/*
 * Builds the board, runs the game loop and keeps the score. Waking collects the kinds, creates and
 * links the cells and applies the layout; starting finds the scene's other parts and initialises
 * the cells; StartGame then opens input and launches the loop that repeats gravity and the search
 * for moves. A player's move or any board change clears the checked flag, and the level's per-move
 * changes wait until it is set again. Destruction can be delayed in two ways, aimed either at a
 * cell or at a piece that may fall meanwhile.
 */
#include "board/VynGameManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "presentation/VynAudioPlayer.h"
#include "board/VynBoardLayout.h"
#include "presentation/VynComboPopUp.h"
#include "kinds/effects/VynDefaultAnimations.h"
#include "presentation/VynHUDPopUp.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "board/VynPieceTracker.h"
#include "board/VynRelay.h"
#include "board/VynSwipeManager.h"
#include "board/VynUtils.h"
#include "presentation/VynVisualManager.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

using engine::Vec3;

// The shared pointers outlive a level, so they are cleared on waking and again on destruction,
// together with the relay and the swipe state.
void VynGameManager::resetStatics() {
    VynUtils::gm = nullptr;
    VynUtils::vm = nullptr;
    VynUtils::wc = nullptr;
    VynRelay::onPreGameStart();
    VynSwipeManager::resetForNewLevel();
}

void VynGameManager::awake() {
    // Must come before the three assignments, which it would otherwise wipe out.
    resetStatics();
    VynUtils::gm = this;
    VynUtils::vm = gameObject().getComponent<VynVisualManager>();
    VynUtils::wc = gameObject().getComponent<VynWinningConditions>();
    initializeGame();
    preGameSetup();
    gameState = VynGameState::GamePending;
    canMove = false;
}

// The kinds are gathered first because ranType and the first pieces read them. With no piece kinds
// the cells are created with a null kind.
void VynGameManager::initializeGame() {
    boxPadding = 1 - paddingPercentage / 100;
    pieceTypes = pieceManager ? pieceManager->getComponents<VynPieceDefinition>() : std::vector<VynPieceDefinition*>{};
    panelTypes = panelManager ? panelManager->getComponents<VynPanelDefinition>() : std::vector<VynPanelDefinition*>{};
    audioScript = gameObject().getComponent<VynAudioPlayer>();
    animScript = gameObject().getComponent<VynDefaultAnimations>();

    const int width = std::max(boardWidth, 0), height = std::max(boardHeight, 0);
    // Half the size is taken off so that the grid is centred on the origin. On a square board 8
    // wide, the column centres run from -3.5 to 3.5 cell sizes.
    const float halfW = width / 2.0f, halfH = height / 2.0f;
    VynPieceDefinition* plain = pieceTypes.empty() ? nullptr : pieceTypes[0];
    board.clear();
    board.resize(width);
    for (int x = 0; x < width; ++x) {
        board[x].reserve(height);
        for (int y = 0; y < height; ++y) {
            Vec3 pos;
            if (boardType == VynBoardType::Hexagon) {
                // Odd columns sit half a cell lower.
                const float o = x % 2 == 0 ? 0.75f : 0.25f;
                pos = {(x - halfW + 0.5f) * 0.865f * size, (y - halfH + o) * size, 0};
            } else {
                pos = {(x - halfW + 0.5f) * size, (y - halfH + 0.5f) * size, 0};
            }
            board[x].push_back(std::make_unique<VynBoard>(*this, ArrayRef{x, y}, pos));
            board[x].back()->createObject(plain, ranType());
        }
    }
    // Holds plain pointers to cells owned by the board, column by column and from the bottom up.
    // It has to be rebuilt whenever the board is, or it would point to freed cells.
    cellsInOrder.clear();
    for (auto& column : board)
        for (auto& cell : column) cellsInOrder.push_back(cell.get());
    // A separate pass, since a cell can only be linked once all its neighbours exist.
    forEachCell([](VynBoard& cell) { cell.initNeighbourReferences(); });
}

void VynGameManager::preGameSetup() {
    // Without a layout component the random plain pieces made during initialisation simply stay.
    if (auto* layout = gameObject().getComponent<VynBoardLayout>()) {
        layout->setupGamePanels();
        layout->setupGamePieces();
    }
    // Every cell has a panel from here on; plain ground where the layout gave none.
    VynPanelDefinition* plain = panelTypes.empty() ? nullptr : panelTypes[0];
    forEachCell([plain](VynBoard& cell) {
        if (!cell.panel) cell.panel = std::make_unique<VynBoardPanel>(plain, 0, &cell);
    });
}

void VynGameManager::onDestroy() {
    // If another manager has already taken over the shared pointers, this one leaves them alone;
    // clearing them would cut off the level now running.
    if (VynUtils::gm == this) resetStatics();
}

void VynGameManager::start() {
    if (auto* gui = scene().find("GUI")) ui = gui->getComponent<UIManager>();
    if (auto* panel = scene().find(VynUtils::gmPanelName)) wc = panel->getComponent<VynWinningConditions>();
    if (auto* manager = scene().find("AudioManager"))
        if (auto* player = manager->getComponent<VynAudioPlayer>()) audioScript = player;
    forEachCell([](VynBoard& cell) { cell.init(); });
}

void VynGameManager::fixedUpdate() {
    // The level's per-move board changes run once the board has come to rest after a move.
    if (!isCheckMove || VynSwipeManager::isSwiping || !checkedPossibleMove) return;
    if (wc) {
        wc->HandlingGravity();
        wc->HandlingCamera();
        wc->ConvertPannel();
        wc->CreateCloudCoated();
        wc->RunCloudMoveRandom();
    }
    // Cleared after the steps, and also when there are no level rules, so the steps run once
    // however many ticks pass before the next move. Two moves made before the board is checked
    // share one run.
    isCheckMove = false;
}

Vec3 VynGameManager::getBoardPosition(int x, int y) const {
    const VynBoard* cell = iBoard(x, y);
    // A missing cell yields the zero vector, which is also the centre of the board, so callers
    // cannot tell the two apart.
    return cell ? cell->position : Vec3{};
}

Vec3 VynGameManager::getBoardPosition(ArrayRef boardPosition) const {
    return getBoardPosition(boardPosition[0], boardPosition[1]);
}

int VynGameManager::ranType() {
    const int skins = pieceTypes.empty() ? 0 : static_cast<int>(pieceTypes[0]->skin().size());
    // Limited by both the active colours and the skins of the first kind, so that a slot number
    // always has a skin. With 6 active colours and 5 skins the draw gives 0 to 4.
    return engine().random().range(0, std::min(NumOfActiveType, skins));
}

// Straightens the zigzag of the columns, so that a step in a given direction changes the
// coordinates by the same amount from any column. The division rounds down: [3, 2] becomes [3, 2 -
// 3 + 1] = [3, 0].
ArrayRef VynGameManager::hexUnsquiggleArray(ArrayRef array) {
    return {array[0], array[1] - array[0] + array[0] / 2};
}

int VynGameManager::boardRadiusDistance(ArrayRef bPosA, ArrayRef bPosB) const {
    if (boardType == VynBoardType::Hexagon) {
        // Cube coordinates (a, b, -a - b): the distance is the largest difference.
        const ArrayRef a = hexUnsquiggleArray(bPosA), b = hexUnsquiggleArray(bPosB);
        // From [0, 0] to [2, 0] the straightened cells are (0, 0) and (2, -1), so the differences
        // are -2, 1 and -1 and the distance is 2.
        const int da = a[0] - b[0], db = a[1] - b[1];
        return std::max({std::abs(da), std::abs(db), std::abs(da + db)});
    }
    const int dx = std::abs(bPosA[0] - bPosB[0]), dy = std::abs(bPosA[1] - bPosB[1]);
    // From [0, 0] to [2, 1], cross mode counts 3 steps along the axes, while box mode gives 2, as
    // a diagonal counts as one step.
    return squareSwipeMode == VynsquareMode::CrossType ? dx + dy : std::max(dx, dy);
}

int VynGameManager::boardRadiusDistance(const VynBoard& boardA, const VynBoard& boardB) const {
    return boardRadiusDistance(boardA.arrayRef, boardB.arrayRef);
}

std::vector<VynBoard*> VynGameManager::getBoardsFromDistance(ArrayRef point, int dist) const {
    std::vector<VynBoard*> out;
    if (dist < 0) return out;
    // Only cells within reach are measured, in grid order: no rule reaches further than `dist`
    // columns, nor (the staggered hexagon rows) 2 · `dist` + 1 rows.
    const int reachY = boardType == VynBoardType::Hexagon ? 2 * dist + 1 : dist;
    const int width = static_cast<int>(board.size());
    // A ring holds at most 8 · `dist` cells (one at the centre).
    out.reserve(std::min(dist == 0 ? size_t(1) : 8 * size_t(dist), board.size() * size_t(std::max(boardHeight, 0))));
    // The bounds are cut to the board, so a point at the edge, or outside it, reads no cell that
    // does not exist.
    for (int x = std::max(point[0] - dist, 0); x <= std::min(point[0] + dist, width - 1); ++x) {
        const int height = static_cast<int>(board[x].size());
        for (int y = std::max(point[1] - reachY, 0); y <= std::min(point[1] + reachY, height - 1); ++y)
            if (boardRadiusDistance(point, {x, y}) == dist) out.push_back(board[x][y].get());
    }
    return out;
}

std::vector<VynBoard*> VynGameManager::getBoardsFromDistance(const VynBoard& point, int dist) const {
    return getBoardsFromDistance(point.arrayRef, dist);
}

std::vector<VynBoard*> VynGameManager::getBoardsFromDistance(ArrayRef point, int distMin, int distMax) const {
    std::vector<VynBoard*> out;
    // Rings are added from the inside out, so nearer cells come first. A cell has a single
    // distance and so appears once. The result is empty when distMin is greater than distMax.
    for (int d = distMin; d <= distMax; ++d) {
        auto ring = getBoardsFromDistance(point, d);
        out.insert(out.end(), ring.begin(), ring.end());
    }
    return out;
}

std::vector<VynBoard*> VynGameManager::getBoardsFromDistance(const VynBoard& point, int distMin, int distMax) const {
    return getBoardsFromDistance(point.arrayRef, distMin, distMax);
}

void VynGameManager::StartGame() {
    // Only a pending game can start. A second start would launch the loop and the cells' start-up
    // work again.
    if (gameState != VynGameState::GamePending) {
        engine().log().info("Game already started... cannot start the game again!");
        return;
    }
    gameState = VynGameState::GameActive;
    startRoutine("updater", updater());
    canMove = true;
    forEachCell([](VynBoard& cell) { cell.onGameStart(); });
    VynRelay::onGameStart();
}

// Gravity goes before the search for moves, so the search sees the board as this tick has left it.
// The loop tests the state only between waits, so it ends at the first test after the game is
// over.
engine::Routine VynGameManager::updater() {
    while (gameState != VynGameState::GameOver) {
        // The release is noticed here, so a chain is validated at most one tick after it.
        if (VynSwipeManager::isSwiping && !engine().input().pointerHeld()) VynSwipeManager::validateSwipe();
        gravityCheck();
        detectPossibleMoves();
        co_await engine::pollSeconds(gameUpdateSpeed, [this] { return atRest(); });
    }
}

void VynGameManager::playerMadeAMove() {
    moves += 1;
    VynRelay::onPlayerMove();
    notifyBoardHasChanged();
    isCheckMove = true;
    // With 20 moves allowed, the sound first plays on move 10, when 10 are left, and again on each
    // move after that.
    if (wc && wc->isMaxMovesGame && wc->allowedMoves - moves <= 10 && audioScript) audioScript->movesOff.play();
    // The last allowed move ends input now: the level rules' end check comes up to a second later.
    if (wc && wc->isMaxMovesGame && moves >= wc->allowedMoves) canMove = false;
}

void VynGameManager::notifyBoardHasChanged() {
    // This also holds back fixedUpdate, which waits for the flag before it applies the per-move
    // changes.
    checkedPossibleMove = false;
    // Called on every step of every fall: a hint is looked for by name only when one waits.
    if (hintsWaiting > 0) {
        stopRoutine("suggestPiece");
        hintsWaiting = 0;
    }
}

void VynGameManager::increaseCombo() {
    // Raised before anything is told of it, so the relay's listeners and the combo display see the
    // new value, and later scores are scaled by it.
    currentCombo += 1;
    if (ui && ui->maxCombo < currentCombo) ui->maxCombo = currentCombo;
    VynRelay::onCombo();
    if (comboScript) comboScript->executeCombo(currentCombo);
    maxCombo = std::max(maxCombo, currentCombo);
}

void VynGameManager::increaseScore(int num, int x, int y) {
    // The relay may change the amount first; the combo then scales what it returned. At combo 1
    // the factor is 1.6, so 50 becomes 80, while without a combo it stays 50.
    int gain = VynRelay::onScoreIssue(num, x, y);
    // In double precision and truncated: combo 8 turns 50 into 114, as 2.3 · 50 falls just short of 115.
    if (currentCombo >= 1) {
        const double scaled = (currentCombo / 10.0 + 1.5) * gain;
        // Clamped before the cast, since converting a double outside the range of int is
        // undefined.
        gain = static_cast<int>(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
    }
    if (VynUtils::vm && VynUtils::vm->displayScoreHUD)
        if (VynBoard* cell = iBoard(x, y); cell && cell->scoreHUD) cell->scoreHUD->display(gain);
    score += gain;
}

void VynGameManager::destroyInTime(int x, int y, float delay, int mScore) {
    VynBoard* cell = iBoard(x, y);
    // An empty cell is still scheduled, so that its panel can take the blow.
    if (!cell || (cell->isFilled() && cell->piece()->markedForDestroy)) return;
    // A delayed call: it falls due where a routine's single wait would, in the same order.
    invoke(delay, [cell, mScore] { cell->gm->destroyNow(*cell, mScore); });
}

void VynGameManager::destroyNow(VynBoard& cell, int mScore) {
    // Scored before destroyBox, which may empty the cell. The mark is tested again because the
    // piece may have been marked during the delay, and that routine adds its own score.
    if (cell.isFilled() && !cell.piece()->markedForDestroy && cell.pd()->isDestructible) increaseScore(mScore, cell.arrayRef);
    cell.destroyBox();
    // A piece on a panel that protects it survives, but the panel still takes the blow.
    if (!cell.panel->isDestructible()) cell.panelHit();
}

void VynGameManager::destroyInTimeMarked(int x, int y, float delay, int mScore) {
    startRoutine(destroyInTimeMarkedRoutine(x, y, delay, mScore));
}

engine::Routine VynGameManager::destroyInTimeMarkedRoutine(int x, int y, float delay, int mScore) {
    VynBoard* cell = iBoard(x, y);
    if (!cell) co_return;
    if (!cell->isFilled()) {
        // Nothing to destroy, but the cell is released from its falling state so that it can be
        // refilled.
        cell->isFalling = false;
        co_return;
    }
    // Held here: gravity may carry the record to another cell during the wait.
    const std::shared_ptr<VynGamePiece> piece = cell->pieceRecord();
    if (piece->markedForDestroy) co_return;
    // Set before the wait, so that other destruction calls pass this piece over and it is scored
    // once.
    piece->markedForDestroy = true;
    if (piece->tracker) piece->tracker->setEnabled(false);
    co_await engine::waitSeconds(delay);
    // The cell is looked up again after the wait. A piece marked at [2, 5] that has fallen to [2,
    // 3] scores there, and the panel at [2, 3] takes the blow.
    VynBoard* at = piece->master;
    if (at->isFilled()) increaseScore(mScore, at->arrayRef);
    if (VynGamePiece* current = at->piece()) {
        current->markedForDestroy = false;
        current->destroy();
        notifyBoardHasChanged();
    }
    at->isFalling = false;
    at->panelHit();
    if (!at->panel->isDestructible()) at->panelHit();
}

void VynGameManager::lockJustCreated(int x, int y, float time) {
    VynBoard* cell = iBoard(x, y);
    // The piece record is passed rather than the cell, so the lock travels with the piece when it
    // falls.
    if (cell && cell->isFilled()) startRoutine(lockJustCreatedRoutine(cell->pieceRecord(), time));
}

// The record is taken by value: the routine's own copy keeps the piece alive through the wait,
// where a reference could outlast its owner.
engine::Routine VynGameManager::lockJustCreatedRoutine(std::shared_ptr<VynGamePiece> piece, float time) {
    piece->justCreated = true;
    co_await engine::waitSeconds(time);
    piece->justCreated = false;
}
