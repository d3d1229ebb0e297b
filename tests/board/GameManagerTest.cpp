/*
 * Builds small boards and checks their geometry, random colours, score arithmetic, start and tick
 * states, timed destruction and distance rules. Settings that shape a board go in the lambda given
 * to build, which runs before the manager wakes; pieces, panels and scores are changed afterwards
 * on the finished cells. Tests of play then call startPlay and move simulated time forward with
 * tick, step or advance before reading the state again. Table tests make a local BoardScene per
 * case, which hides the fixture's own level and keeps one case's board out of the next.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "board/VynPieceTracker.h"
#include "engine/Log.h"

namespace boardtest {
namespace {

// A square column's centre is (column - (width - 1) / 2) * size from the manager. For width 4 and
// size 2, column 0 lies at -1.5 * 2 = -3 locally, and at 10 - 3 = 7 in the world.
TEST_F(BoardTest, ColumnsAndRowsAreCentredOnTheManager) {
    struct Case {
        VynBoardType type;
        int width, height;
        std::vector<float> columnX;  // in cells, column by column, row 0
        std::vector<float> row0Y;    // in cells
    };
    // Hexagon columns stand 0.865 of a cell apart instead of a whole one, so column 0 of four is
    // at -1.5 * 0.865 = -1.2975 cells, or -2.595 units at size 2. Rows keep full spacing: the
    // half-cell stagger is split evenly, turning the square -0.5 into -0.25 and -0.75.
    const float h = 0.865f;
    const Case cases[] = {
        {VynBoardType::Square, 5, 1, {-2, -1, 0, 1, 2}, {0, 0, 0, 0, 0}},
        {VynBoardType::Square, 4, 2, {-1.5f, -0.5f, 0.5f, 1.5f}, {-0.5f, -0.5f, -0.5f, -0.5f}},
        // Odd columns sit half a cell lower.
        {VynBoardType::Hexagon, 4, 2, {-1.5f * h, -0.5f * h, 0.5f * h, 1.5f * h}, {-0.25f, -0.75f, -0.25f, -0.75f}},
    };
    for (const Case& c : cases) {
        BoardScene level;
        level.build([&](BoardScene& l) {
            l.gm->boardType = c.type;
            l.gm->boardWidth = c.width;
            l.gm->boardHeight = c.height;
            l.gm->size = 2;
            // The manager is moved off the origin so that localPos and position must differ; a
            // mix-up of the two would go unnoticed at 0, 0.
            l.gmObject->transform().setLocalPosition({10, 20, 0});
        });
        for (int x = 0; x < c.width; ++x) {
            const VynBoard& cell = level.cell(x, 0);
            EXPECT_NEAR(cell.localPos.x, c.columnX[x] * 2, 1e-4) << x;
            EXPECT_NEAR(cell.localPos.y, c.row0Y[x] * 2, 1e-4) << x;
            EXPECT_NEAR(cell.position.x, 10 + c.columnX[x] * 2, 1e-4) << x;
            EXPECT_NEAR(cell.position.y, 20 + c.row0Y[x] * 2, 1e-4) << x;
        }
        // The first case has a single row, so cell(0, 1) exists only when the height allows it.
        // Rows are one full size apart for both board types.
        if (c.height > 1) {
            EXPECT_NEAR(level.cell(0, 1).localPos.y - level.cell(0, 0).localPos.y, 2, 1e-4);
        }
    }
}

// The number of colours is the smaller of the active count and the skin count, but at least one: 7
// active with 3 skins gives 3, 2 with 5 gives 2, and 0 with 5 still gives 1.
TEST_F(BoardTest, RandomColoursAreSkinsOfThePlainPieceAmongTheColoursInPlay) {
    struct Case {
        int active, skins, expectedColours;
    };
    for (const Case& c : {Case{7, 3, 3}, Case{2, 5, 2}, Case{0, 5, 1}}) {
        BoardScene level;
        level.build([&](BoardScene& l) {
            l.gm->NumOfActiveType = c.active;
            l.normal->skinSquare.resize(c.skins);
        });
        std::set<int> seen;
        // The draws are random, so many are taken: with at most three colours of similar odds,
        // missing one in 400 draws is practically impossible.
        for (int i = 0; i < 400; ++i) seen.insert(level.gm->ranType());
        EXPECT_EQ(static_cast<int>(seen.size()), c.expectedColours) << c.active << "/" << c.skins;
        // The lowest and highest value together with the count prove that the colours are exactly
        // 0 to n - 1, without a gap.
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), c.expectedColours - 1);
    }
}

// Without a combo the gain is unchanged; the other cases fit a factor of 1.5 + combo / 10. Combo 3
// gives 10 * 1.8 = 18. Combo 8 on a gain of 50 would be 115 exactly, but floating point lands just
// below it and the cut to an integer gives 114, so rounding instead of truncating would fail here.
TEST_F(BoardTest, TheComboMultipliesAScoreGainAndTruncates) {
    level.build();
    struct Case {
        int combo, gain, expected;
    };
    for (const Case& c : {Case{0, 10, 10}, Case{1, 10, 16}, Case{3, 10, 18}, Case{5, 10, 20}, Case{10, 10, 25},
                          Case{8, 50, 114}}) {
        // increaseScore adds to the running score, so it starts again from zero for each case.
        level.gm->score = 0;
        level.gm->currentCombo = c.combo;
        level.gm->increaseScore(c.gain, 1, 1);
        EXPECT_EQ(level.gm->score, c.expected) << "combo " << c.combo;
    }
}

// Both subscribers receive the original gain of 10, not each other's answer. The first one's 1000
// is dropped, the second one's 20 is kept, and combo 1 then makes it 20 * 1.6 = 32.
TEST_F(BoardTest, AScoreHookReplacesTheGainBeforeTheCombo) {
    level.build();
    std::vector<std::string> calls;
    VynRelay::dlgOnScoreIssue.subscribe([&](int num, int x, int y) {
        calls.push_back(std::to_string(num) + "@" + std::to_string(x) + "," + std::to_string(y));
        return 1000;
    });
    VynRelay::dlgOnScoreIssue.subscribe([](int num, int, int) { return num * 2; });  // the last answer counts
    level.gm->currentCombo = 1;
    level.gm->increaseScore(10, ArrayRef{2, 3});
    EXPECT_EQ(level.gm->score, 32);
    // One entry with 10 in it shows that the hook ran once and before the combo was applied.
    EXPECT_EQ(calls, (std::vector<std::string>{"10@2,3"}));
}

TEST_F(BoardTest, TheScorePopUpOfTheCellShowsTheGainWhenAsked) {
    level.build([](BoardScene& l) { l.vm->displayScoreHUD = true; });
    level.startPlay();
    VynHUDPopUp* hud = level.cell(1, 2).scoreHUD;
    ASSERT_NE(hud, nullptr);
    // Combo 1 turns 10 into 16, so the label proves that the pop-up shows the final gain and not
    // the number passed in.
    level.gm->currentCombo = 1;
    level.gm->increaseScore(10, 1, 2);
    EXPECT_EQ(hud->myLabel->text, "+16");
    EXPECT_EQ(hud->transform().localScale(), hud->showSize);
    // The pop-up takes its full size at once, within increaseScore, and has shrunk back by half a
    // second later.
    level.backend.advance(0.5);
    EXPECT_EQ(hud->transform().localScale(), hud->hideSize);
}

// Wakes after the game manager on the same object and notes what it found.
class WakeProbe : public engine::Component {
public:
    bool boardReady = false;
    void awake() override {
        VynGameManager* gm = gameObject().getComponent<VynGameManager>();
        // Cell 3, 3 is the far corner of the default board, so finding it with a panel means that
        // building got to the end. The cell is tested for null before its panel is read.
        boardReady = gm->gameState == VynGameState::GamePending && gm->iBoard(3, 3) && gm->iBoard(3, 3)->panel;
    }
};

TEST_F(BoardTest, ComponentsAddedAfterTheGameManagerWakeOnceTheBoardIsBuilt) {
    WakeProbe* probe = nullptr;
    // The score pop-ups are made from a template while the board is built.
    level.build([&](BoardScene& l) { probe = l.gmObject->addComponent<WakeProbe>(); });
    EXPECT_TRUE(probe->boardReady);
    EXPECT_NE(level.cell(0, 0).scoreHUD, nullptr);
}

// StartGame works only from GamePending. It raises the start event, lets the player move and runs
// the "updater" routine, which goes on until a tick finds the game over.
TEST_F(BoardTest, PlayStartsOnceFromPendingAndTheTickEndsWithTheGame) {
    level.build();
    EXPECT_EQ(level.gm->gameState, VynGameState::GamePending);
    EXPECT_FALSE(level.gm->canMove);
    int starts = 0;
    VynRelay::dlgOnGameStart.subscribe([&] { ++starts; });
    level.startPlay();
    EXPECT_EQ(level.gm->gameState, VynGameState::GameActive);
    EXPECT_TRUE(level.gm->canMove);
    EXPECT_TRUE(level.gm->isRoutineRunning("updater"));

    // A second call is refused with a log line and must not raise the start event again, or
    // subscribers would set up twice.
    level.gm->StartGame();
    EXPECT_TRUE(level.engine.log().contains("Game already started... cannot start the game again!"));
    EXPECT_EQ(starts, 1);

    level.gm->gameState = VynGameState::GameOver;
    level.tick();
    EXPECT_FALSE(level.gm->isRoutineRunning("updater"));
}

// The move is counted at once, but isCheckMove stays up until checkedPossibleMove says that the
// board was examined after the move.
TEST_F(BoardTest, APlayerMoveWaitsForTheSettledBoardBeforeItsLevelChanges) {
    level.build();
    level.startPlay();
    level.gm->checkedPossibleMove = true;
    level.gm->playerMadeAMove();
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_TRUE(level.gm->isCheckMove);
    EXPECT_FALSE(level.gm->checkedPossibleMove);  // the move invalidated the last check
    level.backend.step(3);
    EXPECT_TRUE(level.gm->isCheckMove);
    // Set by hand in place of a real settle, so that this flag alone is what lets the pending move
    // finish.
    level.gm->checkedPossibleMove = true;
    level.backend.step(3);
    EXPECT_FALSE(level.gm->isCheckMove);
}

// Looks just before and just after the 0.5 seconds: the piece is there at 0.4 and gone at 0.6. No
// combo is running, so the 7 points arrive unmultiplied.
TEST_F(BoardTest, TimedDestructionScoresAndDestroysAfterTheDelay) {
    level.build();
    level.startPlay();
    level.gm->destroyInTime(ArrayRef{1, 1}, 0.5f, 7);
    level.backend.advance(0.4);
    EXPECT_TRUE(level.cell(1, 1).isFilled());
    level.backend.advance(0.2);
    EXPECT_FALSE(level.cell(1, 1).isFilled());
    EXPECT_EQ(level.gm->score, 7);
}

TEST_F(BoardTest, TimedDestructionOfAMarkedPieceDoesNothingAtAll) {
    level.build();
    level.startPlay();
    // A mark means that another destruction has already claimed the piece, so the timed one must
    // neither destroy it nor score it a second time.
    level.cell(1, 1).piece()->markedForDestroy = true;
    level.gm->destroyInTime(level.cell(1, 1), 0.1f, 7);
    level.backend.advance(0.5);
    EXPECT_TRUE(level.cell(1, 1).isFilled());
    EXPECT_EQ(level.gm->score, 0);
}

TEST_F(BoardTest, TimedDestructionOnAProtectingPanelHitsThePanelAndSparesThePiece) {
    TestPanel* shield = nullptr;
    level.build([&](BoardScene& l) {
        shield = l.panelManager->addComponent<TestPanel>();
        shield->destructible = false;
        shield->skinSquare = {"skin0", "skin1", "skin2"};
    });
    // The cell owns its panel, so this assignment deletes the one the board made. The new panel
    // needs its definition, its strength and a pointer back to its cell.
    level.cell(1, 1).panel = std::make_unique<VynBoardPanel>(shield, 2, &level.cell(1, 1));
    level.startPlay();
    level.gm->destroyInTime(1, 1, 0.1f, 7);
    level.backend.advance(0.3);
    EXPECT_TRUE(level.cell(1, 1).isFilled());
    // One destruction costs the panel one strength, from 2 to 1, and the piece under it is
    // untouched.
    EXPECT_EQ(level.cell(1, 1).panel->durability, 1);
    EXPECT_EQ(level.gm->score, 7);  // scored by the piece's own kind, which is destructible
}

// The marked form follows the piece's record and not the cell where it started, so the score and
// the destruction happen at 2, 1 although the call named 2, 3.
TEST_F(BoardTest, MarkedTimedDestructionFollowsAPieceThatFellDuringTheDelay) {
    level.build();
    level.startPlay();
    std::vector<ArrayRef> scoredAt;
    VynRelay::dlgOnScoreIssue.subscribe([&](int num, int x, int y) {
        scoredAt.push_back({x, y});
        return num;
    });
    VynBoard& from = level.cell(2, 3);
    VynBoard& to = level.cell(2, 1);
    // The record is held here because the test moves it to another cell and still reads it after
    // the destruction.
    const auto piece = from.pieceRecord();
    level.gm->destroyInTimeMarked(from, 0.5f, 9);
    // Marked at once: out of chains and out of other destructions.
    EXPECT_TRUE(piece->markedForDestroy);
    EXPECT_FALSE(piece->thisPiece->getComponent<VynPieceTracker>()->enabled());
    EXPECT_FALSE(from.isLegalSwipe());
    // An ordinary destruction must leave a marked piece alone, or it would be gone before its own
    // timer ends.
    from.destroyBox();
    EXPECT_TRUE(from.isFilled());

    // Gravity carries the record down two cells meanwhile.
    to.setPiece(piece);
    from.createObject(nullptr, 0);
    level.backend.advance(0.6);
    EXPECT_FALSE(to.isFilled());
    // The mark is taken off again at the end, so the record does not stay barred from later chains
    // and destructions.
    EXPECT_FALSE(piece->markedForDestroy);
    EXPECT_EQ(scoredAt, (std::vector<ArrayRef>{{2, 1}}));
    EXPECT_EQ(level.gm->score, 9);
}

TEST_F(BoardTest, ALockedPieceCanNeitherBeSwipedNorDestroyedUntilTheLockEnds) {
    level.build();
    // Paint takes the top row first, so the last string is row 0, and cells 0, 0 to 2, 0 are three
    // pieces of colour 0 that form a legal chain.
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    level.gm->lockJustCreated(0, 0, 1.0f);
    EXPECT_TRUE(level.cell(0, 0).justCreated());
    level.press(0, 0);
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 0);
    // The press started no chain, but it still has to be let go before the swipe further down
    // begins a new one.
    level.release();
    level.cell(0, 0).destroyBox();
    EXPECT_TRUE(level.cell(0, 0).isFilled());

    level.backend.advance(1.1);
    EXPECT_FALSE(level.cell(0, 0).justCreated());
    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_FALSE(level.cell(0, 0).isFilled());
}

// Square boards add the column and row differences under CrossType and take the larger one under
// Box9x9Type: from 3, 0 to 0, 2 that is 3 + 2 = 5 against 3. On hexagons odd columns sit lower, so
// 1, 0 touches 0, 0 but is two steps from 0, 1.
TEST_F(BoardTest, DistancesFollowTheBoardsRule) {
    struct Case {
        VynBoardType type;
        VynsquareMode mode;
        ArrayRef a, b;
        int distance;
    };
    const Case cases[] = {
        {VynBoardType::Hexagon, VynsquareMode::Box9x9Type, {0, 0}, {1, 0}, 1},
        {VynBoardType::Hexagon, VynsquareMode::Box9x9Type, {1, 0}, {2, 0}, 1},
        {VynBoardType::Hexagon, VynsquareMode::Box9x9Type, {0, 0}, {2, 0}, 2},
        {VynBoardType::Hexagon, VynsquareMode::Box9x9Type, {1, 0}, {0, 1}, 2},
        {VynBoardType::Hexagon, VynsquareMode::Box9x9Type, {0, 0}, {0, 3}, 3},
        {VynBoardType::Square, VynsquareMode::CrossType, {0, 0}, {1, 1}, 2},
        {VynBoardType::Square, VynsquareMode::Box9x9Type, {0, 0}, {1, 1}, 1},
        {VynBoardType::Square, VynsquareMode::Box9x9Type, {3, 0}, {0, 2}, 3},
        {VynBoardType::Square, VynsquareMode::CrossType, {3, 0}, {0, 2}, 5},
    };
    for (const Case& c : cases) {
        BoardScene level;
        level.build([&](BoardScene& l) {
            l.gm->boardType = c.type;
            l.gm->squareSwipeMode = c.mode;
        });
        EXPECT_EQ(level.gm->boardRadiusDistance(c.a, c.b), c.distance) << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1];
        // Distance must not depend on direction, although the hexagon rule treats odd and even
        // columns differently.
        EXPECT_EQ(level.gm->boardRadiusDistance(c.b, c.a), c.distance);
    }
}

TEST_F(BoardTest, EveryHexagonNeighbourIsOneStepAway) {
    level.build([](BoardScene& l) {
        l.gm->boardType = VynBoardType::Hexagon;
        l.gm->boardWidth = 5;
        l.gm->boardHeight = 4;
    });
    level.gm->forEachCell([&](VynBoard& cell) {
        // The ring at distance 1 has as many cells as the neighbour list, and the next line puts
        // each neighbour at that distance, so the two hold the same cells, at the edges too.
        EXPECT_EQ(level.gm->getBoardsFromDistance(cell, 1).size(), cell.allNeighbourBoards.size());
        for (VynBoard* n : cell.allNeighbourBoards) EXPECT_EQ(level.gm->boardRadiusDistance(cell, *n), 1);
    });
}

// Within a ring cells come column by column and upwards in a column; with several rings the nearer
// one comes first. From 0, 0 over distances 1 and 2 that is 0, 1 and 1, 0, then 0, 2, 1, 1 and 2,
// 0.
TEST_F(BoardTest, RingsListCellsInGridOrderNearestFirst) {
    level.build([](BoardScene& l) {
        l.gm->boardWidth = 3;
        l.gm->boardHeight = 3;
        l.gm->squareSwipeMode = VynsquareMode::CrossType;
    });
    auto refs = [](const std::vector<VynBoard*>& cells) {
        std::vector<ArrayRef> out;
        for (auto* c : cells) out.push_back(c->arrayRef);
        return out;
    };
    EXPECT_EQ(refs(level.gm->getBoardsFromDistance(ArrayRef{1, 1}, 0)), (std::vector<ArrayRef>{{1, 1}}));
    EXPECT_EQ(refs(level.gm->getBoardsFromDistance(ArrayRef{1, 1}, 1)), (std::vector<ArrayRef>{{0, 1}, {1, 0}, {1, 2}, {2, 1}}));
    EXPECT_EQ(refs(level.gm->getBoardsFromDistance(level.cell(0, 0), 1, 2)),
              (std::vector<ArrayRef>{{0, 1}, {1, 0}, {0, 2}, {1, 1}, {2, 0}}));
    // On a 3 by 3 board no cell is more than two steps from the centre, so the ring is empty and
    // not an error.
    EXPECT_TRUE(level.gm->getBoardsFromDistance(ArrayRef{1, 1}, 3).empty());
}

}  // namespace
}  // namespace boardtest
