// The boosters of the level's bar and the in-level booster shop, played through taps on the bar,
// on the board and on the shop's buttons.
#include "tests/rules/RulesLevel.h"

#include <set>
#include <utility>

#include "engine/Audio.h"
#include "engine/SettingsStore.h"
#include "kinds/boosters/Booster.h"
#include "kinds/boosters/MenuItemGame.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/GameData.h"

namespace {

using Cells = std::set<std::pair<int, int>>;
using rulestest::RulesLevel;

// The settings keys of the six booster stocks. open() writes one starting number under each of
// them, so a stock whose key is not listed here would start a test with whatever the settings
// hold.
constexpr std::array<std::string_view, 6> allStocks{keys::SpecialShovelBoost, keys::SpecialVBoost, keys::SpecialHBoost,
                                                    keys::SpecialBBoost,      keys::Special5Boost, keys::Special6Boost};

// A level whose emptied cells stay empty (a new piece would take 600 s to appear), so that what a
// booster destroyed can be read off the board; its goal is out of reach.
struct BoosterLevel : RulesLevel {
    // Stocks go into the settings before the level is loaded, so that it starts with them. With a
    // stock of 0 a tap on a booster opens the shop instead of arming it. A failed load returns
    // false, and callers wrap the call in ASSERT_TRUE because the helpers below need a loaded
    // level.
    bool open(int buildIndex, nlohmann::json board = nlohmann::json::object(), int stock = 5, int width = 7,
              int height = 7) {
        for (auto key : allStocks) engine.settings().setInt(key, stock);
        nlohmann::json extra = {{"VynGameManager", {{"newPieceMode", "Appear"}, {"appearModeDelay", 600}}}};
        // merge_patch lays the caller's fields over the defaults key by key: a patch with only
        // squareSwipeMode keeps newPieceMode and the 600 s delay. A caller passing {} hands over a
        // JSON null, not an empty object, and merging a null would replace all of extra, hence the
        // is_object() check.
        if (board.is_object()) extra.merge_patch(board);
        const nlohmann::json rules = {{"isMaxMovesGame", true}, {"allowedMoves", 30}, {"scoreToReach", 100000000}};
        if (!load(rulestest::squareLevel(width, height, rules, extra), buildIndex)) return false;
        // tapWidget() aims at the place a widget has on the screen at that moment, so the bar's
        // animation is started and given half a second before a test taps.
        ui->boostersAnim->play("Boosters Move Up");
        backend.advance(0.5);
        return true;
    }
    engine::GameObject* object(const std::string& name) { return engine.activeScene().find(name); }
    // Only for a booster that the level offers: the result of the search is dereferenced
    // unchecked. Where absence is possible, tests compare object() with nullptr instead.
    Booster& booster(const std::string& name) { return *object(name)->getComponent<Booster>(); }
    MenuItemGame& menu() { return *ui->menuItem->getComponent<MenuItemGame>(); }
    // A finger on the middle of the named widget.
    void tapWidget(const std::string& name) {
        engine::GameObject* o = object(name);
        // ASSERT_NE leaves only this helper, not the calling test. The test is marked as failed
        // but carries on without the tap, so later failures may just follow from this one.
        ASSERT_NE(o, nullptr) << name << " is not shown";
        const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
        backend.tapScreen({r.x + r.w / 2, r.y + r.h / 2});
        backend.step();
    }
    void tapCell(int x, int y) {
        backend.tap(pressPoint(x, y));
        backend.step();
    }
    // Pairs are {x, y}, the same order as in row() and column(), so the sets compare directly.
    Cells emptied() {
        Cells out;
        gm->forEachCell([&](const VynBoard& c) {
            if (!c.isFilled()) out.insert({c.arrayRef[0], c.arrayRef[1]});
        });
        return out;
    }
    // The argument is a pointer to member, such as &VynAudioPlayer::buyFail, and the match is by
    // clip name among the sounds played. It does not tell when or how often the sound came. An
    // effect without a clip counts as not heard.
    bool heard(VynAudioPlayer::customAudio VynAudioPlayer::*effect) {
        auto* player = engine.activeScene().find("AudioManager")->getComponent<VynAudioPlayer>();
        const auto& clip = (player->*effect).audioClip;
        for (const auto& p : engine.audio().played())
            if (clip && p.clip == clip->name) return true;
        return false;
    }
    int stored(std::string_view key) { return engine.settings().getInt(key); }
};

Cells row(int y, int width) {
    Cells out;
    for (int x = 0; x < width; ++x) out.insert({x, y});
    return out;
}
Cells column(int x, int height) {
    Cells out;
    for (int y = 0; y < height; ++y) out.insert({x, y});
    return out;
}

TEST(Boosters, EachDestroysItsShapeOnASquareBoard) {
    struct Case {
        const char* name;
        const char* squareMode;
        Cells expected;
    };
    // Both shapes are centred on the tapped cell (3, 3). Despite the name Box9x9Type, the box is 3
    // by 3, nine cells in all; the cross leaves out the four diagonal neighbours.
    const Cells box{{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}};
    const Cells cross{{3, 3}, {2, 3}, {4, 3}, {3, 2}, {3, 4}};
    const std::vector<Case> cases{
        {"BombBoost", "Box9x9Type", box},
        {"BombBoost", "CrossType", cross},
        {"HBoost", "Box9x9Type", row(3, 7)},
        {"VBoost", "Box9x9Type", column(3, 7)},
        {"ShovelBoost", "Box9x9Type", {{3, 3}}},
    };
    for (const Case& c : cases) {
        BoosterLevel level;
        ASSERT_TRUE(level.open(20, {{"VynGameManager", {{"squareSwipeMode", c.squareMode}}}}));
        level.tapWidget(c.name);
        // The first tap only arms the booster: selected is shared by all boosters and points to
        // the armed one until a tap on the board uses it.
        EXPECT_EQ(Booster::selected, &level.booster(c.name));
        EXPECT_EQ(level.booster(c.name).bg->color, Booster::armedColour);
        const long long before = level.gm->score;
        level.tapCell(3, 3);
        level.backend.advance(1);
        EXPECT_EQ(level.emptied(), c.expected) << c.name << " " << c.squareMode;
        // At least 2000 points for each destroyed cell: 18000 for the box of nine, 2000 for the
        // shovel's single cell. It is a lower bound, so further points do not fail the test.
        EXPECT_GE(level.gm->score - before, 2000LL * static_cast<long long>(c.expected.size())) << c.name;
        EXPECT_EQ(Booster::selected, nullptr);
        EXPECT_EQ(level.gm->moves, 0) << "a booster is not a move";
    }
}

TEST(Boosters, FollowTheHexagonGrid) {
    const nlohmann::json hex = {{"VynGameManager", {{"boardType", "Hexagon"}}}};
    // The expected cells come from the board's own neighbour links: the tapped cell plus
    // everything reached from it in the given directions. It can run after the booster has fired,
    // because only the pieces go and the cells remain.
    auto line = [](BoosterLevel& level, std::initializer_list<VynBoardDirection> directions) {
        Cells out{{3, 3}};
        for (VynBoardDirection d : directions)
            for (VynBoard* c : level.cell(3, 3).getAllBoardInDirection(d)) out.insert({c->arrayRef[0], c->arrayRef[1]});
        return out;
    };
    {
        BoosterLevel level;
        ASSERT_TRUE(level.open(20, hex));
        level.tapWidget("HBoost");
        level.tapCell(3, 3);
        level.backend.advance(1);
        const Cells slanted = line(level, {VynBoardDirection::TopLeft, VynBoardDirection::TopRight,
                                           VynBoardDirection::BottomLeft, VynBoardDirection::BottomRight});
        EXPECT_EQ(level.emptied(), slanted);
        // (3, 5) lies in the tapped cell's own column, which none of the four slanted directions
        // follows.
        EXPECT_FALSE(level.emptied().contains({3, 5})) << "the column stays";
    }
    {
        BoosterLevel level;
        ASSERT_TRUE(level.open(20, hex));
        level.tapWidget("VBoost");
        level.tapCell(3, 3);
        level.backend.advance(1);
        EXPECT_EQ(level.emptied(), column(3, 7));
    }
    {
        BoosterLevel level;
        ASSERT_TRUE(level.open(20, hex));
        level.tapWidget("BombBoost");
        level.tapCell(3, 3);
        level.backend.advance(1);
        // Only an inner cell such as (3, 3) has all six neighbours, which makes 1 + 6 = 7; a tap
        // at the edge would empty fewer.
        EXPECT_EQ(level.emptied().size(), 7u) << "the cell and its six neighbours";
    }
}

TEST(Boosters, OneUsePerLevelThenMaxWithTheStockWrittenAtOnce) {
    BoosterLevel level;
    ASSERT_TRUE(level.open(20));
    Booster& h = level.booster("HBoost");
    level.tapWidget("HBoost");
    // Another screen credits the stock meanwhile: the spend takes one from what is stored now.
    level.engine.settings().setInt(keys::SpecialHBoost, 8);
    level.tapCell(3, 3);
    // 8 − 1 = 7. Spending from the 5 read when the level was opened would store 4 and lose the
    // credit. No time is advanced after the tap, so the write may not wait for the blast to end.
    EXPECT_EQ(level.stored(keys::SpecialHBoost), 7);
    EXPECT_EQ(h.quantity, 7);
    // Seven are left, yet the label reads Max: it shows that the level's one use is gone, not that
    // the stock is.
    EXPECT_EQ(h.txt->text, "Max");
    EXPECT_EQ(h.bg->color, Booster::emptyColour);
    level.tapWidget("HBoost");
    EXPECT_EQ(Booster::selected, nullptr) << "used up for this level";
    EXPECT_FALSE(level.ui->menuItem->activeSelf()) << "a used-up booster does not open the shop";
}

TEST(Boosters, ShovelAndColourClearRefuseSpecialPiecesForFree) {
    // A line piece in the middle of the board.
    const nlohmann::json board = {{"VynBoardLayout",
                                   {{"pieceArray", rulestest::cells({".......", ".......", ".......", "...1...", ".......",
                                                                     ".......", "......."})}}}};
    for (const char* name : {"ShovelBoost", "Special5Boost"}) {
        BoosterLevel level;
        ASSERT_TRUE(level.open(20, board));
        level.tapWidget(name);
        level.tapCell(3, 3);
        // Longer than the two seconds a colour clear waits before it takes its pieces, so a clear
        // that had wrongly been started would show on the board.
        level.backend.advance(2.5);
        EXPECT_TRUE(level.emptied().empty()) << name << ": no power fired";
        EXPECT_TRUE(level.heard(&VynAudioPlayer::badMoveSoundFx)) << name;
        // The std::string makes this a comparison of text; two plain character pointers would be
        // compared by address.
        EXPECT_EQ(level.stored(name == std::string("ShovelBoost") ? keys::SpecialShovelBoost : keys::Special5Boost), 5);
        EXPECT_EQ(level.booster(name).txt->text, "5");
        EXPECT_EQ(Booster::selected, nullptr) << "a refused tap disarms";
    }
}

TEST(Boosters, ColourClearTakesEveryPlainPieceOfTheTappedColourTwoSecondsLater) {
    const nlohmann::json board = {{"VynBoardLayout",
                                   {{"pieceArray", rulestest::cells({"1......", ".......", ".......", ".......", ".......",
                                                                     ".......", "......."})}}}};
    BoosterLevel level;
    ASSERT_TRUE(level.open(20, board));
    // The layout fixes no colours, so the colour is read from the cell that will be tapped.
    const int colour = level.cell(3, 3).piece()->slotNum;
    // The first string of the layout is the top row, y = 6, so its leading 1 is the piece at (0,
    // 6).
    level.cell(0, 6).piece()->slotNum = colour;  // a line piece of the colour stays
    Cells ofColour;
    level.gm->forEachCell([&](const VynBoard& c) {
        if (c.isFilled() && !c.pd()->isSpecial && c.piece()->slotNum == colour) ofColour.insert({c.arrayRef[0], c.arrayRef[1]});
    });
    level.tapWidget("Special5Boost");
    level.tapCell(3, 3);
    // The checks at 1.9 s and 1.9 + 0.3 = 2.2 s bracket the two-second wait: nothing may go early,
    // and all of the colour must be gone just after.
    level.backend.advance(1.9);
    EXPECT_TRUE(level.emptied().empty());
    level.backend.advance(0.3);
    EXPECT_EQ(level.emptied(), ofColour);
}

TEST(Boosters, BoardClearFromACornerReachesTheOppositeCornerLast) {
    BoosterLevel level;
    ASSERT_TRUE(level.open(20));
    level.tapWidget("Special6Boost");
    level.tapCell(0, 6);
    level.backend.advance(0.55);  // (6 + 6) · 0.05 = 0.6 s
    // The far corner is twelve steps away and due at 0.6 s. It must still be filled at 0.55 s, and
    // by 0.65 s all 7 × 7 = 49 cells must be empty.
    EXPECT_TRUE(level.cell(6, 0).isFilled());
    level.backend.advance(0.1);
    EXPECT_EQ(level.emptied().size(), 49u);
}

TEST(Boosters, OfferedFromTheirLevelOnInTheBarAndInTheShop) {
    struct Case {
        int buildIndex;
        std::set<std::string> offered;
    };
    const std::vector<Case> cases{
        {3, {}},
        {5, {"ShovelBoost"}},
        {10, {"ShovelBoost", "BombBoost"}},
        {12, {"ShovelBoost", "BombBoost", "HBoost", "VBoost"}},
        {20, {"ShovelBoost", "BombBoost", "HBoost", "VBoost", "Special5Boost", "Special6Boost"}},
    };
    for (const Case& c : cases) {
        BoosterLevel level;
        // With every stock at 0, what is offered can depend only on the level and not on what the
        // player owns.
        ASSERT_TRUE(level.open(c.buildIndex, {}, 0));
        // The shop is switched on directly, since at level 3 the bar has no booster whose tap
        // could open it.
        level.ui->menuItem->setActive(true);
        // Going through all kinds checks absence as well as presence. A kind added to
        // Booster::kinds() is tested at each level here and must join the sets of those that offer
        // it.
        for (const Booster::Kind& kind : Booster::kinds()) {
            const std::string name(kind.name);
            EXPECT_EQ(level.object(name) != nullptr, c.offered.contains(name)) << name << " at " << c.buildIndex;
            EXPECT_EQ(level.object("Buy " + name) != nullptr, c.offered.contains(name)) << name << " at " << c.buildIndex;
        }
    }
}

TEST(Boosters, ArmedOnlyWhilePlaying) {
    BoosterLevel level;
    ASSERT_TRUE(level.open(20));
    level.gm->gameState = VynGameState::GameOver;
    level.tapWidget("BombBoost");
    EXPECT_EQ(Booster::selected, nullptr);
    level.tapCell(3, 3);
    // The board tap after the failed arming must not spend anything either.
    EXPECT_EQ(level.stored(keys::SpecialBBoost), 5);
}

TEST(BoosterShop, AnEmptyBoosterOpensItAndItBuysOneAtATimeWhileTheCoinsLast) {
    BoosterLevel level;
    ASSERT_TRUE(level.open(20, {}, 0));
    // 900 coins pay for one bomb at 500, but not for a second one, nor for Special6Boost at 1000.
    level.engine.settings().setInt(keys::Coins, 900);
    level.tapWidget("BombBoost");
    EXPECT_TRUE(level.ui->menuItem->activeSelf());
    EXPECT_TRUE(level.ui->isBusy);
    EXPECT_FALSE(level.gm->canMove);
    EXPECT_EQ(level.object("Total Coin Text")->getComponent<engine::Label>()->text, "900");
    EXPECT_EQ(level.object("Special6Boost Price")->getComponent<engine::Label>()->text, "1000");

    level.tapWidget("Buy Special6Boost");
    EXPECT_EQ(level.stored(keys::Coins), 900) << "refused";
    EXPECT_EQ(level.stored(keys::Special6Boost), 0);
    EXPECT_TRUE(level.heard(&VynAudioPlayer::buyFail));
    // The question takes the place of the shop's grid and close button, which cannot be found
    // while it is up. It has to be answered with No Button before anything else in the shop can be
    // tapped.
    EXPECT_NE(level.object("Question"), nullptr);
    EXPECT_EQ(level.object("Gird Button"), nullptr);
    EXPECT_EQ(level.object("Close Btn"), nullptr);
    level.tapWidget("No Button");
    EXPECT_EQ(level.object("Question"), nullptr);

    level.tapWidget("Buy BombBoost");
    EXPECT_EQ(level.stored(keys::Coins), 400);
    EXPECT_EQ(level.stored(keys::SpecialBBoost), 1);
    EXPECT_TRUE(level.heard(&VynAudioPlayer::buyCoinsComplete));
    engine::Label& spent = *level.object("Sub Screen Text")->getComponent<engine::Label>();
    EXPECT_EQ(spent.text, "-500");
    EXPECT_EQ(spent.color.a, 1);
    EXPECT_EQ(level.object("BombBoost Current")->getComponent<engine::Label>()->text, "1");
    Booster& bomb = level.booster("BombBoost");
    EXPECT_EQ(bomb.quantity, 1) << "the bar shows the purchase at once";
    EXPECT_EQ(bomb.bg->color, Booster::usableColour);
    level.backend.advance(2.1);
    // The "-500" is hidden by its alpha: 1 right after the purchase, 0 once 2.1 s have passed.
    EXPECT_EQ(spent.color.a, 0);

    // 400 coins no longer cover the price of 500, so coins and stock must both stay as they are.
    level.tapWidget("Buy BombBoost");
    EXPECT_EQ(level.stored(keys::Coins), 400) << "a second bomb is refused";
    EXPECT_EQ(level.stored(keys::SpecialBBoost), 1);
    level.tapWidget("No Button");
    level.tapWidget("Close Btn");
    EXPECT_FALSE(level.ui->menuItem->activeSelf());
    EXPECT_FALSE(level.ui->isBusy);
    EXPECT_TRUE(level.gm->canMove);

    level.tapWidget("BombBoost");
    level.tapCell(3, 3);
    EXPECT_EQ(level.stored(keys::SpecialBBoost), 0);
    // The last bomb was spent and the level's use with it; the label then reads Max although the
    // stock is 0.
    EXPECT_EQ(bomb.txt->text, "Max");
}

TEST(BoosterShop, ChecksTheBalanceStoredAtTheMomentOfBuying) {
    struct Case {
        int coinsWhenOpened, coinsWhenBuying, coinsAfter, bombsAfter;
    };
    // Exactly the price; coins spent elsewhere while the shop is open; a damaged negative balance.
    const std::vector<Case> cases{{500, 500, 0, 1}, {900, 400, 400, 0}, {900, -50, -50, 0}, {100, 600, 100, 1}};
    for (const Case& c : cases) {
        BoosterLevel level;
        ASSERT_TRUE(level.open(20, {}, 0));
        level.engine.settings().setInt(keys::Coins, c.coinsWhenOpened);
        level.tapWidget("BombBoost");
        // Changed after the shop has opened, so a balance remembered from the opening would give
        // wrong results. In the last case 100 coins grow to 600, the purchase goes through and 600
        // − 500 = 100 remain.
        level.engine.settings().setInt(keys::Coins, c.coinsWhenBuying);
        level.tapWidget("Buy BombBoost");
        EXPECT_EQ(level.stored(keys::Coins), c.coinsAfter) << c.coinsWhenOpened << " " << c.coinsWhenBuying;
        EXPECT_EQ(level.stored(keys::SpecialBBoost), c.bombsAfter) << c.coinsWhenOpened << " " << c.coinsWhenBuying;
    }
}

TEST(BoosterShop, ClosingWhilePausedKeepsTheBoardHeld) {
    BoosterLevel level;
    ASSERT_TRUE(level.open(20, {}, 0));
    level.tapWidget("ShovelBoost");
    // Without the pause, closing clears isBusy and gives canMove back, as the buying test shows.
    // While paused, both must stay as the shop set them.
    level.ui->isPause = true;
    level.tapWidget("Close Btn");
    EXPECT_TRUE(level.ui->isBusy);
    EXPECT_FALSE(level.gm->canMove);
}

}  // namespace
