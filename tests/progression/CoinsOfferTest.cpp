// The offer of a lost level: more moves or seconds, each once a level, or the next level, for coins.
#include "tests/rules/RulesLevel.h"

#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/CoinsMenuPlay.h"

namespace {

using rulestest::RulesLevel;

// Null counts as not shown, so the result of find() can be passed straight in.
bool shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

// A level set up to be lost. The constructor stores the coins and loads the level, move() or the
// clock uses up what the level allows, and lose() waits for the game over menu; the offers are
// called after that.
struct LostLevel {
    RulesLevel level;
    CoinsMenuPlay* offers = nullptr;

    // A level lost once its moves are made (or its time is out), with `coins` to spend. Two colours
    // keep a straight chain of three on the board.
    LostLevel(int coins, const nlohmann::json& rules, int buildIndex = 5) {
        level.engine.settings().setInt("Coins", coins);
        const nlohmann::json twoColours = {{"VynGameManager", {{"NumOfActiveType", 2}}}};
        EXPECT_TRUE(level.load(rulestest::squareLevel(6, 6, rules, twoColours), buildIndex));
        offers = level.ui->gameOverMenu->getComponent<CoinsMenuPlay>();
    }
    // Plays one chain and waits for the board to settle, which spends one move.
    void move() {
        const auto chain = level.aChainOfThree();
        ASSERT_FALSE(chain.empty());
        level.swipe(chain);
        level.settle();
    }
    // The order matters: the level is played out first, then the kind of menu is checked, and then
    // 2.5 s pass for it to appear. The first failure ends the chain.
    bool lose() { return level.playToTheEnd() && level.ui->menuOpened == UIManager::Menu::GameOverMenu && waitForMenu(); }
    bool waitForMenu() {
        level.backend.advance(2.5);
        return shown(level.ui->gameOverMenu);
    }
    engine::GameObject* object(const std::string& name) { return level.engine.activeScene().find(name); }
    int coins() { return level.engine.settings().getInt("Coins"); }
};

// The score target is far beyond what one move or the bought ones bring, so such a level ends
// lost.
const nlohmann::json oneMove = {{"isMaxMovesGame", true}, {"allowedMoves", 1}, {"scoreToReach", 1000000}};

TEST(CoinsOffer, MoreMovesAreBoughtOnceEachAndPlayGoesOn) {
    LostLevel lost(300, oneMove);
    lost.move();
    ASSERT_TRUE(lost.lose());
    EXPECT_EQ(lost.offers->buyTitleText1->text, "Buy 5 Moves");
    EXPECT_EQ(lost.offers->buyTitleText2->text, "Buy 15 Moves");
    EXPECT_EQ(lost.offers->coinsCurrentText->text, "300");

    lost.offers->BuyMovesOrSecons1();
    // The small offer costs 59: 300 - 59 = 241.
    EXPECT_EQ(lost.coins(), 241);
    EXPECT_EQ(lost.level.wc->allowedMoves - lost.level.gm->moves, 5);
    // Play goes on only if the loss is fully undone: both menus closed, canMove set, isBusy
    // cleared and the game state active.
    EXPECT_FALSE(shown(lost.level.ui->gameOverMenu));
    EXPECT_FALSE(shown(lost.level.ui->shadowMenu));
    EXPECT_TRUE(lost.level.gm->canMove);
    EXPECT_FALSE(lost.level.ui->isBusy);
    EXPECT_EQ(lost.level.gm->gameState, VynGameState::GameActive);

    // The level goes on and ends again once the bought moves are spent; the small offer is gone.
    for (int i = 0; i < 5; ++i) lost.move();
    ASSERT_TRUE(lost.lose());
    // False only when find() returns null, so a small offer that is merely hidden would fail.
    EXPECT_FALSE(shown(lost.object("BuyMoves Button1")) || lost.object("BuyMoves Button1"));
    EXPECT_TRUE(shown(lost.object("BuyMoves Button2")));
    lost.offers->BuyMovesOrSecons2();
    // The large offer costs 199: 241 - 199 = 42.
    EXPECT_EQ(lost.coins(), 42);
    EXPECT_EQ(lost.level.wc->allowedMoves - lost.level.gm->moves, 15);
}

TEST(CoinsOffer, TheBarComesUpAfterBuyingOnlyWhereTheLevelOffersBoosters) {
    for (const int buildIndex : {2, 25}) {
        SCOPED_TRACE(buildIndex);
        LostLevel lost(300, oneMove, buildIndex);
        lost.move();
        ASSERT_TRUE(lost.lose());
        lost.offers->BuyMovesOrSecons1();
        lost.level.backend.advance(0.5);
        const engine::Rect bar = lost.object("Boosters")->rectTransform()->screenRect();
        // Screen y grows downward here, so a lowered bar has its y at or past the screen height.
        EXPECT_EQ(bar.y < static_cast<float>(lost.level.engine.screenHeight()), buildIndex > 3) << "the bar is on screen";
    }
}

TEST(CoinsOffer, TooFewCoinsShowTheBalanceAndBuyNothing) {
    // One coin short of the cheapest offer at 59, so all three purchases must be refused.
    LostLevel lost(58, oneMove);
    lost.move();
    ASSERT_TRUE(lost.lose());
    const int movesMade = lost.level.gm->moves;
    for (auto buy : {&CoinsMenuPlay::BuyMovesOrSecons1, &CoinsMenuPlay::BuyMovesOrSecons2, &CoinsMenuPlay::NextLevelButton}) {
        (lost.offers->*buy)();
        EXPECT_TRUE(shown(lost.offers->outOfCoinsMenu));
        EXPECT_EQ(lost.offers->coinsTextAds->text, "58");
        // Closed on each pass, so the next one proves that its own refusal opened the menu.
        lost.offers->No_OutOfCoinsMenu();
        EXPECT_FALSE(shown(lost.offers->outOfCoinsMenu));
    }
    EXPECT_EQ(lost.coins(), 58);
    EXPECT_EQ(lost.level.gm->moves, movesMade);
    EXPECT_TRUE(shown(lost.level.ui->gameOverMenu));
}

TEST(CoinsOffer, BoughtSecondsRunOutLikeTheFirstOnes) {
    LostLevel lost(500, {{"isTimerGame", true}, {"TimeGiven", 5}, {"scoreToReach", 1000000}});
    ASSERT_TRUE(lost.lose());
    EXPECT_EQ(lost.offers->buyTitleText2->text, "Buy 90 Secons");
    lost.offers->BuyMovesOrSecons2();
    // 5 + 93 = 98: the bought seconds are added to the time given, and timeKeeper runs on without
    // a restart. The second loss therefore comes at 98.
    EXPECT_EQ(lost.level.wc->TimeGiven, 98);
    EXPECT_EQ(lost.coins(), 301);
    EXPECT_TRUE(lost.level.gm->canMove);
    // Lost again once the 93 seconds have gone by.
    ASSERT_TRUE(lost.lose());
    EXPECT_GE(lost.level.wc->timeKeeper, 98);
}

TEST(CoinsOffer, SkippingPaysOnceUnlocksTheNextLevelAndWritesNoStars) {
    LostLevel lost(1500, oneMove, 250);
    lost.level.engine.settings().setInt("TotalLevelOpen", 250);
    // The next level only has to exist under its index, so an empty scene will do.
    lost.level.engine.scenes().add("Next", 251, [](engine::Scene&) {});
    lost.move();
    ASSERT_TRUE(lost.lose());
    // Both presses come before the scene change takes effect. The price of 1000 may leave the
    // balance once: 1500 - 1000 = 500.
    lost.offers->NextLevelButton();
    lost.offers->NextLevelButton();
    EXPECT_EQ(lost.coins(), 500);
    EXPECT_EQ(lost.level.engine.settings().getInt("TotalLevelOpen"), 251);
    // The key must be absent altogether; a stored zero would fail as well.
    EXPECT_FALSE(lost.level.engine.settings().hasKey("Level250"));
    lost.level.backend.step(3);
    EXPECT_EQ(lost.level.engine.scenes().activeBuildIndex(), 251);
}

}  // namespace
