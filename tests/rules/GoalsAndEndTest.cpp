// Limits, goals and the end of a level, played through the level scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RulesLevel.h"
#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Templates.h"
#include "kinds/pieces/VynHorizontalPiece.h"
#include "kinds/pieces/VynNormalPiece.h"

namespace {

using nlohmann::json;
using rulestest::cells;
using rulestest::RulesLevel;
using rulestest::squareLevel;
using Menu = UIManager::Menu;

// Group 1 lays five of a colour along the bottom row, group 2 three of another along the top row.
const std::vector<std::string> chainRows{"222...", "......", "......", "......", "11111."};
const std::vector<ArrayRef> bottomThree{{0, 0}, {1, 0}, {2, 0}};
const std::vector<ArrayRef> bottomFive{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
const std::vector<ArrayRef> topThree{{0, 4}, {1, 4}, {2, 4}};

json withRows(const std::vector<std::string>& panels = {}) {
    json layout = {{"colorArray", cells(chainRows)}};
    if (!panels.empty()) layout["panelArray"] = cells(panels);
    return {{"VynBoardLayout", layout}};
}

struct GoalCase {
    const char* name;
    json rules;                            // merged over a one-move level without a score goal
    std::vector<std::string> panels;       // the panel layout, top row first
    std::function<void(RulesLevel&)> aim;  // sets what depends on the colours drawn
    std::vector<ArrayRef> winning, losing;
};
// GoogleTest calls this when it prints a parameter; without it a failing case would show the raw
// bytes of the struct.
void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.name; }


class EachGoalKind : public testing::TestWithParam<GoalCase> {
protected:
    static json rulesOf(const GoalCase& c) {
        json rules = {{"isScoreGame", false}, {"isMaxMovesGame", true}, {"allowedMoves", 1}};
        // The case's rules come last, so they win over the defaults above them; merge_patch
        // replaces arrays such as numToGet as a whole.
        rules.merge_patch(c.rules);
        return rules;
    }
    // Returns nothing because ASSERT_TRUE can leave only a void function. A failure ends play
    // alone, and the test body still goes on to its checks.
    static void play(RulesLevel& level, const GoalCase& c, const std::vector<ArrayRef>& move) {
        ASSERT_TRUE(level.load(squareLevel(6, 5, rulesOf(c), withRows(c.panels))));
        // The aim runs after the load, because the slot number of a cell's colour is not known
        // until the pieces exist, and before the swipe that has to meet it.
        if (c.aim) c.aim(level);
        ASSERT_TRUE(level.settle());
        EXPECT_EQ(level.ui->menuOpened, Menu::None) << "nothing is met before the move";
        level.swipe(move);
        ASSERT_TRUE(level.playToTheEnd());
    }
};

// The last allowed move decides: it wins when it meets the goal, and loses otherwise.
TEST_P(EachGoalKind, IsWonByTheMoveThatMeetsItAndLostByAnother) {
    // Both halves load a level of their own, since the single allowed move is spent by the first
    // swipe. topThree lies at y = 4, away from the panels at y = 0 or 1, so it uses up the move
    // without wearing them down.
    const GoalCase& c = GetParam();
    {
        RulesLevel level;
        play(level, c, c.winning);
        EXPECT_EQ(level.ui->menuOpened, Menu::CompleteMenu);
        EXPECT_TRUE(level.wc->endGame);
        EXPECT_EQ(level.gm->gameState, VynGameState::GameOver);
        EXPECT_EQ(level.ui->stars, 1);
    }
    {
        RulesLevel level;
        play(level, c, c.losing);
        EXPECT_EQ(level.ui->menuOpened, Menu::GameOverMenu);
        EXPECT_FALSE(level.wc->endGame);
        EXPECT_EQ(level.gm->gameState, VynGameState::GameActive) << "a lost level keeps its state";
        // With the state still GameActive, canMove is what shows that a lost level takes no more
        // chains.
        EXPECT_FALSE(level.gm->canMove);
    }
}

// Shaded and locked panels sit in the bottom chain itself at (1, 0); frost, rock and block sit at
// (1, 1), next to its middle cell. "Colours" asks for 3 of the chained colour, and "Specials"
// needs the chain of five. The last argument turns the case names into test names, which must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Goals, EachGoalKind,
    testing::Values(
        GoalCase{"Shaded", {{"clearShaded", true}}, {"......", "......", "......", "......", ".1...."}, {}, bottomThree, topThree},
        GoalCase{"Locked", {{"clearLock", true}}, {"......", "......", "......", "......", ".3...."}, {}, bottomThree, topThree},
        GoalCase{"Frost", {{"clearIce", true}}, {"......", "......", "......", ".2....", "......"}, {}, bottomThree, topThree},
        GoalCase{"Rock", {{"clearRock", true}}, {"......", "......", "......", ".4....", "......"}, {}, bottomThree, topThree},
        GoalCase{"Block", {{"clearBlock", true}}, {"......", "......", "......", ".5....", "......"}, {}, bottomThree, topThree},
        GoalCase{"Colours",
                 {{"getTypesGame", true}, {"numToGet", {0, 0, 0, 0}}},
                 {},
                 [](RulesLevel& l) { l.wc->numToGet[static_cast<size_t>(l.cell(0, 0).piece()->slotNum)] = 3; },
                 bottomThree,
                 topThree},
        GoalCase{"Specials", {{"boomTarget", true}, {"boomToGet", {1, 0, 0, 0, 0}}}, {}, {}, bottomFive, topThree}),
    [](const testing::TestParamInfo<GoalCase>& info) { return info.param.name; });

