#include "tools/soak/SoakPlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "content/LevelScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "kinds/boosters/Booster.h"
#include "progression/GameData.h"
#include "rules/VynWinningConditions.h"

namespace {

// Each fault a soak looks for at rest, made by hand on a settled board, is named; the board as the
// game leaves it has none.
TEST(SoakCheck, EachBrokenInvariantOfABoardAtRestIsNamed) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    ASSERT_TRUE(content::registerLevelFile(engine.scenes(), CHAINFALL_SOURCE_DIR "/levels/square-6x6.json", "soak", 20,
                                           content::playAtOnce)
                    .ok());
    engine.scenes().load(20);
    backend.step(2);
    auto* gm = engine.activeScene().find("GameManagerPanel")->getComponent<VynGameManager>();
    for (int i = 0; i < 100 && !gm->checkedPossibleMove; ++i) backend.step();
    ASSERT_TRUE(gm->checkedPossibleMove);
    EXPECT_TRUE(tools::soak::restProblems(*gm, engine.settings()).empty());

    VynBoard& cell = *gm->board[2][3];
    VynBoard& other = *gm->board[4][1];
    VynGamePiece& piece = *cell.piece();
    const struct {
        const char* problem;
        std::function<void()> breakIt, mendIt;
    } cases[] = {
        {"a piece still marked after the powers ended at [2, 3]", [&] { piece.markedForDestroy = true; },
         [&] { piece.markedForDestroy = false; }},
        {"a cell holds a piece that belongs to another cell at [2, 3]", [&] { piece.master = &other; },
         [&] { piece.master = &cell; }},
        {"a resting piece outside its cell at [2, 3]", [&] { piece.thisPiece->transform().setPosition(other.position); },
         [&] { piece.thisPiece->transform().setPosition(cell.position); }},
        {"the running power count is 1 at rest", [&] { gm->wc->totalProcessing = 1; }, [&] { gm->wc->totalProcessing = 0; }},
        {"coins are negative: -1", [&] { engine.settings().setInt("Coins", -1); }, [&] { engine.settings().setInt("Coins", 0); }},
        {"Special6Boost is negative: -3", [&] { engine.settings().setInt("Special6Boost", -3); },
         [&] { engine.settings().setInt("Special6Boost", 0); }},
    };
    for (const auto& c : cases) {
        c.breakIt();
        const auto problems = tools::soak::restProblems(*gm, engine.settings());
        c.mendIt();
        ASSERT_EQ(problems.size(), 1u) << c.problem;
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
    EXPECT_TRUE(tools::soak::restProblems(*gm, engine.settings()).empty());
}

}  // namespace

// The restless player's play of campaign level 0804 with seed 3333 buys moves while the last move's
// turn of the camera still moves pieces behind the menu: the board is checked at its next rest, and
// then every piece is on its cell.
TEST(SoakCheck, ABoardStillFallingWhenMovesAreBoughtIsCheckedAtItsNextRest) {
    content::LevelLoad load = content::loadLevelFile(CHAINFALL_SOURCE_DIR "/levels/campaign/0804.json");
    ASSERT_TRUE(load.ok());
    // The store of `chainfall-soak --seed 3333 levels/campaign/0804.json`: a first launch's.
    engine::MappedSettingsStore::Values store{{std::string(keys::Coins), GameData::coinsWhenMissing},
                                              {std::string(keys::FirstLaunchDone), 1}};
    for (const auto& kind : Booster::kinds()) store[std::string(kind.key)] = GameData::stockWhenMissing;
    const tools::soak::SoakLevel play =
        tools::soak::soakLevel(std::make_shared<const content::LevelData>(std::move(*load.level)), 804, 3333, store);
    EXPECT_GT(play.settles, 5);
    EXPECT_TRUE(play.problems.empty()) << play.problems.front();
}
