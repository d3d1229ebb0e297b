// The level select of a world: which levels open, the stars they show, what a tap loads, the
// paging of the five pages and the way back.
#include <cmath>

#include "progression/LevelButton.h"
#include "progression/LevelManager.h"
#include "progression/ScrollingSnap.h"
#include "tests/progression/MenuScene.h"

namespace {

using menustest::MenuScene;

struct LevelSelect : ::testing::Test, MenuScene {
    void openWorld(int world, int totalLevelOpen) {
        store().setInt(keys::TotalLevelOpen, totalLevelOpen);
        open("Maps " + std::to_string(world));
    }
    LevelButton& level(int n) { return *require("Level " + std::to_string(n) + " Button").getComponent<LevelButton>(); }
    bool playable(int n) {
        LevelButton& lv = level(n);
        return lv.unlocked == 1 && !lv.Lock->activeSelf() && button("Level " + std::to_string(n) + " Button").interactable;
    }
    int starsShown(int n) {
        LevelButton& lv = level(n);
        return lv.Star1->activeSelf() + lv.Star2->activeSelf() + lv.Star3->activeSelf();
    }
    ScrollingSnap& snap() { return *require("Pages").getComponent<ScrollingSnap>(); }
    // A finger dragged sideways across the pages by `pixels` (negative: to the left), then lifted.
    void swipePages(float pixels) {
        const engine::Rect r = require("Level Pages").getComponent<engine::RectTransform>()->screenRect();
        const engine::Vec2 from{r.x + r.w / 2, r.y + r.h * 0.1f};
        engine.input().pointerDown(from);
        backend.step();
        for (int i = 1; i <= 20; ++i) {
            engine.input().pointerMove({from.x + pixels * static_cast<float>(i) / 20, from.y});
            backend.step();
        }
        engine.input().pointerUp({from.x + pixels, from.y});
        backend.step();
    }
};

TEST_F(LevelSelect, WithNothingWonOnlyTheFirstLevelOfTheFirstWorldOpensAndItLoadsOnce) {
    openWorld(1, 0);
    EXPECT_EQ(text("Title"), "WORLD 1");
    EXPECT_TRUE(playable(1));
    EXPECT_EQ(starsShown(1), 0);
    EXPECT_EQ(level(1).LevelText->text, "1");
    for (int n : {2, 20, 100}) {
        EXPECT_FALSE(playable(n)) << n;
        EXPECT_EQ(level(n).LevelText->text, "") << "a locked level shows its lock, not its number";
    }
    tap("Level 2 Button");
    backend.step(3);
    EXPECT_EQ(sceneName(), "Maps 1");

    // Two taps before the level has loaded.
    const engine::Rect r = require("Level 1 Button").getComponent<engine::RectTransform>()->screenRect();
    const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    for (int i = 0; i < 2; ++i) {
        engine.input().pointerDown(centre);
        engine.input().pointerUp(centre);
    }
    backend.step(3);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(levelLoads, (std::map<int, int>{{1, 1}}));
}

TEST_F(LevelSelect, TheFirstLevelOfAWorldOpensWithItAndTheRestFollowTheLevelsWon) {
    openWorld(2, 101);
    EXPECT_EQ(text("Title"), "WORLD 2");
    EXPECT_TRUE(playable(1));
    EXPECT_FALSE(playable(2));
    tap("Level 1 Button");
    backend.step(2);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 101);

    // Past the whole world, every level of it is open; the next world starts at its first level.
    openWorld(1, 350);
    EXPECT_TRUE(playable(100));
    openWorld(4, 350);
    EXPECT_TRUE(playable(50));
    EXPECT_FALSE(playable(51));
    openWorld(5, 350);
    EXPECT_TRUE(playable(1));
    EXPECT_FALSE(playable(2));
    openWorld(15, 1500);
    EXPECT_TRUE(playable(100));
}

