#include "tools/bot/BotGame.h"

#include <random>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "content/LevelScene.h"
#include "engine/Camera.h"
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
// The board is fitted to the screen 0.3 s after the start; until then the level screen's top
// panel covers its top rows. The game's loading overlay hides that time from a player.
constexpr double fitSeconds = 0.5;

engine::Vec3 pressPoint(const VynBoard& cell) {
    if (cell.piece() && cell.piece()->thisPiece) return cell.piece()->thisPiece->transform().position();
    return cell.position;
}

// A finger reaches only what the screen shows: before the board is fitted to the screen, and while
// the camera turns, some cells lie outside it.
bool onScreen(engine::Engine& engine, const Chain& chain) {
    const engine::Camera* camera = engine.mainCamera();
    if (!camera) return true;
    for (const VynBoard* cell : chain.cells) {
        const engine::Vec2 p = camera->worldToScreen(pressPoint(*cell));
        if (p.x < 0 || p.y < 0 || p.x > engine.screenWidth() || p.y > engine.screenHeight()) return false;
    }
    return true;
}
}  // namespace

BotGame::BotGame(std::shared_ptr<const content::LevelData> level) : level_(std::move(level)) {}

PlayResult BotGame::play(uint64_t seed, Policy& policy, const PlayOptions& options) const {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    engine.random().setSeed(seed);
    std::mt19937_64 choices(seed ^ 0x9e3779b97f4a7c15ULL);
    content::registerLevelScene(engine.scenes(), "bot", buildIndex, level_, {.loadingOverlay = false});
    engine.scenes().load(buildIndex);
    backend.step();  // the load takes effect
    backend.step();  // the scene starts: play begins

    PlayResult result;
    result.seed = seed;
    result.logLines = static_cast<int>(engine.log().entries().size());
    engine::GameObject* panel = engine.activeScene().find("GameManagerPanel");
    VynGameManager* gm = panel ? panel->getComponent<VynGameManager>() : nullptr;
    VynWinningConditions* wc = gm ? gm->wc : nullptr;
    UIManager* ui = gm ? gm->ui : nullptr;
    if (!gm || !wc || !ui) return result;

    const double start = engine.clock().time();
    bool endSeen = false;
    double restedSince = -1;
    while (ui->menuOpened == UIManager::Menu::None) {
        if (engine.clock().time() - start > options.maxSeconds) {
            result.stuck = true;
            break;
        }
        if (wc->isGameOver && !endSeen) {
            // The limit as it stood when the end began: the finale spends what is left.
            endSeen = true;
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
            restedSince = -1;
            engine.frame(options.frameSeconds);
            continue;
        }
        if (restedSince < 0) restedSince = engine.clock().time();
        if (engine.clock().time() - start < fitSeconds) {
            engine.frame(options.frameSeconds);
            continue;
        }
        if (wc->isTimerGame && engine.clock().time() - restedSince < options.thinkSeconds) {
            engine.frame(options.frameSeconds);
            continue;
        }
        std::vector<Chain> chains = ChainFinder(*gm).find();
        std::erase_if(chains, [&](const Chain& c) { return !onScreen(engine, c); });
        if (chains.empty()) {  // the reshuffle comes
            engine.frame(options.frameSeconds);
            continue;
        }
        const Chain& chain = chains[policy.choose(*gm, chains, choices)];
        backend.press(pressPoint(*chain.cells[0]));
        for (size_t i = 1; i < chain.cells.size(); ++i) backend.slide(pressPoint(*chain.cells[i]));
        const bool taken = VynSwipeManager::currentSwipeCount() == static_cast<int>(chain.cells.size());
        backend.release();
        if (!taken) {
            ++result.refused;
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
