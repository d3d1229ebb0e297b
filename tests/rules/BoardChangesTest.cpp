// The board changes a level schedules: spreads after a move, shaded panels placed at the start,
// timed creations, and the random cell they all pick.
#include <gtest/gtest.h>

#include "RulesLevel.h"

namespace {

using nlohmann::json;
using rulestest::cells;
using rulestest::RulesLevel;
using rulestest::squareLevel;

// Rows are written top first while y counts up from the bottom, so "111..." is the row at y = 0
// that bottomThree chains and "222..." the one at y = 4.
const std::vector<std::string> chainRows{"222...", "......", "......", "......", "111..."};
const std::vector<ArrayRef> bottomThree{{0, 0}, {1, 0}, {2, 0}};
const std::vector<ArrayRef> topThree{{0, 4}, {1, 4}, {2, 4}};

// Without strengths the key "pStrength" is left out of the layout, not written as an empty array.
json layout(const std::vector<std::string>& panels, const std::vector<std::string>& strengths = {}) {
    json l = {{"colorArray", cells(chainRows)}, {"panelArray", cells(panels)}};
    if (!strengths.empty()) l["pStrength"] = cells(strengths);
    return {{"VynBoardLayout", l}};
}

// The board must rest before a swipe and again after it. A failed ASSERT here returns from this
// helper only, so the calling test runs on to its own checks.
void move(RulesLevel& level, const std::vector<ArrayRef>& chain) {
    ASSERT_TRUE(level.settle());
    level.swipe(chain);
    ASSERT_TRUE(level.settle());
    level.backend.advance(0.1);  // the per-move changes run on the next fixed step after the settle
}

// A frost panel of strength 2 at (3, 1), beside the end of the bottom chain, far from the top one.
TEST(Spread, GrowsOnlyAfterAMoveThatWoreNoneOfItsKindDown) {
    const json rules = {{"iceConvertRandom", true}, {"numIceConvert", 1}, {"strengIce", 1}};
    const json board = layout({"......", "......", "......", "...2..", "......"}, {"......", "......", "......", "...2..", "......"});
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, rules, board)));
        move(level, topThree);
        EXPECT_EQ(level.panelsOf("VynFrostPanel"), 2) << "a move that touches no frost lets it spread";
        // The old panel counts its 2 layers from the layout, and the new one counts 2 although
        // strengIce is 1: a spread panel takes one hit more than its configured strength.
        EXPECT_EQ(level.wc->iceLeft, 2 + 2);
    }
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, rules, board)));
        move(level, bottomThree);
        EXPECT_EQ(level.panelsOf("VynFrostPanel"), 1) << "breaking a layer prevents that move's spread";
        // The chain ends at (2, 0) and takes one of the two layers, 2 - 1 = 1; with no second
        // panel nothing else adds to the sum.
        EXPECT_EQ(level.wc->iceLeft, 1);
    }
}

// Both ways of adding frost are switched on, with creation due at each counted second, yet the
// board starts without frost, so neither has a kind to continue.
TEST(Spread, NeitherSpreadNorTimedCreationBringsBackAClearedKind) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(
        6, 5, {{"iceConvertRandom", true}, {"isPannelCreateForTime", true}, {"timeCreateIce", 1}, {"numCreateIce", 2}},
        layout({"......", "......", "......", "......", "......"}))));
    move(level, topThree);
    level.backend.advance(4);
    EXPECT_EQ(level.panelsOf("VynFrostPanel"), 0);
}

// A spread lands on any cell holding a plain piece, replacing its panel; only a block takes the
// piece. One far panel of the kind is on the board, every other cell is shaded.
TEST(Spread, ReplacesTheCellsPanelAndOnlyABlockTakesItsPiece) {
    for (const auto& [flag, panel, kind, keepsPiece] :
         {std::tuple{"blockConvertRandom", '5', "VynBlockPanel", false}, {"lockConvertRandom", '3', "VynLockedPanel", true}}) {
        SCOPED_TRACE(kind);
        RulesLevel level;
        // As the middle of five rows this puts the lone panel at (5, 2), the cell that the check
        // below leaves out because its piece comes from the layout and not from a spread.
        const std::string far{'1', '1', '1', '1', '1', panel};
        ASSERT_TRUE(level.load(squareLevel(6, 5, {{flag, true}, {"numBlockConvert", 3}, {"numLockConvert", 3}},
                                           layout({"111111", "111111", far, "111111", "111111"}))));
        ASSERT_TRUE(level.settle());
        // Both conversions are called in both cases, but the level switches on just one flag, so
        // the sum of 30 cells shows that the other adds nothing.
        level.wc->BlockConvertPannel();
        level.wc->LockConvertPannel();
        EXPECT_GT(level.panelsOf(kind), 1);
        EXPECT_EQ(level.panelsOf("VynShadedPanel") + level.panelsOf(kind), 30);
        level.gm->forEachCell([&](const VynBoard& c) {
            if (c.panel->pnd && content::panelClassName(*c.panel->pnd) == kind && c.arrayRef != ArrayRef{5, 2}) {
                EXPECT_EQ(c.isFilled(), keepsPiece) << c.arrayRef[0] << "," << c.arrayRef[1];
            }
        });
    }
}