TEST(ScoreGoal, IsMetByReachingTheScoreExactly) {
    // The chain of three scores 30, so a target of 30 is just met and 31 is missed by one point.
    for (const auto& [target, menu] : {std::pair{30, Menu::CompleteMenu}, std::pair{31, Menu::GameOverMenu}}) {
        SCOPED_TRACE(target);
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, {{"scoreToReach", target}, {"isMaxMovesGame", true}, {"allowedMoves", 1}},
                                           withRows())));
        ASSERT_TRUE(level.settle());
        level.swipe(bottomThree);
        ASSERT_TRUE(level.playToTheEnd());
        EXPECT_EQ(level.gm->score, 30);
        EXPECT_EQ(level.ui->menuOpened, menu);
    }
}

TEST(ScoreGoal, StarsNeedMoreThanTheFixedMilestones) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"scoreToReach", 50000}})));
    EXPECT_EQ(level.wc->scoreMilestone3, 30000);
    // A score equal to a milestone stays on the lower side: 20000 gives one star and 20001 gives
    // two.
    for (const auto& [score, stars] : {std::pair{20000, 1}, {20001, 2}, {30000, 2}, {30001, 3}}) {
        EXPECT_EQ(level.wc->starsFor(score), stars) << score;
    }
}

// A level with a large score goal sets star scores of its own; one that sets only the two-star
// score gets three stars 10000 above it, and a three-star score not above the two-star one is ignored.
TEST(ScoreGoal, ALevelMaySetItsOwnStarScores) {
    const struct {
        json given;
        int two, three;
    } cases[] = {{{{"scoreMilestone2", 200000}, {"scoreMilestone3", 300000}}, 200000, 300000},
                 {{{"scoreMilestone2", 200000}}, 200000, 210000},
                 {{{"scoreMilestone2", 200000}, {"scoreMilestone3", 150000}}, 200000, 210000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.dump());
        json rules = {{"scoreToReach", 150000}};
        // The given star scores join the score goal. In the third case 150000 is not above 200000,
        // so three stars start after 200000 + 10000: 210000 still gives two and 210001 gives
        // three.
        rules.update(c.given);
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, rules)));
        EXPECT_EQ(level.wc->starsFor(150000), 1);
        EXPECT_EQ(level.wc->starsFor(c.two), 1);
        EXPECT_EQ(level.wc->starsFor(c.two + 1), 2);
        EXPECT_EQ(level.wc->starsFor(c.three), 2);
        EXPECT_EQ(level.wc->starsFor(c.three + 1), 3);
    }
}

TEST(EndOfLevel, ALevelWithoutGoalsIsWonOnceTheBoardHasSettled) {
    RulesLevel level;
    // Switching off the score goal leaves nothing to meet, so the end check on a resting board
    // wins the level without a swipe.
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"isScoreGame", false}})));
    ASSERT_TRUE(level.playToTheEnd(5));
    EXPECT_EQ(level.ui->menuOpened, Menu::CompleteMenu);
    EXPECT_EQ(level.gm->moves, 0);
}

