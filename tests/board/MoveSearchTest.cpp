/*
 * Checks what the manager does once the board stops moving: it ends the combo, looks for a move
 * the player could make, then either pulses a hint or announces that none is left and reshuffles.
 * Tests paint a board of known colours before starting, because the first tick examines it at
 * once. Relay events are gathered in a Counts, mostly subscribed after the start so that the first
 * settle is not counted. The last tests call the search and the ring lookup directly and hold them
 * to rules checked cell by cell.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "board/VynPieceDefinition.h"
#include "board/VynPieceTracker.h"
#include "engine/Tween.h"

namespace boardtest {
namespace {

// Four colours, no two alike within a king's move: not even a pair.
const std::vector<std::string> noPairs = {"2323", "0101", "2323", "0101"};
// Side-by-side pairs of one colour, and no third piece of it within reach.
const std::vector<std::string> pairsOnly = {"2233", "0011", "2233", "0011"};

// A chain the player could draw: distinct legal cells, one step apart, of the colour of its start
// (the answer lists its start last).
void expectDrawable(BoardScene& level, const std::vector<VynBoard*>& chain) {
    // This also guards the call to back() below, which is undefined on an empty chain. A failed
    // ASSERT leaves only this helper, so the calling test goes on.
    ASSERT_GE(static_cast<int>(chain.size()), level.gm->minSwipeMatch);
    const int colour = chain.back()->piece()->slotNum;
    std::set<VynBoard*> seen;
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_TRUE(chain[i]->isLegalSwipe());
        EXPECT_EQ(chain[i]->piece()->slotNum, colour);
        // The insert reports false for a cell already seen, which catches a chain that crosses
        // itself.
        EXPECT_TRUE(seen.insert(chain[i]).second);
        // The first cell has no predecessor, so steps are measured from the second one on.
        if (i > 0) {
            EXPECT_EQ(level.gm->boardRadiusDistance(*chain[i - 1], *chain[i]), 1);
        }
    }
}

// Tallies of four board events, with a shared list that keeps the order in which they arrived,
// which the separate counts cannot show.
struct Counts {
    int stabilize = 0, comboEnd = 0, noMoreMoves = 0, reset = 0;
    std::vector<std::string> order;
};
// The handlers keep a reference to c, so it has to live for as long as these events can still be
// raised.
void listen(Counts& c) {
    VynRelay::dlgOnBoardStabilize.subscribe([&c] { ++c.stabilize; c.order.push_back("stabilize"); });
    VynRelay::dlgOnComboEnd.subscribe([&c] { ++c.comboEnd; c.order.push_back("combo end"); });
    VynRelay::dlgOnNoMoreMoves.subscribe([&c] { ++c.noMoreMoves; c.order.push_back("no more moves"); });
    VynRelay::dlgOnBoardReset.subscribe([&c] { ++c.reset; c.order.push_back("reset"); });
}

TEST_F(BoardTest, ASettleEndsTheComboWithItsSoundOnceAndIsAnnouncedOnce) {
    level.build();
    level.paint({"1212", "2121", "1000", "0000"});
    level.startPlay();
    // The settle after the start is let through before listening, so that only the one caused by
    // the swipe is counted.
    ASSERT_TRUE(level.settle());
    Counts counts;
    listen(counts);
    // Reading the sounds also empties the list, so this call throws away what the start has
    // played.
    level.sounds();
    // Seven pieces: four beyond the minimum.
    level.swipe({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}});
    ASSERT_TRUE(level.settle());
    // The combo is the chain's length beyond the minimum, 7 - 3 = 4. The settle sets currentCombo
    // back to 0, while maxCombo keeps the best.
    EXPECT_EQ(level.gm->maxCombo, 4);
    EXPECT_EQ(level.gm->currentCombo, 0);
    EXPECT_EQ(counts.order, (std::vector<std::string>{"combo end", "stabilize"}));
    EXPECT_EQ(level.count(level.sounds(), "comboLowFx"), 1);
    EXPECT_FALSE(level.gm->isCheckingPossibleMoves);
    // Nothing changes any more: no second settle.
    level.backend.advance(3);
    EXPECT_EQ(counts.stabilize, 1);
    EXPECT_EQ(counts.comboEnd, 1);
    EXPECT_EQ(level.count(level.sounds(), "comboLowFx"), 0);
}

// The wait is measured from StartGame, since its first tick already settles the board and picks
// the hint. Two frames of tolerance cover the steps in which the timer is noticed.
TEST_F(BoardTest, TheHintPulsesFiveSecondsAfterTheSettleAndStopsAtTheFirstChange) {
    level.build();
    level.paint({"1212", "2121", "1212", "0001"});
    level.backend.step();
    const double started = level.now();
    level.gm->StartGame();  // the first tick examines the board at once
    ASSERT_TRUE(level.gm->checkedPossibleMove);
    ASSERT_GE(level.gm->suggestedPieces.size(), 3u);
    std::vector<engine::GameObject*> hinted;
    // The manager holds only weak references to the hinted visuals, so they are locked here and
    // kept as plain pointers while the board stands still.
    for (auto& h : level.gm->suggestedPieces) hinted.push_back(h.lock().get());
    const engine::Vec3 original = level.gm->pieceOriginalSize;
    EXPECT_EQ(original, hinted[0]->transform().localScale());

    const double pulsing = level.stepUntil([&] { return level.engine.tweens().isTweening(*hinted[0]); });
    EXPECT_NEAR(pulsing - started, level.gm->suggestionTimer, 2 * engine::HeadlessBackend::frameTime);
    // Half a second in, the pulse is between its end points, so size and angle both differ from
    // the resting values.
    level.backend.advance(0.5);
    for (engine::GameObject* v : hinted) {
        EXPECT_TRUE(level.engine.tweens().isTweening(*v));
        EXPECT_NE(v->transform().localScale().x, original.x);
        EXPECT_NE(v->transform().localEuler().z, 0);
    }

    std::vector<VynBoard*> cells;
    // Each visual's tracker leads back to its cell, so the hint can be checked as a chain the
    // player could really draw.
    for (engine::GameObject* v : hinted) cells.push_back(level.gm->iBoard(v->getComponent<VynPieceTracker>()->arrayRef));
    expectDrawable(level, cells);

    // Any change of the board stops the pulse, and the pieces look as before.
    level.gm->notifyBoardHasChanged();
    // One frame is enough to stop the pulse, and size and angle must return exactly, or repeated
    // hints would leave the pieces distorted.
    level.backend.step();
    for (engine::GameObject* v : hinted) {
        EXPECT_FALSE(level.engine.tweens().isTweening(*v));
        EXPECT_EQ(v->transform().localScale(), original);
        EXPECT_EQ(v->transform().localEuler().z, 0);
    }
}

TEST_F(BoardTest, AHintOnAPieceThatIsGoneLooksAgain) {
    level.build();
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    ASSERT_TRUE(level.gm->checkedPossibleMove);
    Counts counts;
    listen(counts);
    // Switching off the first hinted visual imitates a piece that has gone without the board being
    // told. When the timer ends, the manager must drop the stale hint and examine the board again,
    // which shows as one more stabilize event.
    level.gm->suggestedPieces.front().lock()->setActive(false);
    level.backend.advance(level.gm->suggestionTimer + 0.3);
    EXPECT_EQ(counts.stabilize, 1);
    EXPECT_TRUE(level.gm->checkedPossibleMove);
}

TEST_F(BoardTest, ABoardWithoutAMoveIsAnnouncedAndReshuffledAfterTwoSeconds) {
    level.build([](BoardScene& l) {
        l.anims->noMoreMoves = "effect";
        // The painted board uses colours 0 to 3, so four of them have to be in play.
        l.gm->NumOfActiveType = 4;
    });
    level.paint(noPairs);
    level.backend.step();
    Counts counts;
    listen(counts);
    // Starts at -1 so that a handler that never ran cannot pass for a chain of length 0. The
    // length is read inside the reset event because the chain must be gone by then, not just some
    // time later.
    int chainAtReset = -1;
    VynRelay::dlgOnBoardReset.subscribe([&] { chainAtReset = VynSwipeManager::currentSwipeCount(); });
    std::vector<engine::GameObject*> before;
    level.gm->forEachCell([&](VynBoard& c) { before.push_back(c.piece()->thisPiece); });
    const double settled = level.now();
    level.gm->StartGame();
    EXPECT_EQ(counts.noMoreMoves, 1);
    ASSERT_EQ(level.anims->shown().size(), 1u);
    EXPECT_EQ(level.anims->shown()[0].type, VynanimType::NOMOREMOVES);
    EXPECT_TRUE(level.gm->suggestedPieces.empty());

    // Meanwhile nothing examines the board again, and a chain begun is cancelled by the reshuffle.
    level.backend.advance(1.0);
    // While the reshuffle is pending, a change must not start another check, or the announcement
    // and the reset could come twice. isCheckingPossibleMoves stays set for the whole wait and
    // keeps the tick out.
    level.gm->notifyBoardHasChanged();
    level.tick();
    EXPECT_EQ(counts.noMoreMoves, 1);
    EXPECT_EQ(counts.stabilize, 1);
    EXPECT_TRUE(level.gm->isCheckingPossibleMoves);
    level.press(0, 0);
    ASSERT_TRUE(VynSwipeManager::isSwiping);

    const double reshuffled = level.stepUntil([&] { return counts.reset == 1; });
    EXPECT_NEAR(reshuffled - settled, level.gm->noMoreMoveResetTime, 2 * engine::HeadlessBackend::frameTime);
    EXPECT_EQ(chainAtReset, 0);
    EXPECT_FALSE(VynSwipeManager::isSwiping);
    // The size is asserted first because the range below would run past the end of a shorter list.
    // Only five entries are compared, since the new board can settle and add more.
    ASSERT_GE(counts.order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(counts.order.begin(), counts.order.begin() + 5),
              (std::vector<std::string>{"combo end", "stabilize", "no more moves", "combo end", "reset"}));
    size_t i = 0;
    // Cells are visited in the same order as when the old visuals were noted, so one running index
    // pairs each cell with its former piece. Different pointers show that the pieces were really
    // replaced.
    level.gm->forEachCell([&](VynBoard& c) {
        EXPECT_TRUE(c.isFilled());
        EXPECT_NE(c.piece()->thisPiece, before[i++]);
    });
    EXPECT_FALSE(level.gm->isCheckingPossibleMoves);
}

// Keeps its kind and colour through a reshuffle.
class KeptPiece : public VynPieceDefinition {};

TEST_F(BoardTest, APieceThatIgnoresResetsSurvivesTheReshuffleInItsCell) {
    KeptPiece* kept = nullptr;
    level.build([&](BoardScene& l) {
        kept = l.pieceManager->addComponent<KeptPiece>();
        kept->skinSquare = l.normal->skinSquare;
        kept->ignoreReset = true;
    });
    level.paint(noPairs);
    VynGamePiece& keeper = *level.cell(1, 1).piece();
    // Only the kind is changed, so the piece keeps the painted colour: the second row from the
    // bottom is "2323", which makes cell 1, 1 colour 3.
    keeper.pd = kept;
    level.startPlay();
    level.backend.advance(level.gm->noMoreMoveResetTime + 0.1);
    // The same record, kind and colour must remain; a new piece that happened to look alike would
    // fail on the address.
    EXPECT_EQ(level.cell(1, 1).piece(), &keeper);
    EXPECT_EQ(keeper.pd, kept);
    EXPECT_EQ(keeper.slotNum, 3);
}

// The same pairs are no move when three are needed and a move when two are. Without any pair, two
// merging pieces still count, though 0, 0 has colour 0 and 1, 1 has colour 3.
TEST_F(BoardTest, ShortChainsAreNoMoveUnlessTheMinimumAllowsThemOrTwoPiecesMerge) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int minSwipeMatch;
        bool merging;  // [0, 0] and [1, 1] merge
        bool reshuffled;
        size_t hinted;
    };
    const Case cases[] = {
        {"pairs, three needed", pairsOnly, 3, false, true, 0},
        {"pairs, two needed", pairsOnly, 2, false, false, 2},
        {"no pairs but a merge", noPairs, 3, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene level;
        MergingPiece* merging = nullptr;
        level.build([&](BoardScene& l) {
            l.gm->minSwipeMatch = c.minSwipeMatch;
            merging = l.pieceManager->addComponent<MergingPiece>();
            merging->skinSquare = l.normal->skinSquare;
        });
        level.paint(c.rows);
        if (c.merging) level.cell(0, 0).piece()->pd = level.cell(1, 1).piece()->pd = merging;
        level.startPlay();
        Counts counts;
        listen(counts);
        level.backend.advance(level.gm->noMoreMoveResetTime + 0.1);
        EXPECT_EQ(counts.reset, c.reshuffled ? 1 : 0);
        // After a reshuffle the colours are random, so the hint cannot be predicted and the
        // expected size is not used.
        if (c.reshuffled) continue;
        ASSERT_EQ(level.gm->suggestedPieces.size(), c.hinted);
        if (c.merging) {
            // A set is compared because either of the two pieces may be the start of the merge.
            std::set<ArrayRef> hinted;
            for (auto& h : level.gm->suggestedPieces) hinted.insert(h.lock()->getComponent<VynPieceTracker>()->arrayRef);
            EXPECT_EQ(hinted, (std::set<ArrayRef>{{0, 0}, {1, 1}}));
        }
    }
}

// Writes down the check flags it is asked with.
class CheckedPiece : public VynPieceDefinition {
public:
    std::vector<bool> flags;
    bool useAsFirstSwipe(VynGamePiece& gp, bool isBoardCheck) override {
        flags.push_back(isBoardCheck);
        // The answer comes from the base class, so the search runs as it would on plain pieces
        // while the flag is noted.
        return VynPieceDefinition::useAsFirstSwipe(gp, isBoardCheck);
    }
    bool addToSwipeChain(VynGamePiece& gp, int colour, bool isBoardCheck) override {
        flags.push_back(isBoardCheck);
        return VynPieceDefinition::addToSwipeChain(gp, colour, isBoardCheck);
    }
    void onSwipeAdded(VynGamePiece&, bool isBoardCheck) override { flags.push_back(isBoardCheck); }
    void onSwipeRemoved(VynGamePiece&, bool isBoardCheck) override { flags.push_back(isBoardCheck); }
    bool powerMerge(const std::vector<VynBoard*>&, VynGamePiece&, VynGamePiece&, ArrayRef, bool isACheck) override {
        flags.push_back(isACheck);
        // No merge is offered, so the search cannot stop early on one and has to try the chains as
        // well.
        return false;
    }
};

// The search goes through the same piece hooks as a real swipe. They must be told that it is only
// a check, or a special piece could act on a move nobody made.
TEST_F(BoardTest, TheSearchAsksInCheckModeAndLeavesTheSwipeStateAsItWas) {
    CheckedPiece* checked = nullptr;
    level.build([&](BoardScene& l) {
        checked = l.pieceManager->addComponent<CheckedPiece>();
        checked->skinSquare = l.normal->skinSquare;
    });
    level.paint(pairsOnly);
    level.gm->forEachCell([&](VynBoard& c) { c.piece()->pd = checked; });
    level.startPlay();
    // Starting the game has already run a search on these pieces, so its flags are dropped first.
    checked->flags.clear();
    // Unusual values are planted so that a search that resets the swipe state to its defaults,
    // instead of restoring it, is noticed.
    VynSwipeManager::swipeColor = 7;
    VynSwipeManager::rainbowSwipe = true;
    VynSwipeManager::limitedSwipe = true;
    EXPECT_TRUE(level.gm->findSuggestionMove().empty());
    EXPECT_EQ(VynSwipeManager::swipeColor, 7);
    EXPECT_TRUE(VynSwipeManager::rainbowSwipe);
    EXPECT_TRUE(VynSwipeManager::limitedSwipe);
    // More than 16 questions on a 16-cell board means that the hooks were asked beyond a single
    // time per cell, so the next check has something to go on.
    EXPECT_GT(checked->flags.size(), 16u);
    EXPECT_EQ(std::count(checked->flags.begin(), checked->flags.end(), false), 0);
    level.gm->forEachCell([](VynBoard& c) { EXPECT_TRUE(c.isFilled()); });
}

TEST_F(BoardTest, EveryAnswerIsADrawableChainAndTheStartVaries) {
    for (VynBoardType type : {VynBoardType::Square, VynBoardType::Hexagon}) {
        SCOPED_TRACE(static_cast<int>(type));
        BoardScene level;
        level.build([type](BoardScene& l) {
            l.gm->boardType = type;
            l.gm->boardWidth = l.gm->boardHeight = 6;
        });
        level.startPlay();
        std::set<VynBoard*> starts;
        // The search picks its start at random, so it is repeated: 40 answers must begin at five
        // or more of the 36 cells.
        for (int i = 0; i < 40; ++i) {
            const auto chain = level.gm->findSuggestionMove();
            expectDrawable(level, chain);
            // A failed check in the helper does not end this loop, so an empty answer can still
            // arrive here.
            if (!chain.empty()) starts.insert(chain.back());
        }
        EXPECT_GE(starts.size(), 5u);
    }
}

// The expected ring is found the slow way, by measuring the distance to all 56 cells and keeping
// those that match. forEachCell supplies them in grid order, so the comparison covers the order as
// well as the contents.
TEST_F(BoardTest, RingsHoldExactlyTheCellsAtTheirDistanceInGridOrder) {
    struct Case {
        VynBoardType type;
        VynsquareMode mode;
    };
    for (const Case& c : {Case{VynBoardType::Square, VynsquareMode::CrossType}, Case{VynBoardType::Square, VynsquareMode::Box9x9Type},
                          Case{VynBoardType::Hexagon, VynsquareMode::Box9x9Type}}) {
        BoardScene level;
        level.build([&](BoardScene& l) {
            l.gm->boardType = c.type;
            l.gm->squareSwipeMode = c.mode;
            l.gm->boardWidth = 7;
            l.gm->boardHeight = 8;
        });
        level.gm->forEachCell([&](VynBoard& point) {
            // Distance 0 is included and must give the cell itself. Cells near an edge have
            // incomplete rings, so the clipping at the border is tested too.
            for (int d = 0; d <= 6; ++d) {
                std::vector<VynBoard*> everyCell;
                level.gm->forEachCell([&](VynBoard& c2) {
                    if (level.gm->boardRadiusDistance(point, c2) == d) everyCell.push_back(&c2);
                });
                // A failed ASSERT leaves only the lambda for this cell, and the remaining cells
                // are still compared.
                ASSERT_EQ(level.gm->getBoardsFromDistance(point, d), everyCell)
                    << static_cast<int>(c.type) << " " << point.x() << "," << point.y() << " at " << d;
            }
        });
    }
}

}  // namespace
}  // namespace boardtest
