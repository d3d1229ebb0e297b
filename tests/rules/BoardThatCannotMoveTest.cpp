// Every level ends: a board changed without a chain (a booster, a timed creation) is examined again
// like one after a chain, reshuffled when it has no chain, and a board that no reshuffle can give a
// chain ends the level through the game-over menu, which then sells no moves.
#include "tests/rules/RulesLevel.h"

#include "engine/SettingsStore.h"
#include "kinds/boosters/Booster.h"

namespace {

using rulestest::cells;
using rulestest::RulesLevel;

constexpr int scoreOutOfReach = 100000000;

struct EndingLevel : RulesLevel {
    engine::GameObject* object(const std::string& name) { return engine.activeScene().find(name); }
    void tapWidget(const std::string& name) {
        engine::GameObject* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
        backend.tapScreen({r.x + r.w / 2, r.y + r.h / 2});
        backend.step();
    }
    int filled() {
        int n = 0;
        gm->forEachCell([&n](const VynBoard& c) { n += c.isFilled(); });
        return n;
    }
    bool shown(const std::string& name) {
        engine::GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }
};

// The top row sealed by blocks that a board clear does not break: once it has emptied the board
// below, nothing can fall in, and only the reshuffle brings pieces back.
TEST(BoardChangedWithoutAChain, IsReshuffledWhenABoardClearLeavesNothingToChain) {
    EndingLevel level;
    for (const auto& kind : Booster::kinds()) level.engine.settings().setInt(kind.key, 1);
    const nlohmann::json rules = {{"isMaxMovesGame", true}, {"allowedMoves", 20}, {"scoreToReach", scoreOutOfReach}};
    const nlohmann::json layout = {{"VynBoardLayout",
                                    {{"panelArray", cells({"55555", ".....", ".....", ".....", "....."})},
                                     {"pStrength", cells({"99999", "11111", "11111", "11111", "11111"})}}}};
    ASSERT_TRUE(level.load(rulestest::squareLevel(5, 5, rules, layout), 20));
    level.ui->boostersAnim->play("Boosters Move Up");
    ASSERT_TRUE(level.settle());
    level.tapWidget("Special6Boost");
    level.backend.tap(level.pressPoint(2, 2));
    level.backend.step();
    level.backend.advance(1);
    ASSERT_EQ(level.filled(), 0) << "the board clear took every piece and nothing fell in";
    ASSERT_TRUE(level.settle());
    level.backend.advance(level.gm->noMoreMoveResetTime + 1);
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.filled(), 20);
    EXPECT_EQ(level.gm->moves, 0);
    EXPECT_FALSE(level.gm->findSuggestionMove().empty());
    EXPECT_EQ(level.ui->menuOpened, UIManager::Menu::None);
}

// A board too small for a chain ends at once; the checkerboard fixture only looks stuck: its
// reshuffle may lay a chain, so it is reshuffled and play goes on.
TEST(BoardThatCannotMove, EndsTheLevelLostOnlyWhenNoReshuffleCouldGiveAChain) {
    const struct {
        const char* what;
        nlohmann::json level;
        bool ends;
    } cases[] = {
        {"two cells, chains of three",
         {{"VynGameManager", {{"boardWidth", 2}, {"boardHeight", 1}}},
          {"VynWinningConditions", {{"isMaxMovesGame", true}, {"allowedMoves", 5}}}},
         true},
        {"a checkerboard of two colours, orthogonal steps",
         {{"VynGameManager", {{"boardWidth", 3}, {"boardHeight", 3}, {"NumOfActiveType", 2}, {"squareSwipeMode", "CrossType"}}},
          {"VynBoardLayout", {{"colorArray", {1, 2, 1, 2, 1, 2, 1, 2, 1}}}},
          {"VynWinningConditions", {{"isMaxMovesGame", true}, {"allowedMoves", 5}, {"scoreToReach", scoreOutOfReach}}}},
         false},
    };
    for (const auto& c : cases) {
        EndingLevel level;
        ASSERT_TRUE(level.load(c.level, 20)) << c.what;
        const bool ended = level.playToTheEnd(30);
        EXPECT_EQ(ended, c.ends) << c.what;
        if (!c.ends) continue;
        EXPECT_EQ(level.ui->menuOpened, UIManager::Menu::GameOverMenu) << c.what;
        EXPECT_EQ(level.gm->moves, 0) << c.what;
        level.backend.advance(3);  // the menu comes in
        EXPECT_FALSE(level.shown("BuyMoves Button1")) << c.what;
        EXPECT_FALSE(level.shown("BuyMoves Button2")) << c.what;
        EXPECT_TRUE(level.shown("Skip Level Button")) << c.what;
    }
}

// A player who leaves the game running while blocks grow with time: the board turns to blocks,
// is examined after every growth, and the level ends instead of waiting for a move forever.
TEST(BoardThatCannotMove, EndsALevelWhoseTimedGrowthTookEveryCell) {
    EndingLevel level;
    const nlohmann::json rules = {{"isMaxMovesGame", true},   {"allowedMoves", 20},   {"scoreToReach", scoreOutOfReach},
                                  {"clearBlock", true},       {"isPannelCreateForTime", true},
                                  {"timeCreateBlock", 1},     {"numCreateBlock", 2},  {"strengBlockCreate", 3}};
    const nlohmann::json layout = {{"VynBoardLayout", {{"panelArray", cells({"5..", "...", "..."})}}}};
    ASSERT_TRUE(level.load(rulestest::squareLevel(3, 3, rules, layout), 20));
    ASSERT_TRUE(level.playToTheEnd(120));
    EXPECT_EQ(level.ui->menuOpened, UIManager::Menu::GameOverMenu);
    EXPECT_EQ(level.gm->moves, 0);
    EXPECT_TRUE(level.wc->boardCannotMove);
}

}  // namespace
