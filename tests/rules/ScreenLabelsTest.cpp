// What the in-level screen shows for the level rules: moves or time left, the level, the goal
// counters, and the menus that close a level.
#include <gtest/gtest.h>

#include "RulesLevel.h"

namespace {

using nlohmann::json;
using rulestest::cells;
using rulestest::RulesLevel;
using rulestest::squareLevel;

// UIManager turns the state of a loaded level into label texts, counter marks and menus, and these
// tests read the result back from its members and from the scene. Two static formatters, for the
// time left and for the level label, are called directly with values on either side of their
// boundaries. The other tests load a 4 by 4 level through RulesLevel and write the score, moves,
// time or counts straight into `gm` and `wc`. Such a write reaches the screen through the matching
// UIManager call, so that call has to come before the label is read. The menus also need the
// backend to advance, because they open after a delay.
TEST(ScreenLabels, TimeLeftReadsSecondsOrMinutesAndSeconds) {
    // Fractions are dropped and seconds are not padded: 125 is 2 minutes and 5 seconds, hence
    // "2:5". The minutes form starts just above 59, so 59.5 reads "0:59" while 59.0 reads "59".
    // Below zero the text is empty.
    for (const auto& [left, text] : {std::pair{125.0f, "2:5"}, {59.5f, "0:59"}, {59.0f, "59"}, {0.0f, "0"}, {-0.5f, ""}})
        EXPECT_EQ(UIManager::timeLeftText(left), text) << left;
}

TEST(ScreenLabels, LimitLeftShowsTimeOrMovesAndKeepsItsTextOnceTimeIsOver) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, {{"isTimerGame", true}, {"TimeGiven", 200}})));
    // `timeKeeper` counts the time used, so 200 - 75 leaves 125 seconds.
    level.wc->timeKeeper = 75;
    level.ui->LimitLeft();
    EXPECT_EQ(level.ui->limitText->text, "Time");
    EXPECT_EQ(level.ui->countLimitLeft->text, "2:5");
    // One second past the limit leaves -1, for which the formatter would give an empty text;
    // LimitLeft must keep the last one instead.
    level.wc->timeKeeper = 201;
    level.ui->LimitLeft();
    EXPECT_EQ(level.ui->countLimitLeft->text, "2:5");

    RulesLevel moves;
    ASSERT_TRUE(moves.load(squareLevel(4, 4, {{"isMaxMovesGame", true}, {"allowedMoves", 20}})));
    // Moves are counted upwards as well: 20 allowed less 7 made shows 13.
    moves.gm->moves = 7;
    moves.ui->LimitLeft();
    EXPECT_EQ(moves.ui->limitText->text, "Move");
    EXPECT_EQ(moves.ui->countLimitLeft->text, "13");
}

TEST(ScreenLabels, ALevelWithoutALimitShowsItFromTheStart) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, json::object()), 1, 0));
    // LimitLeft is not called here, so loading alone must have set both texts.
    EXPECT_EQ(level.ui->limitText->text, "Move");
    EXPECT_EQ(level.ui->countLimitLeft->text, "∞");
}

// The bar spans the highest threshold; each star stands at its own and lights once earned.
TEST(ScreenLabels, TheScoreBarFillsTowardsTheStars) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, {{"isScoreGame", true}, {"scoreToReach", 12000}})));
    UIManager& ui = *level.ui;
    ASSERT_NE(ui.scoreBarFill, nullptr);
    EXPECT_EQ(ui.scoreTarget->text, "12000");
    // The full width belongs to the parent of the fill, since the fill itself changes size with
    // the score.
    const float width = ui.scoreBarFill->transform().parent()->gameObject().getComponent<engine::RectTransform>()->sizeDelta.x;
    // A star's place is read from its parent; the star object itself is what gets switched on and
    // off.
    const auto starX = [&ui](size_t i) {
        return ui.scoreStars[i]->transform().parent()->gameObject().getComponent<engine::RectTransform>()->anchoredPosition.x;
    };
    struct Case {
        long long score;
        float filled;
        std::array<bool, 3> lit;
    };
    // The full bar is worth 30000, so 12000 fills 0.4 of it and 45000 is held at 1. The first star
    // lights on exactly 12000, but the second is still dark at 20000 and needs 20001.
    for (const Case& c : {Case{0, 0, {false, false, false}}, Case{12000, 0.4f, {true, false, false}},
                          Case{20000, 2 / 3.0f, {true, false, false}}, Case{20001, 20001 / 30000.0f, {true, true, false}},
                          Case{45000, 1, {true, true, true}}}) {
        SCOPED_TRACE(c.score);
        level.gm->score = c.score;
        ui.Score();
        EXPECT_NEAR(ui.scoreBarFill->sizeDelta.x, width * c.filled, 0.01f);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ui.scoreStars[i]->activeSelf(), c.lit[i]) << "star " << i + 1;
    }
    // The stars stand at the same fractions the fill reaches: 12000, 20000 and 30000 out of 30000.
    EXPECT_NEAR(starX(0), width * 0.4f, 0.01f);
    EXPECT_NEAR(starX(1), width * 2 / 3.0f, 0.01f);
    EXPECT_NEAR(starX(2), width, 0.01f);

    RulesLevel goals;
    ASSERT_TRUE(goals.load(squareLevel(4, 4, {{"isScoreGame", false}, {"getTypesGame", true}, {"numToGet", {3, 0, 0, 0}}})));
    EXPECT_EQ(goals.ui->scoreBarFill, nullptr);
    EXPECT_EQ(goals.engine.activeScene().find("Score Bar"), nullptr) << "removed with the target";
}

