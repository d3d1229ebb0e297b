// The menus that close a level: what they show, what they play and where their buttons lead.
#include "tests/rules/RulesLevel.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "progression/LoseMenu.h"
#include "progression/WinMenu.h"

namespace {

using rulestest::RulesLevel;

// Plays sample levels to their end and works the menu that opens. A test loads its level first, as
// gm and ui are used from the loaded scene.
struct EndMenus : ::testing::Test {
    RulesLevel level;

    // Looks through the clips started so far, so a sound that has already ended still counts.
    bool played(const std::string& clip) {
        const auto& all = level.engine.audio().played();
        return std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.clip == clip; });
    }
    // A tap in the middle of the named button of the open menu.
    void tap(const std::string& button) {
        engine::GameObject* o = level.engine.activeScene().find(button);
        ASSERT_NE(o, nullptr) << button;
        const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
        const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        // Press and release fall in separate steps, and three more steps let the click take
        // effect.
        level.engine.input().pointerDown(centre);
        level.backend.step();
        level.engine.input().pointerUp(centre);
        level.backend.step(3);
    }
    // A second level behind the first, for the way on.
    void registerSecondLevel() {
        // The level is dumped to text and parsed, so it goes through the same parser as a level
        // file.
        const auto second = content::parseLevel(rulestest::squareLevel(5, 5, {{"isMaxMovesGame", true}}).dump(), "second.json");
        ASSERT_TRUE(second.ok());
        // Index 2 follows the sample at index 1, which is where the Next Button has to lead.
        content::registerLevelScene(level.engine.scenes(), "second", 2, std::make_shared<const content::LevelData>(*second.level), content::playAtOnce);
    }
};

TEST_F(EndMenus, TheCompleteMenuShowsTheScoreAndStarsStoresThemAndLeadsToTheNextLevel) {
    ASSERT_TRUE(level.loadSample("rules-moves-6x6.json"));
    registerSecondLevel();
    // Four ready chains reach the score.
    for (int y : {5, 4}) {
        // Rows 5 and 4 each hold two chains, in columns 0 to 2 and 3 to 5. The board has to settle
        // after each swipe before the next chain is drawn.
        level.swipe({{0, y}, {1, y}, {2, y}});
        level.settle();
        level.swipe({{3, y}, {4, y}, {5, y}});
        level.settle();
    }
    ASSERT_TRUE(level.playToTheEnd()) << level.gm->score << " after " << level.gm->moves;
    level.backend.advance(2);

    auto* win = level.ui->completeMenu->getComponent<WinMenu>();
    ASSERT_TRUE(level.ui->completeMenu->activeInHierarchy());
    EXPECT_EQ(win->scoreWin->text, std::to_string(level.gm->score));
    // 20000 is the second milestone; the single star expected below holds only under it.
    EXPECT_LT(level.gm->score, 20000);
    EXPECT_TRUE(win->star[0]->activeInHierarchy());
    EXPECT_FALSE(win->star[1]->activeInHierarchy()) << "one star below the second milestone";
    EXPECT_FALSE(win->star[2]->activeInHierarchy());
    EXPECT_TRUE(played("winGame"));
    EXPECT_TRUE(level.ui->isBusy);

    // The stars go under Level plus the build index, here one star for level 1, and the next level
    // is opened.
    EXPECT_EQ(level.engine.settings().getInt("Level1"), 1);
    EXPECT_EQ(level.engine.settings().getInt("TotalLevelOpen"), 2);

    tap("Next Button");
    level.backend.advance(1);
    EXPECT_EQ(level.engine.scenes().activeBuildIndex(), 2);
}

TEST_F(EndMenus, TheGameOverMenuStopsPlayAndItsRetryStartsTheLevelAgain) {
    ASSERT_TRUE(level.loadSample("rules-timed-6x6.json"));
    ASSERT_TRUE(level.playToTheEnd());
    level.backend.advance(3);
    ASSERT_TRUE(level.ui->gameOverMenu->activeInHierarchy());
    EXPECT_FALSE(level.gm->canMove);
    EXPECT_TRUE(played("LoseGame"));
    // Only the mention of time is checked, so the rest of the wording may change.
    EXPECT_NE(level.engine.activeScene().find("Reason")->getComponent<engine::Label>()->text.find("time"), std::string::npos);

    tap("Retry Button");
    level.backend.advance(1);
    // Retry builds the level anew, so from here on objects are looked up in the active scene; the
    // pointers kept in level belong to the scene before it.
    engine::GameObject* panel = level.engine.activeScene().find("GameManagerPanel");
    ASSERT_NE(panel, nullptr);
    const auto* rules = panel->getComponent<VynWinningConditions>();
    EXPECT_FALSE(rules->isGameOver) << "a fresh level";
    // One second has been played since the retry, so the bound leaves room for one more tick but
    // not for the old clock.
    EXPECT_LE(rules->timeKeeper, 2) << "the clock starts again";
    EXPECT_FALSE(level.engine.activeScene().find("GUI")->getComponent<UIManager>()->gameOverMenu->activeSelf());
    EXPECT_EQ(level.engine.scenes().activeBuildIndex(), 1);
}

}  // namespace