// Moves running out while pieces still fall: nothing ends until the board rests, and the goals the
// last move met win.
TEST(EndOfLevel, WaitsForTheBoardToSettleAfterTheLastMove) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"scoreToReach", 30}, {"isMaxMovesGame", true}, {"allowedMoves", 1}}, withRows())));
    ASSERT_TRUE(level.settle());
    level.swipe(bottomThree);
    while (level.gm->moves == 0) level.backend.step();
    // Guards the test's premise: without falling pieces the loop below would not run and would
    // prove nothing.
    ASSERT_TRUE(level.moving());
    EXPECT_FALSE(level.gm->canMove) << "no move after the last allowed one, even before the end check";
    for (int i = 0; i < 3 && level.moving(); ++i) {
        // Asks for the end check by hand on up to three frames of the fall. No move is left, yet
        // the level must stay open until the board rests.
        level.wc->CheckEndGame();
        EXPECT_FALSE(level.wc->isGameOver);
        level.backend.step();
    }
    ASSERT_TRUE(level.playToTheEnd());
    EXPECT_EQ(level.ui->menuOpened, Menu::CompleteMenu);
}

TEST(EndOfLevel, TimedLevelIsWonInTimeAndLostWhenTheTimeRunsOut) {
    // Both halves use these rules and differ by the swipe alone: three pieces score the 30 points,
    // and no swipe lets the 20 seconds run out.
    const json rules = {{"isTimerGame", true}, {"TimeGiven", 20}, {"scoreToReach", 30}};
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, rules, withRows())));
        ASSERT_TRUE(level.settle());
        level.swipe(bottomThree);
        ASSERT_TRUE(level.playToTheEnd());
        EXPECT_EQ(level.ui->menuOpened, Menu::CompleteMenu);
        EXPECT_LT(level.wc->timeKeeper, 20) << "the level ended in time";
    }
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, rules, withRows())));
        // The allowance of 30 seconds exceeds the limit of 20, so the clock decides; timeKeeper
        // then stands at 20 and does not run on.
        ASSERT_TRUE(level.playToTheEnd(30));
        EXPECT_EQ(level.ui->menuOpened, Menu::GameOverMenu);
        EXPECT_EQ(level.wc->timeKeeper, 20);
        EXPECT_EQ(level.ui->countLimitLeft->text, "0");
    }
}

// When the time is up no chain starts, and one being drawn is dropped rather than counted later.
TEST(EndOfLevel, NoChainCountsOnceTheTimeIsUp) {
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, {{"isTimerGame", true}, {"TimeGiven", 100}}, withRows())));
        ASSERT_TRUE(level.settle());
        level.swipe(bottomThree);
        while (level.gm->moves == 0) level.backend.step();
        // Pulls the limit down to one second past the time counted so far, so that it runs out
        // soon after the chain was counted. The loop below ends on the first frame at the limit,
        // where canMove is already false while isGameOver is not yet set.
        level.wc->TimeGiven = level.wc->timeKeeper + 1;
        while (level.wc->timeKeeper < level.wc->TimeGiven) level.backend.step();
        EXPECT_FALSE(level.wc->isGameOver) << "the end check comes later";
        EXPECT_FALSE(level.gm->canMove);
    }
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, {{"isTimerGame", true}, {"TimeGiven", 3}}, withRows())));
        level.backend.press(level.pressPoint(0, 0));
        level.backend.slide(level.pressPoint(1, 0));
        level.backend.slide(level.pressPoint(2, 0));
        // The finger holds a chain of three for 4 seconds, past the limit of 3. The release must
        // then count no move, so moves stays 0.
        level.backend.advance(4);
        level.backend.release();
        ASSERT_TRUE(level.playToTheEnd());
        EXPECT_EQ(level.gm->moves, 0);
        EXPECT_EQ(level.ui->menuOpened, Menu::GameOverMenu);
    }
}

int soundsNamed(RulesLevel& level, const std::string& clip) {
    int n = 0;
    for (const auto& p : level.engine.audio().played()) n += p.clip == clip;
    return n;
}

