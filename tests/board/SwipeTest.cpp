/*
 * Drives swipes on small painted boards and checks what the chain, score, sounds and visuals do in
 * response. A test builds a scene, paints it row by row with the last string as y = 0, starts
 * play, then presses, slides and releases. Releasing does not score anything by itself: the chain
 * is settled on the next tick, or by the next press if that comes first. Chain state lives in
 * static members of VynSwipeManager, and outcomes are observed there, on the game manager, or
 * through VynRelay callbacks.
 */
#include <string>
#include <vector>

#include "BoardScene.h"
#include "board/VynPieceDefinition.h"

namespace boardtest {
namespace {

using Chain = std::vector<ArrayRef>;

// The parameter is the value given to usingSpawnery, so the same expectations hold with pooling on
// and off.
class AcceptedChain : public ::testing::TestWithParam<bool> {};

TEST_P(AcceptedChain, ScoresCountsOneMoveAndDestroysTheThreeOnTheNextTick) {
    BoardScene level;
    const bool pooling = GetParam();
    level.build([pooling](BoardScene& l) { l.gm->usingSpawnery = pooling; });
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    // Reading the sounds and dropping the result starts the record afresh, so the later read
    // covers just the swipe.
    level.sounds();

    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    // Released, but the release is only noticed by the next tick.
    EXPECT_EQ(level.gm->moves, 0);
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 3);
    EXPECT_EQ(level.visuals("marker"), 3);
    // A line joins two neighbouring links, so three cells give two lines.
    EXPECT_EQ(level.visuals("line"), 2);

    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
    // Three pieces at 10 points: a chain of exactly the minimum length gets no combo bonus.
    EXPECT_EQ(level.gm->score, 30);
    EXPECT_EQ(level.gm->matchCount[0], 3);
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(level.cell(x, 0).isFilled()) << x;
    EXPECT_TRUE(level.cell(3, 0).isFilled());
    // The painted board holds just three pieces of colour 0, all of them in the chain, so zero
    // here covers the whole board.
    EXPECT_EQ(level.visuals("piece0"), 0);
    EXPECT_EQ(level.visuals("marker"), 0);
    EXPECT_EQ(level.visuals("line"), 0);
    EXPECT_FALSE(VynSwipeManager::isSwiping);
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 0);

