/*
 * Plays one level on a headless engine, uses the Special6Boost booster on the middle of the board
 * and reports the score and whether the level was won. The booster is put in the settings before
 * the scene loads, then its button and a board cell are tapped in turn. Between those steps the
 * game clock is run on until the board is calm, since the outcome is read straight from the game
 * manager at the end.
 */
#include "tools/levelgen/BoardClearCheck.h"

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "content/LevelScene.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progression/GameData.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"

namespace tools::levelgen {

namespace {

bool moving(const VynGameManager& gm) {
    bool any = false;
    gm.forEachCell([&any](const VynBoard& c) { any = any || c.isBeingDelayed || c.isFalling; });
    return any;
}

// Runs until the board has rested for `quiet` game seconds (or `most` have passed).
void rest(engine::HeadlessBackend& backend, const VynGameManager& gm, double quiet, double most) {
    double still = 0;
    for (double t = 0; t < most && still < quiet; t += 0.1) {
        backend.advance(0.1);
        // Any unrest sets the count back to 0, so the calm must be unbroken: a `quiet` of 1 takes
        // about ten calm steps in a row. Running into `most` returns just the same, with no sign
        // to the caller.
        still = gm.checkedPossibleMove && !moving(gm) ? still + 0.1 : 0;
    }
}

}  // namespace

BoardClearTap tapBoardClear(std::shared_ptr<const content::LevelData> level, int buildIndex, uint64_t seed) {
    BoardClearTap result;
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    engine.random().setSeed(seed);
    engine.settings().setInt(keys::Special6Boost, 1);
    content::registerLevelScene(engine.scenes(), "tap", buildIndex, std::move(level), content::playAtOnce);
    engine.scenes().load(buildIndex);
    backend.step();
    backend.step();
    engine::GameObject* panel = engine.activeScene().find("GameManagerPanel");
    VynGameManager* gm = panel ? panel->getComponent<VynGameManager>() : nullptr;
    engine::GameObject* button = engine.activeScene().find("Special6Boost");
    // A level without a usable button returns here, before `offered` is set.
    if (!gm || !gm->wc || !gm->ui || !button || !button->activeInHierarchy()) return result;
    result.offered = true;
    if (gm->ui->boostersAnim) gm->ui->boostersAnim->play("Boosters Move Up");
    rest(backend, *gm, 1, 30);
    const engine::Rect r = button->getComponent<engine::RectTransform>()->screenRect();
    backend.tapScreen({r.x + r.w / 2, r.y + r.h / 2});
    backend.step();
    const VynBoard& middle = *gm->iBoard(gm->boardWidth / 2, gm->boardHeight / 2);
    // Taps the piece where it now stands, or the cell itself when it holds none.
    backend.tap(middle.piece() && middle.piece()->thisPiece ? middle.piece()->thisPiece->transform().position()
                                                            : middle.position);
    backend.step();
    backend.advance(2);
    // The end check looks once a second, once the board rests.
    rest(backend, *gm, 2 * gm->wc->checkSpeed + 0.5, 120);
    result.score = gm->score;
    result.wins = gm->wc->isGameOver && gm->wc->collectedAll;
    return result;
}

}  // namespace tools::levelgen