TEST(Timer, WarnsEveryOtherSecondOfTheLastFourteenOnlyInATimedLevel) {
    for (const bool timed : {true, false}) {
        SCOPED_TRACE(timed);
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, {{"isTimerGame", timed}, {"TimeGiven", 16}})));
        // 18 seconds run past the 16 given, so the warnings at 14, 12, 10, 8, 6, 4 and 2 seconds
        // left fall inside: seven. The untimed level has TimeGiven too, but without isTimerGame it
        // sounds none.
        level.backend.advance(18);
        EXPECT_EQ(soundsNamed(level, "timeOff"), timed ? 7 : 0);  // at 14, 12, … 2 seconds left
    }
}

TEST(Timer, StandsStillWhileAScreenHoldsTheLevelAndCreationsWaitWhilePaused) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"isTimerGame", true}, {"TimeGiven", 100}})));
    ASSERT_TRUE(level.settle());
    const float counted = level.wc->timeKeeper;
    level.ui->isBusy = true;
    level.backend.advance(3);
    EXPECT_EQ(level.wc->timeKeeper, counted);
    level.ui->isBusy = false;
    // The two flags hold different clocks: isBusy stops the level's time, while isPause lets
    // timeKeeper count 3 more seconds and stops timeKeeperCreatePanel.
    level.ui->isPause = true;
    const int created = level.wc->timeKeeperCreatePanel;
    level.backend.advance(3);
    EXPECT_EQ(level.wc->timeKeeper, counted + 3);
    EXPECT_EQ(level.wc->timeKeeperCreatePanel, created);
}

TEST(Timer, MoveLevelWarnsOfItsLastTenMoves) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"isMaxMovesGame", true}, {"allowedMoves", 11}}, withRows())));
    ASSERT_TRUE(level.settle());
    level.swipe(bottomThree);
    ASSERT_TRUE(level.settle());
    level.backend.advance(1.1);  // a pass of the status routine
    EXPECT_EQ(soundsNamed(level, "movesOff"), 1);
    EXPECT_EQ(level.ui->countLimitLeft->text, "10");
}

// Leftovers turn into line pieces and bombs: a last part of the moves buys one, of the seconds none.
struct Leftover {
    bool timed;
    float left;
    // One special costs 5 moves or 5 seconds. 7 moves go 7, 2, -3 and make two, as a remainder
    // still buys one; 12 seconds go 12, 7, 2 and make two, as the last 2 seconds buy none.
    int specials;
};

TEST(Finale, TurnsLeftoverMovesAndSecondsIntoSpecials) {
    for (const Leftover& c : {Leftover{false, 7, 2}, Leftover{false, 5, 1}, Leftover{true, 12, 2}, Leftover{true, 7, 1}}) {
        SCOPED_TRACE(testing::Message() << (c.timed ? "seconds " : "moves ") << c.left);
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, {{"scoreToReach", 100000}})));
        ASSERT_TRUE(level.settle());
        VynWinningConditions& wc = *level.wc;
        if (c.timed) {
            // The limit is set from the time already counted, so that c.left seconds remain; the
            // other branch does the same with one move made and 1 + c.left allowed.
            wc.TimeGiven = wc.timeKeeper + c.left;
        } else {
            level.gm->moves = 1;
            wc.allowedMoves = 1 + static_cast<int>(c.left);
        }
        const float timeBefore = wc.timeKeeper;
        // Each successful conversion makes one special, and the loop runs until a call returns
        // false, so `made` must agree with the specials found on the board.
        int made = 0;
        while (c.timed ? wc.convertTime() : wc.convertMoves()) ++made;
        EXPECT_EQ(made, c.specials);
        EXPECT_EQ(level.piecesOf("VynHorizontalPiece") + level.piecesOf("VynVerticalPiece") + level.piecesOf("VynBombPiece"),
                  c.specials);
        if (c.timed) {
            EXPECT_FLOAT_EQ(wc.timeKeeper, timeBefore + 5.0f * c.specials);
        }
        EXPECT_EQ(wc.numBoom, std::vector<int>(5, 0)) << "specials of the finale do not count for the goals";
    }
}