TEST_F(LevelSelect, StarsComeFromTheLevelsOwnKeyAndOnlyOneToThreeShow) {
    const std::map<int, int> stored{{21, 0}, {22, 1}, {23, 2}, {24, 3}, {25, 4}, {26, -1}, {37, 2}};
    for (const auto& [n, stars] : stored) store().setInt(keys::levelStars(200 + n), stars);
    store().setInt(keys::levelStars(37), 3);  // world 1's level 37 is not world 3's
    openWorld(3, 240);
    const std::map<int, int> shownStars{{21, 0}, {22, 1}, {23, 2}, {24, 3}, {25, 0}, {26, 0}, {37, 2}, {38, 0}};
    for (const auto& [n, stars] : shownStars) EXPECT_EQ(starsShown(n), stars) << "level " << n;
    EXPECT_FALSE(playable(41));
}

TEST_F(LevelSelect, SwipingTurnsThePageWhichSettlesCentredAndItsLevelsCanBeTapped) {
    openWorld(3, 240);
    ScrollingSnap& pages = snap();
    ASSERT_EQ(pages.pannelsPos.size(), 5u);
    EXPECT_EQ(pages.selectedPannelID, 0);
    const float step = 400 + 60;  // a page and the gap after it
    for (int j = 0; j < 5; ++j) EXPECT_FLOAT_EQ(pages.pannelsPos[static_cast<size_t>(j)].x, -step * static_cast<float>(j));

    // Level 37 is on the second page, out of sight until the page turns.
    swipePages(-0.4f * static_cast<float>(engine.screenWidth()));
    backend.advance(1.5);
    EXPECT_FALSE(pages.isScrolling);
    EXPECT_EQ(pages.selectedPannelID, 1);
    EXPECT_NEAR(pages.contentRect->anchoredPosition.x, -step, 1.0f);
    EXPECT_NEAR(pages.pannelScale[1].x, 1.3f, 0.01f) << "the page in the middle is shown larger";
    EXPECT_NEAR(pages.pannelScale[0].x, 0.8f, 0.01f);

    tap("Level 37 Button");
    backend.step(2);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 237);
}

TEST_F(LevelSelect, AShortDragOrAHalfwayStopSettlesOnTheEarlierPageAndTheEndsHoldTheContent) {
    openWorld(1, 100);
    ScrollingSnap& pages = snap();
    swipePages(-40);
    backend.advance(1.5);
    EXPECT_EQ(pages.selectedPannelID, 0);
    EXPECT_NEAR(pages.contentRect->anchoredPosition.x, 0, 1.0f);

    // Halfway between two pages the earlier one wins.
    pages.contentRect->anchoredPosition.x = -(400 + 60) / 2.0f;
    backend.advance(1.5);
    EXPECT_EQ(pages.selectedPannelID, 0);
    EXPECT_NEAR(pages.contentRect->anchoredPosition.x, 0, 1.0f);

    // Past the first page the content comes back; past the last it stays on the last.
    swipePages(300);
    backend.advance(1.5);
    EXPECT_NEAR(pages.contentRect->anchoredPosition.x, 0, 1.0f);
    for (int i = 0; i < 6; ++i) {
        swipePages(-0.6f * static_cast<float>(engine.screenWidth()));
        backend.advance(1.0);
    }
    backend.advance(1.0);
    EXPECT_EQ(pages.selectedPannelID, 4);
    EXPECT_NEAR(pages.contentRect->anchoredPosition.x, pages.pannelsPos[4].x, 1.0f);
}

TEST_F(LevelSelect, BackAndTheBackKeyLeaveForTheMainMenu) {
    openWorld(5, 0);
    key(engine::Key::Escape);
    backend.step(2);
    EXPECT_EQ(sceneName(), "Start");
    openWorld(5, 0);
    tap("Back Button");
    backend.step(2);
    EXPECT_EQ(sceneName(), "Start");
}

// Screens set to the two worlds without levels keep their title and load nothing.
TEST_F(LevelSelect, AScreenOfAWorldWithoutLevelsLoadsNothing) {
    openWorld(1, 1500);
    auto* manager = require("LevelManager").getComponent<LevelManager>();
    manager->ChooseMaps = LevelManager::Maps::Maps16;
    manager->title->text = "Bonus";
    manager->TitleMaps();
    EXPECT_EQ(manager->title->text, "Bonus");
    manager->LoadLevels(1);
    backend.step(3);
    EXPECT_EQ(sceneName(), "Maps 1");
    EXPECT_TRUE(levelLoads.empty());
}

}  // namespace