TEST(ScreenLabels, TheLevelLabelIsWorldAndLevel) {
    // A world holds 100 levels and both numbers count from 1: for 1437, 1436 / 100 + 1 is world 15
    // and 1436 % 100 + 1 is level 37. Taking the 1 off first is what keeps 100 in world 1 and 1500
    // in world 15.
    for (const auto& [buildIndex, text] : {std::pair{1437, "15-37"}, {100, "1-100"}, {101, "2-1"}, {1, "1-1"}, {1500, "15-100"}})
        EXPECT_EQ(UIManager::levelLabel(buildIndex), text) << buildIndex;
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, json::object()), 1437));
    EXPECT_EQ(level.ui->levelText->text, "15-37");
}

// Counters of goals the level does not set are removed; those kept show what is left from the
// start, and a mark once nothing is.
TEST(ScreenLabels, OnlyTheLevelsGoalsKeepACounter) {
    RulesLevel level;
    // Each entry of `numToGet` is the goal for the type at that index; a zero means no goal, so
    // the counters at 1 and 3 must go.
    const json rules = {{"isScoreGame", false}, {"clearRock", true}, {"getTypesGame", true}, {"numToGet", {2, 0, 1, 0}}};
    // The single "4" cell is the one rock that the rock counter is expected to show.
    ASSERT_TRUE(level.load(squareLevel(4, 4, rules, {{"VynBoardLayout", {{"panelArray", cells({"....", ".4..", "....", "...."})}}}})));
    UIManager& ui = *level.ui;
    EXPECT_EQ(ui.scoreTarget, nullptr);
    EXPECT_EQ(ui.shadedTargetText, nullptr);
    EXPECT_EQ(ui.checkShadedFinishObj, nullptr);
    EXPECT_EQ(level.engine.activeScene().find("Shaded Target"), nullptr);
    ASSERT_NE(ui.rockTargetText, nullptr);
    EXPECT_TRUE(ui.rockTargetText->transform().parent()->gameObject().activeSelf()) << "shown once counted";
    EXPECT_EQ(ui.rockTargetText->text, "1");
    EXPECT_EQ(ui.countDownTypeText[0]->text, "2");
    EXPECT_EQ(ui.countDownTypeText[2]->text, "1");
    EXPECT_EQ(ui.countDownTypeText[1], nullptr);
    EXPECT_EQ(ui.countDownTypeText[3], nullptr);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ui.cdTreasureText[i], nullptr);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ui.countDownBoomText[i], nullptr);
    // The three kept stand side by side.
    const auto tileX = [](engine::Label* label) {
        return label->transform().parent()->gameObject().getComponent<engine::RectTransform>()->anchoredPosition.x;
    };
    const float rock = tileX(ui.rockTargetText), first = tileX(ui.countDownTypeText[0]), third = tileX(ui.countDownTypeText[2]);
    EXPECT_LT(rock, first);
    EXPECT_LT(first, third);
    // Positions are measured from the middle of the row, so the outer two counters cancel out when
    // the row is centred.
    EXPECT_FLOAT_EQ(rock + third, 0) << "centred";

    level.wc->rockLeft = 0;
    ui.ClearRock();
    EXPECT_EQ(ui.rockTargetText->text, "");
    EXPECT_TRUE(ui.checkRockFinishObj->activeSelf());
    // `matchCount` rises towards the goal. Type 2 wanted 1 and now has it, so its text gives way
    // to the mark; type 0 still lacks 2 and keeps its mark hidden.
    level.gm->matchCount[2] = 1;
    ui.GetTypeGame();
    EXPECT_EQ(ui.countDownTypeText[2]->text, "");
    EXPECT_TRUE(ui.checkTypeFinish[2]->activeSelf());
    EXPECT_FALSE(ui.checkTypeFinish[0]->activeSelf());
}

TEST(ScreenLabels, TheMenusOpenAfterTheirPauses) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, {{"scoreToReach", 25000}})));
    level.gm->score = 25000;
    level.ui->CompleteMenu();
    EXPECT_TRUE(level.ui->shadowMenu->activeSelf());
    // The stars are already counted when CompleteMenu returns, before the menu itself is visible.
    EXPECT_EQ(level.ui->stars, 2);
    // The two advances bracket the pause: the menu is still closed after 1.4 s and open by 1.6 s.
    level.backend.advance(1.4);
    EXPECT_FALSE(level.ui->completeMenu->activeSelf());
    level.backend.advance(0.2);
    EXPECT_TRUE(level.ui->completeMenu->activeSelf());
    EXPECT_TRUE(level.ui->isBusy) << "the menu holds the level";

    RulesLevel lost;
    ASSERT_TRUE(lost.load(squareLevel(4, 4, json::object())));
    lost.ui->GameOverMenu();
    EXPECT_TRUE(lost.ui->shadowMenu->activeSelf());
    EXPECT_EQ(lost.ui->boostersAnim->currentState(), "Boosters Move Down");
    // The losing menu waits longer, opening between 1.8 and 2.0 s, while the shadow and the
    // boosters' animation start at once.
    lost.backend.advance(1.8);
    EXPECT_FALSE(lost.ui->gameOverMenu->activeSelf());
    lost.backend.advance(0.2);
    EXPECT_TRUE(lost.ui->gameOverMenu->activeSelf());
    EXPECT_FALSE(lost.gm->canMove);
}

}  // namespace