TEST(Finale, PopsEverySpecialOneAtATimeBeforeTheCompletionMenu) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"scoreToReach", 30}, {"isMaxMovesGame", true}, {"allowedMoves", 8}}, withRows())));
    ASSERT_TRUE(level.settle());
    level.swipe(bottomThree);
    bool finaleMadeSpecials = false;
    // Steps by frames, as the specials exist only between their making and their popping and would
    // be gone once the menu is open. The 120 seconds bound the loop if no menu comes.
    for (double t = 0; t < 120 && level.ui->menuOpened == Menu::None; t += engine::HeadlessBackend::frameTime) {
        level.backend.step();
        finaleMadeSpecials = finaleMadeSpecials || level.piecesOf("VynHorizontalPiece") + level.piecesOf("VynVerticalPiece") +
                                                           level.piecesOf("VynBombPiece") >= 2;
    }
    ASSERT_EQ(level.ui->menuOpened, Menu::CompleteMenu);
    EXPECT_TRUE(finaleMadeSpecials) << "7 moves left at 5 per special make two";
    EXPECT_FALSE(level.wc->hasRemainingSpecials());
    EXPECT_GT(level.gm->score, 30) << "what the finale sets off scores";
    // One of the 8 moves was played and two specials cost 5 each: 8 - 10 = -2. The conversion
    // lowers allowedMoves and may take it below zero.
    EXPECT_EQ(level.wc->allowedMoves, -2);
}

TEST(SpecialGoal, CountsSpecialsMadeByChainsFromTheFirstCounterShown) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"boomTarget", true}, {"boomToGet", {2, 0, 1, 0, 0}}}, withRows())));
    ASSERT_TRUE(level.settle());
    ASSERT_NE(level.ui->countDownBoomText[0], nullptr);
    EXPECT_EQ(level.ui->countDownBoomText[0]->text, "2");
    EXPECT_EQ(level.ui->countDownBoomText[2]->text, "1");
    EXPECT_EQ(level.ui->countDownBoomText[1], nullptr) << "a kind with nothing to make has no counter";
    level.swipe(bottomFive);
    // numBoom is checked 0.3 seconds after the swipe and the label 1.5 seconds later. The label
    // shows what is still to make: 2 - 1 = 1.
    level.backend.advance(0.3);
    EXPECT_EQ(level.wc->numBoom, (std::vector<int>{1, 0, 0, 0, 0}));
    level.backend.advance(1.5);
    EXPECT_EQ(level.ui->countDownBoomText[0]->text, "1");
}

// A treasure kind whose skin is tagged as treasure kind 0; goal cell at the bottom of column 0.
TEST(TreasureGoal, IsCollectedOnceTheTreasureRestsOnItsGoalCell) {
    RulesLevel level;
    // The template must be known before the load, because skinSquare in the level names it.
    level.engine.templates().add("test.treasure", [](engine::GameObject& o) {
        o.setTag("1");
        o.addComponent<engine::SpriteRenderer>();
    });
    json extra = withRows();
    extra["pieceTypes"] = {{{"class", "VynNormalPiece"}, {"scorePerPiece", 10}},
                           {{"class", "VynTreasurePiece"}, {"isSpecial", true}, {"skinSquare", {"test.treasure"}}}};
    extra["VynBoardLayout"]["colorArray"] = cells({"......", "......", "1.....", "1.....", "1....."});
    // The 1 picks the second entry of pieceTypes, the treasure, and puts it at (0, 3), on top of
    // three pieces of one colour. Swiping those three lets it fall to the goal cell (0, 0).
    extra["VynBoardLayout"]["pieceArray"] = cells({"......", "1.....", "......", "......", "......"});
    const json rules = {{"isScoreGame", false},
                        {"isTreasureGame", true},
                        {"chanceToSpawn", 0},
                        {"treasureLimit", {1, 0, 0, 0}},
                        {"treasureGoal", {{0, 0}}}};
    ASSERT_TRUE(level.load(squareLevel(6, 5, rules, extra)));
    ASSERT_TRUE(level.settle());
    ASSERT_EQ(level.wc->treasureList.size(), 1u);
    level.swipe({{0, 0}, {0, 1}, {0, 2}});
    // While it falls onto the goal cell it is not collected.
    bool sawItFalling = false;
    while (level.wc->numTreasure[0] == 0 && level.ui->menuOpened == Menu::None) {
        level.backend.step();
        const VynBoard& goal = level.cell(0, 0);
        // The goal cell already holds the treasure while isFalling is set. CheckTreasure, called
        // at that moment, must leave the count at 0.
        if (goal.isFalling && goal.pd() && level.piecesOf("VynTreasurePiece") == 1 &&
            content::pieceClassName(*goal.pd()) == "VynTreasurePiece") {
            sawItFalling = true;
            level.wc->CheckTreasure();
            EXPECT_EQ(level.wc->numTreasure[0], 0);
        }
        ASSERT_LT(level.engine.clock().time(), 60);
    }
    // Without this the test would pass even if no frame had caught the treasure falling.
    EXPECT_TRUE(sawItFalling);
    EXPECT_EQ(level.piecesOf("VynTreasurePiece"), 0) << "collected: it leaves the board";
    EXPECT_TRUE(level.wc->treasureList.empty());
    ASSERT_TRUE(level.playToTheEnd());
    EXPECT_EQ(level.ui->menuOpened, Menu::CompleteMenu);
}