    const auto sounds = level.sounds();
    // Two lines drawn in the same instant: the effect's cool-down lets it sound once.
    EXPECT_EQ(level.count(sounds, "switchSoundFx"), 1);
    EXPECT_EQ(level.count(sounds, "matchSoundFx"), 1);
    EXPECT_EQ(level.count(sounds, "badMoveSoundFx"), 0);
    // Fatal on a mismatch, because the loop below indexes the first three entries.
    ASSERT_EQ(level.anims->shown().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(level.anims->shown()[i].type, VynanimType::GLOBALDESTROY);
        EXPECT_EQ(level.anims->shown()[i].x, i);
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPools, AcceptedChain, ::testing::Bool());

TEST_F(BoardTest, ShortChainsAreRefusedTwoWithTheBadMoveSoundATapSilently) {
    struct Case {
        const char* name;
        Chain cells;
        int badMoveSounds;
    };
    // Both lengths are below the minimum of three and cost no move. They differ in sound: two
    // pieces count as a failed attempt, one piece as a mere touch.
    for (const Case& c : {Case{"two pieces", {{0, 0}, {1, 0}}, 1}, Case{"single tap", {{0, 0}}, 0}}) {
        BoardScene level;
        level.build();
        level.paint({"1212", "2121", "1212", "0001"});
        level.startPlay();
        std::vector<std::pair<bool, int>> validated;
        int failures = 0;
        VynRelay::dlgOnSwipeValidated.subscribe([&](bool ok, int n) { validated.push_back({ok, n}); });
        VynRelay::dlgOnSwipeFailed.subscribe([&](VynGamePiece&) { ++failures; });
        level.sounds();

        level.swipe(c.cells);
        level.tick();
        EXPECT_EQ(level.gm->moves, 0) << c.name;
        EXPECT_EQ(level.gm->score, 0) << c.name;
        for (const ArrayRef& at : c.cells) EXPECT_TRUE(level.cell(at[0], at[1]).isFilled()) << c.name;
        const auto sounds = level.sounds();
        EXPECT_EQ(level.count(sounds, "badMoveSoundFx"), c.badMoveSounds) << c.name;
        EXPECT_EQ(level.count(sounds, "matchSoundFx"), 0) << c.name;
        // The failure callback runs once per chained piece, while the validated callback runs once
        // per chain with its length: for two pieces, two failures and one (false, 2).
        EXPECT_EQ(failures, static_cast<int>(c.cells.size())) << c.name;
        ASSERT_EQ(validated.size(), 1u) << c.name;
        EXPECT_EQ(validated[0], std::make_pair(false, static_cast<int>(c.cells.size()))) << c.name;
        EXPECT_EQ(level.visuals("marker"), 0) << c.name;
    }
}

TEST_F(BoardTest, ChainGrowsOnlyBySameColouredCellsWithinReach) {
    // Bottom rows: y = 1 "0333", y = 0 "0012".
    struct Case {
        const char* name;
        VynsquareMode mode;
        Chain path;
        int length;
        // Defaulted so that the rows that need no special piece can leave it out.
        bool specialAt10 = false;
    };
    // Lengths trace from the painted rows. In the second case (0,0) and (1,0) are colour 0, then
    // (2,0) is 1 and (3,0) is 2, so the chain stays at 2. In the fifth, (0,2) has the right colour
    // but lies two rows from (0,0), so the length stays 1.
    const Case cases[] = {
        {"same colour in a row", VynsquareMode::Box9x9Type, {{0, 1}, {0, 0}, {1, 0}}, 3},
        {"another colour stops it", VynsquareMode::Box9x9Type, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2},
        {"diagonal step, king moves", VynsquareMode::Box9x9Type, {{1, 0}, {0, 1}}, 2},
        {"diagonal step, orthogonal steps only", VynsquareMode::CrossType, {{1, 0}, {0, 1}}, 1},
        {"a cell out of reach", VynsquareMode::Box9x9Type, {{0, 0}, {0, 2}}, 1},
        {"a special never joins by colour", VynsquareMode::Box9x9Type, {{0, 1}, {0, 0}, {1, 0}}, 2, true},
    };
    for (const Case& c : cases) {
        BoardScene level;
        level.build([&](BoardScene& l) { l.gm->squareSwipeMode = c.mode; });
        level.paint({"3333", "0333", "0333", "0012"});
        if (c.specialAt10) {
            // The special is the same class with the same skin as the normal piece, and the
            // painted colour is left alone, so isSpecial is what must keep (1,0) out of the chain.
            auto* special = level.pieceManager->addComponent<VynNormalPiece>();
            special->isSpecial = true;
            special->skinSquare = level.normal->skinSquare;
            level.cell(1, 0).piece()->pd = special;
        }
        level.startPlay();
        level.press(c.path[0][0], c.path[0][1]);
        // Starts at 1 because the press already took the first cell. There is no release or tick,
        // so the length is measured while the chain is still held.
        for (size_t i = 1; i < c.path.size(); ++i) level.slide(c.path[i][0], c.path[i][1]);
        EXPECT_EQ(VynSwipeManager::currentSwipeCount(), c.length) << c.name;
        EXPECT_EQ(level.visuals("marker"), c.length) << c.name;
    }
}

TEST_F(BoardTest, BackingUpCutsTheChainAtTheCellReturnedTo) {
    level.build();
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    std::vector<std::string> events;
    VynRelay::dlgOnSwipeRemoved.subscribe([&](VynGamePiece& gp, bool) { events.push_back("removed " + std::to_string(gp.master->x())); });
    VynRelay::dlgOnSwipeBackTracked.subscribe([&](VynGamePiece& gp, bool) { events.push_back("back " + std::to_string(gp.master->x())); });
    VynRelay::dlgOnSwipeAdded.subscribe([&](VynGamePiece& gp, bool) { events.push_back("added " + std::to_string(gp.master->x())); });

    level.press(0, 0);
    level.slide(1, 0);
    level.slide(2, 0);
    // Forgets the events from building the chain, leaving those of the single backward step.
    events.clear();
    level.slide(1, 0);
    // The cell returned to is itself removed and then added again, so a listener sees it leave and
    // rejoin. Code that counts added and removed events must expect this extra pair.
    EXPECT_EQ(events, (std::vector<std::string>{"removed 2", "removed 1", "back 1", "added 1"}));
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 2);
    EXPECT_EQ(VynSwipeManager::lastSwipeChainBoard(), &level.cell(1, 0));
    EXPECT_EQ(VynSwipeManager::swipeLineChain.size(), 1u);
    EXPECT_EQ(level.visuals("line"), 1);
    EXPECT_EQ(level.visuals("marker"), 2);

    level.slide(0, 0);
    // Going back to the first cell leaves a chain of one that is still active; it does not cancel
    // the swipe.
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 1);
    EXPECT_TRUE(VynSwipeManager::isSwiping);
    EXPECT_EQ(level.visuals("line"), 0);
    EXPECT_EQ(level.visuals("marker"), 1);

    // The chain grows again from there.
    level.slide(1, 0);
    level.slide(2, 0);
    level.release();
    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
    // Cells 1 and 2 were dropped and chained again, yet score once: 3 pieces at 10.
    EXPECT_EQ(level.gm->score, 30);
}