TEST(Spread, ShadedPanelsArePlacedOnceWhenPlayStarts) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"shadedConvertRandom", true}, {"numShaded", 3}, {"strengShaded", 2}})));
    EXPECT_EQ(level.panelsOf("VynShadedPanel"), 3);
    level.wc->CheckTotalShade();
    // Three panels of strengShaded 2 count 3 layers apiece, 2 + 1, which makes 9.
    EXPECT_EQ(level.wc->shadesLeft, 3 * 3);
    level.wc->ConvertPannel();
    EXPECT_EQ(level.panelsOf("VynShadedPanel"), 3) << "placement mode does not spread after moves";
}

// Counted seconds: the tick that counts 5 creates a lock, the one that counts 10 a frost and a lock.
TEST(TimedCreation, ThickensEachKindStillOnTheBoardAtItsPeriod) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5,
                                       {{"isPannelCreateForTime", true},
                                        {"timeCreateIce", 10},
                                        {"numCreateIce", 1},
                                        {"timeCreateLock", 5},
                                        {"numCreateLock", 1},
                                        {"strengLockCreate", 2}},
                                       layout({"2.....", "......", "......", "......", ".....3"}))));
    ASSERT_TRUE(level.settle());
    // Stops on the first frame where the counter reaches `counted`, so the checks that follow see
    // that tick's creations and no later ones.
    const auto after = [&](int counted) {
        while (level.wc->timeKeeperCreatePanel < counted) level.backend.step();
    };
    after(4);
    EXPECT_EQ(level.panelsOf("VynLockedPanel"), 1);
    after(5);
    EXPECT_EQ(level.panelsOf("VynLockedPanel"), 2);
    EXPECT_EQ(level.panelsOf("VynFrostPanel"), 1);
    level.wc->CheckTotalLock();
    // The lock from the layout counts 1 and the created one 2: unlike a spread, timed creation
    // adds no extra layer to its configured strength.
    EXPECT_EQ(level.wc->lockLeft, 1 + 2) << "a created panel needs strengLockCreate hits";
    after(10);
    EXPECT_EQ(level.panelsOf("VynFrostPanel"), 2);
    EXPECT_EQ(level.panelsOf("VynLockedPanel"), 3);
}

// With no plain piece, or no piece that is not special, no cell can be chosen and nothing changes.
TEST(RandomCell, EndsWhenNoCellHoldsAPlainPiece) {
    struct Case {
        const char* name;
        const char* kind;
        bool special, found;
    };
    // The digit 4 in pieceArray picks the fifth entry of pieceTypes, so c.kind fills all 16 cells.
    for (const Case& c : {Case{"AllSpecial", "VynSpecialSix", true, false}, Case{"AllRainbow", "VynRainbowPiece", false, true}}) {
        SCOPED_TRACE(c.name);
        RulesLevel level;
        const json extra = {
            {"pieceTypes",
             {{{"class", "VynNormalPiece"}},
              {{"class", "VynHorizontalPiece"}, {"isSpecial", true}},
              {{"class", "VynVerticalPiece"}, {"isSpecial", true}},
              {{"class", "VynBombPiece"}, {"isSpecial", true}},
              {{"class", c.kind}, {"isSpecial", c.special}, {"ignoreReset", true}}}},
            {"VynBoardLayout", {{"pieceArray", cells({"4444", "4444", "4444", "4444"})}}}};
        ASSERT_TRUE(level.load(squareLevel(4, 4, {{"pieceConvertRandom", true}, {"iceConvertRandom", true}}, extra)));
        EXPECT_EQ(level.wc->getRandomBoard() != nullptr, c.found);
        level.wc->PieceConvert();
        EXPECT_EQ(level.piecesOf("VynNormalPiece"), c.found ? 1 : 0) << "a recolouring makes a plain piece";
        level.wc->ConvertPannelHandling(level.gm->panelTypes[rulestest::Frost], 1);
        EXPECT_EQ(level.panelsOf("VynFrostPanel"), c.found ? 1 : 0);
        // In the rainbow case PieceConvert leaves 15 rainbows and one plain piece. This call takes
        // that plain piece, so the 15 stay and the new line piece or bomb is the sixteenth.
        level.wc->randomSpecialABoard();
        EXPECT_EQ(level.piecesOf("VynHorizontalPiece") + level.piecesOf("VynVerticalPiece") + level.piecesOf("VynBombPiece"),
                  c.found ? 1 : 0);
        EXPECT_EQ(level.piecesOf(c.kind), c.found ? 15 : 16);
    }
}

}  // namespace