// A special that cannot be chained would hold a treasure above it until some power happened to hit
// it; in the sample level the line pieces join chains of their colour.
TEST(TreasureGoal, TheSampleLevelsLinePieceUnderATreasureGoesWithAChainOfItsColour) {
    RulesLevel level;
    ASSERT_TRUE(level.loadSample("rules-goal-treasures-6x7.json"));
    ASSERT_TRUE(level.settle());
    const auto isTreasure = [&](int x, int y) {
        const VynBoard& c = level.cell(x, y);
        return c.pd() && content::pieceClassName(*c.pd()) == "VynTreasurePiece";
    };
    ASSERT_TRUE(isTreasure(1, 6));
    // Read before the cells are converted, so that the two plain pieces and the line piece between
    // them share one colour and can form a chain.
    const int colour = level.cell(1, 5).piece()->slotNum;
    auto* plain = level.gm->pieceManager->getComponent<VynNormalPiece>();
    auto* line = level.gm->pieceManager->getComponent<VynHorizontalPiece>();
    ASSERT_TRUE(plain && line);
    level.cell(0, 5).convertToSpecialNoDestroy(plain, colour);
    level.cell(2, 5).convertToSpecialNoDestroy(plain, colour);
    level.cell(1, 5).convertToSpecialNoDestroy(line, colour);
    ASSERT_TRUE(level.settle());  // a changed board is examined again before a swipe may begin
    level.swipe({{0, 5}, {1, 5}, {2, 5}});
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_FALSE(isTreasure(1, 6)) << "the treasure came down";
}

TEST(TreasureGoal, ChanceToSpawnIsOneInTheTruncatedInverse) {
    // The odds are one in 100 / chance with the fraction dropped: 30 gives 100 / 30 = 3, and 40
    // gives 2, so a chance of 40 says yes about half the time.
    for (const auto& [chance, oneIn] : {std::pair{10, 10}, {30, 3}, {40, 2}, {100, 1}}) {
        SCOPED_TRACE(chance);
        RulesLevel level;
        json extra;
        extra["pieceTypes"] = {{{"class", "VynNormalPiece"}}, {{"class", "VynTreasurePiece"}, {"isSpecial", true}}};
        ASSERT_TRUE(level.load(squareLevel(4, 4,
                                           {{"isTreasureGame", true},
                                            {"chanceToSpawn", chance},
                                            {"numOfTreasures", 400},
                                            {"maxOnScreen", 400},
                                            {"treasureLimit", {1, 0, 0, 0}},
                                            {"treasureGoal", {{0, 0}}}},
                                           extra)));
        int yes = 0;
        constexpr int draws = 6000;
        for (int i = 0; i < draws; ++i) yes += level.wc->canSpawnTreasure();
        // The tolerance is 15 percent plus 1: for one in 3, 6000 / 3 = 2000 yeses are expected and
        // 1699 to 2301 pass.
        EXPECT_NEAR(yes, draws / oneIn, draws / oneIn * 0.15 + 1);
    }
}

}  // namespace