TEST_F(BoardTest, EveryPieceBeyondTheMinimumRaisesTheComboBeforeItScores) {
    level.build([](BoardScene& l) {
        // Six columns make room for a straight chain of six, three more than the minimum.
        l.gm->boardWidth = 6;
        l.gm->boardHeight = 2;
    });
    level.paint({"121212", "000000"});
    level.startPlay();
    std::vector<int> comboWhenScored;
    // Samples the combo as each piece is validated, which exposes the order of combo and score.
    VynRelay::dlgOnSwipeValidating.subscribe([&](VynGamePiece&) { comboWhenScored.push_back(level.gm->currentCombo); });

    level.swipe({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    level.tick();
    EXPECT_EQ(comboWhenScored, (std::vector<int>{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(level.gm->currentCombo, 3);
    EXPECT_EQ(level.gm->maxCombo, 3);
    // The first three pieces score at combo 0 for 10 each. The fourth raises the combo to 1 and
    // scores 16, the fifth 17 at combo 2, the sixth 18 at combo 3, 81 in all.
    EXPECT_EQ(level.gm->score, 10 + 10 + 10 + 16 + 17 + 18);
    EXPECT_EQ(level.gm->moves, 1);
}

TEST_F(BoardTest, NoChainStartsWhileInputIsHeld) {
    struct Case {
        const char* name;
        void (*hold)(VynGameManager&);
        int length;
    };
    // The last row is the control: the same gesture reaches length 2 once the board has settled.
    // Together the last two rows show that moveOnlyAfterSettle blocks input while
    // checkedPossibleMove is false, not by itself.
    const Case cases[] = {
        {"game pending", [](VynGameManager& gm) { gm.gameState = VynGameState::GamePending; }, 0},
        {"game finalizing", [](VynGameManager& gm) { gm.gameState = VynGameState::GameFinalizing; }, 0},
        {"input held by a screen", [](VynGameManager& gm) { gm.canMove = false; }, 0},
        {"move-limited, board not settled",
         [](VynGameManager& gm) {
             gm.moveOnlyAfterSettle = true;
             gm.checkedPossibleMove = false;
         },
         0},
        {"move-limited, board settled",
         [](VynGameManager& gm) {
             gm.moveOnlyAfterSettle = true;
             gm.checkedPossibleMove = true;
         },
         2},
    };
    for (const Case& c : cases) {
        BoardScene level;
        level.build();
        level.paint({"1212", "2121", "1212", "0001"});
        level.startPlay();
        // Applied after startPlay, so the held state is the last thing set before the press.
        c.hold(*level.gm);
        level.press(0, 0);
        level.slide(1, 0);
        EXPECT_EQ(VynSwipeManager::currentSwipeCount(), c.length) << c.name;
    }
}

TEST_F(BoardTest, APressBeforeTheTickSettlesTheReleasedChainFirst) {
    level.build();
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    // No tick has run since the release, so this press must settle the old chain before starting
    // its own. Otherwise the old three cells would be lost or mixed with the new one.
    level.press(0, 1);
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_FALSE(level.cell(0, 0).isFilled());
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 1);
    // The new chain holds the pressed cell alone, with nothing left over from the settled one.
    EXPECT_EQ(VynSwipeManager::lastSwipeChainBoard(), &level.cell(0, 1));
}

TEST_F(BoardTest, APieceArrivingInAChainedCellDropsTheChainSilently) {
    level.build();
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    level.press(0, 0);
    level.slide(1, 0);
    level.slide(2, 0);
    level.sounds();

    VynSwipeManager::voidSwipeIfNeeded(3, 3);  // not in the chain
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 3);
    // The cell is in the middle of the chain, and the whole chain goes, not just the part after
    // it.
    VynSwipeManager::voidSwipeIfNeeded(1, 0);
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 0);
    EXPECT_EQ(level.visuals("marker"), 0);
    level.release();
    level.tick();
    EXPECT_EQ(level.gm->moves, 0);
    // With the chain already gone, release and tick find nothing to judge, so not even the
    // bad-move sound plays.
    EXPECT_TRUE(level.sounds().empty());
}

TEST_F(BoardTest, AMergeablePairIsAMoveThoughShorterThanTheMinimum) {
    // Set inside the build callback, which has run by the time build returns; the component is
    // added to the scene's piece manager.
    MergingPiece* merging = nullptr;
    level.build([&](BoardScene& l) {
        merging = l.pieceManager->addComponent<MergingPiece>();
        merging->skinSquare = l.normal->skinSquare;
    });
    level.paint({"1212", "2121", "1212", "0301"});
    // The two cells are painted 0 and 3, so they could not join by colour; the merging definition
    // is what links them.
    level.cell(0, 0).piece()->pd = merging;
    level.cell(1, 0).piece()->pd = merging;
    level.startPlay();
    level.swipe({{0, 0}, {1, 0}});
    // The merge is already flagged when the swipe ends, before the tick that counts the move and
    // performs it.
    EXPECT_TRUE(VynSwipeManager::hasPowerMerge);
    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_EQ(merging->merges, 1);
}

TEST_F(BoardTest, HexagonChainsFollowTheStaggeredColumns) {
    level.build([](BoardScene& l) {
        l.gm->boardType = VynBoardType::Hexagon;
        l.gm->boardHeight = 3;
    });
    // Odd column 1 sits half a cell lower: [1, 0] touches [0, 0] and [2, 0] on its upper sides.
    level.paint({"1212", "2121", "0002"});
    level.startPlay();
    // Both steps change column, so the chain crosses the stagger once in each direction.
    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(level.cell(x, 0).isFilled()) << x;
}

}  // namespace
}  // namespace boardtest
