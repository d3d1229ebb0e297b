/*
 * Plays a level scene frame by frame, drawing chains by press, slide and release as a finger
 * would, and reports how the play ended. BotGame::play builds and seeds an engine, loads the level
 * and steps until it runs, then hands over to playRunningLevel, which also serves callers with an
 * engine of their own. Its loop lets frames pass until the board takes a swipe, then asks the
 * policy for a chain. Cells the finger cannot reach go back to the policy for another choice. Each
 * turn of the loop that does not end the play runs one frame, so game time moves on towards
 * maxSeconds.
 */
#include "tools/bot/BotGame.h"

#include <algorithm>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPieceTracker.h"
#include "board/VynSwipeManager.h"
#include "content/LevelScene.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"
#include "tools/bot/ChainFinder.h"
#include "tools/bot/Policy.h"

namespace tools::bot {

namespace {
constexpr int buildIndex = 1;
engine::Vec3 pressPoint(const VynBoard& cell) {
    // A piece may be drawn away from its cell's centre, so its own position is pressed; a cell
    // without a piece object falls back to the cell's position.
    if (cell.piece() && cell.piece()->thisPiece) return cell.piece()->thisPiece->transform().position();
    return cell.position;
}

// A finger reaches a cell only where the screen shows its piece and no part of the level screen
// lies over it: outside the view while the camera turns. The first of `cells` it does not reach, or
// none; all are looked up in one pass over the scene.
const VynBoard* firstOutOfReach(engine::Engine& engine, std::span<VynBoard* const> cells) {
    const engine::Camera* camera = engine.mainCamera();
    // With no camera no point can be looked up, and every cell then counts as reachable.
    if (!camera) return nullptr;
    std::vector<engine::Vec2> points;
    for (const VynBoard* cell : cells) points.push_back(camera->worldToScreen(pressPoint(*cell)));
    const std::vector<engine::GameObject*> hits = engine::Input::hitEach(engine, points);
    for (size_t i = 0; i < cells.size(); ++i) {
        // hits runs parallel to cells. A cell fails when nothing was hit, when the object hit has
        // no tracker, or when the tracker belongs to another cell.
        const auto* tracker = hits[i] ? hits[i]->getComponent<VynPieceTracker>() : nullptr;
        if (!tracker || tracker->x() != cells[i]->x() || tracker->y() != cells[i]->y()) return cells[i];
    }
    return nullptr;
}
}  // namespace

BotGame::BotGame(std::shared_ptr<const content::LevelData> level) : level_(std::move(level)) {}

PlayResult BotGame::play(uint64_t seed, Policy& policy, const PlayOptions& options) const {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    engine.random().setSeed(seed);
    // The policy gets a generator of its own, so its picks take no numbers from the engine's
    // sequence, however often it draws.
    std::mt19937_64 choices(seed ^ 0x9e3779b97f4a7c15ULL);
    content::registerLevelScene(engine.scenes(), "bot", buildIndex, level_,
                                options.presentation ? content::playAtOnce : content::playUnseen);
    engine.scenes().load(buildIndex);
    backend.step();  // the load takes effect
    backend.step();  // the scene starts: play begins
    PlayResult result = playRunningLevel(engine, backend, policy, options, choices);
    result.seed = seed;
    return result;
}

PlayResult playRunningLevel(engine::Engine& engine, engine::HeadlessBackend& backend, Policy& policy,
                            const PlayOptions& options, std::mt19937_64& choices) {
    PlayResult result;
    for (const auto& entry : engine.log().entries()) result.logLines += entry.level != engine::Log::Level::Info;
    engine::GameObject* panel = engine.activeScene().find("GameManagerPanel");
    VynGameManager* gm = panel ? panel->getComponent<VynGameManager>() : nullptr;
    VynWinningConditions* wc = gm ? gm->wc : nullptr;
    UIManager* ui = gm ? gm->ui : nullptr;
    // Without these managers there is no play to run; the result then says neither won nor stuck.
    if (!gm || !wc || !ui) return result;

    ChainFinder finder(*gm);
    const double start = engine.clock().time();
    bool endSeen = false, reachChecked = false;
    double restedSince = -1;
    while (ui->menuOpened == UIManager::Menu::None) {
        if (engine.clock().time() - start > options.maxSeconds) {
            result.stuck = true;
            break;
        }
        if (wc->isGameOver && !endSeen) {
            // The limit as it stood when the end began: the finale spends what is left.
            endSeen = true;
            // With 20 moves allowed and 17 made, 3 are left; max keeps the figure from going below
            // 0.
            result.movesLeft = wc->isMaxMovesGame ? std::max(0, wc->allowedMoves - gm->moves) : 0;
            result.secondsLeft = wc->isTimerGame ? std::max(0.0, static_cast<double>(wc->TimeGiven - wc->timeKeeper)) : 0;
            result.secondsUsed = wc->timeKeeper;
            if (options.stopAtWin && wc->collectedAll) {
                result.won = true;
                break;
            }
        }
        const bool canDraw = !wc->isGameOver && gm->canMove && gm->gameState == VynGameState::GameActive &&
                             gm->checkedPossibleMove && !gm->isCheckingPossibleMoves && !VynSwipeManager::isSwiping;
        if (!canDraw) {
            // Any frame in which the board is busy starts the thinking time afresh.
            restedSince = -1;
            engine.frame(options.frameSeconds);
            continue;
        }
        if (restedSince < 0) restedSince = engine.clock().time();
        if (wc->isTimerGame && engine.clock().time() - restedSince < options.thinkSeconds) {
            engine.frame(options.frameSeconds);
            continue;
        }
        if (options.checkReach && !reachChecked) {
            reachChecked = true;
            gm->forEachCell([&](VynBoard& cell) {
                // Cells go in one at a time because firstOutOfReach stops at its first failure,
                // while this counts them all.
                VynBoard* const one[] = {&cell};
                if (cell.isFilled() && cell.isLegalSwipe() && firstOutOfReach(engine, one)) ++result.unreachable;
            });
        }
        // The policy's choice, unless a cell of it is out of reach: then every chain through that cell
        // goes, and the policy chooses again.
        std::vector<const VynBoard*> outOfReach;
        std::optional<Chain> chosen;
        // Each rejected candidate adds one cell to outOfReach. The search ends because the policy
        // must leave out chains through those cells, and returns nothing once none remain.
        while (auto candidate = policy.choose(*gm, finder, outOfReach, choices)) {
            const VynBoard* out = firstOutOfReach(engine, candidate->cells);
            if (!out) {
                chosen = std::move(candidate);
                break;
            }
            outOfReach.push_back(out);
        }
        if (!chosen) {  // the reshuffle comes, or the board is out of reach for now
            engine.frame(options.frameSeconds);
            continue;
        }
        const Chain& chain = *chosen;
        backend.press(pressPoint(*chain.cells[0]));
        for (size_t i = 1; i < chain.cells.size(); ++i) backend.slide(pressPoint(*chain.cells[i]));
        // Read before the release, while the swipe is still held. A chain of 5 cells of which the
        // game took 4 counts as refused.
        const bool taken = VynSwipeManager::currentSwipeCount() == static_cast<int>(chain.cells.size());
        backend.release();
        if (!taken) {
            ++result.refused;
            // Twenty refusals are borne; the 21st ends the play as stuck.
            if (result.refused > 20) {
                result.stuck = true;
                break;
            }
        }
        restedSince = -1;
        engine.frame(options.frameSeconds);
    }
    result.movesMade = gm->moves;
    result.score = gm->score;
    if (ui->menuOpened == UIManager::Menu::CompleteMenu) {
        result.won = true;
        result.stars = ui->stars;
    }
    return result;
}

}  // namespace tools::bot
