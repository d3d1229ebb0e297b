/*
 * Checks how emptied cells of the board get new pieces, either growing in place or falling under
 * gravity. Each test builds a level, plays it until settle() reports rest and empties chosen
 * cells. It then steps simulated time until a condition holds, or settles again and compares.
 * Pieces are followed by their shared record rather than their colour, so finding a remembered
 * record in another cell proves that this very piece moved. Falling boards mostly come from
 * buildFalling, which sets mode and size before the test's own changes. Tests that loop over cases
 * make a fresh BoardScene for each one, which hides the fixture's level.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "board/VynPieceDefinition.h"
#include "engine/Tween.h"

namespace boardtest {
namespace {

using Record = std::shared_ptr<VynGamePiece>;
// The unit of the time tolerances. An event is only noticed at a frame boundary, so the gap
// between two events can be off by a frame at either end, hence the usual 2 * frame.
constexpr double frame = engine::HeadlessBackend::frameTime;

// An obstacle whose answers each test chooses: solid or not, holding its piece or letting it go.
class Obstacle : public VynPanelDefinition {
public:
    // With these defaults the cell is solid and keeps its piece. Setting only solid to false gives
    // a cell that still holds on to its piece but does not count as solid.
    bool gravity = false, stealable = false, solid = true;
    bool allowsGravity(VynBoardPanel&) override { return gravity; }
    bool allowsAppearReplacement(VynBoardPanel&) override { return false; }
    bool isSwippable(VynBoardPanel&) override { return false; }
    bool isDestructible(VynBoardPanel&) override { return false; }
    bool isStealable(VynBoardPanel&) override { return stealable; }
    bool isFillable(VynBoardPanel&) override { return true; }
    bool isSolid(VynBoardPanel&) override { return solid; }
    void playAudioVisuals(VynBoardPanel&) override {}
};

// Gravity mode on a board of `width` × `height`; `more` runs inside the build.
void buildFalling(BoardScene& level, int width, int height, const std::function<void(BoardScene&)>& more = {}) {
    // Mode and size are written first, so more can still override them.
    level.build([&](BoardScene& l) {
        l.gm->newPieceMode = VynNewPieceMethod::FallByGravity;
        l.gm->boardWidth = width;
        l.gm->boardHeight = height;
        // The default argument is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (more) more(l);
    });
}

// A 4 × 4 board of the given shape and gravity in gravity mode, played until it settles.
bool settledFalling(BoardScene& level, VynBoardType type, VynGravity gravity) {
    buildFalling(level, 4, 4, [&](BoardScene& l) {
        l.gm->boardType = type;
        l.gm->currentGravity = gravity;
    });
    level.startPlay();
    // The result goes back to the caller to assert on, because the ASSERT macros return without a
    // value and cannot be used in a function that returns bool.
    return level.settle();
}

TEST_F(BoardTest, AppearModeGrowsANewPieceInPlaceAfterAPauseAndSettlesAfterwards) {
    level.build();
    // The last string is the bottom row, so its three 0s are the cells (0, 0) to (2, 0) that are
    // swiped below.
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    ASSERT_TRUE(level.settle());
    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    // stepUntil gives the time at which the condition was first seen. The check that follows takes
    // a value that is not positive to mean it never came true.
    const double validated = level.stepUntil([&] { return level.gm->moves == 1; });
    ASSERT_GT(validated, 0);
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(level.cell(x, 0).isFilled()) << x;

    const double appeared = level.stepUntil([&] { return level.cell(1, 0).isFilled(); });
    // Measured from the accepted move, not from the swipe, so the frames spent on the input do not
    // count.
    EXPECT_NEAR(appeared - validated, 0.6, 2 * frame);
    // All three at once, in place, from nothing.
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(level.cell(x, 0).isFilled()) << x;
    // Bound in the first frame that shows the new piece, because the two checks that follow are
    // about how it starts: below 0.5 of a final scale of 3.2, and already at the height of its
    // cell.
    engine::GameObject& grown = *level.cell(1, 0).piece()->thisPiece;
    EXPECT_LT(grown.transform().localScale().x, 0.5f);
    EXPECT_NEAR(grown.transform().position().y, level.cell(1, 0).position.y, 1e-4);
    EXPECT_FALSE(level.gm->checkedPossibleMove);

    // The board may notice that it is at rest up to one gameUpdateSpeed after the 1.4 seconds are
    // over, so the end is checked against a window instead of a single time.
    const double settled = level.stepUntil([&] { return level.gm->checkedPossibleMove; });
    EXPECT_GE(settled - validated, 1.4 - frame);
    EXPECT_LE(settled - validated, 1.4 + level.gm->gameUpdateSpeed + 2 * frame);
    EXPECT_NEAR(grown.transform().localScale().x, 3.2f, 1e-3);
    // Appearing pieces do not fall: the upper rows kept their pieces.
    EXPECT_EQ(level.cell(0, 1).piece()->slotNum, 1);
}

TEST_F(BoardTest, AColumnMovesDownCellByCellAndANewPieceFallsInFromAbove) {
    buildFalling(level, 4, 4);
    level.startPlay();
    ASSERT_TRUE(level.settle());
    std::vector<Record> column;
    // Stored from the bottom up, so after the fall cell y must hold column[y + 1].
    for (int y = 0; y < 4; ++y) column.push_back(level.cell(1, y).pieceRecord());
    // Reading the sounds also clears them, so the four landings counted at the end belong to this
    // fall alone: three old pieces and one new.
    level.sounds();
    level.cell(1, 0).destroyBox();

    const double start = level.now();
    // Each cell pauses before it pulls, so the pulls ripple up the column.
    std::vector<double> pulled;
    for (int y = 0; y < 3; ++y) {
        // A record changes cell when its step begins, so this catches the start of each pull and
        // not the landing.
        pulled.push_back(level.stepUntil([&] { return level.cell(1, y).pieceRecord() == column[y + 1]; }));
        ASSERT_GT(pulled.back(), 0) << y;
    }
    // Being filled is not enough: the top cell still holds its old piece until (1, 2) pulls it
    // away, so the record must also be a different one.
    const double spawned =
        level.stepUntil([&] { return level.cell(1, 3).isFilled() && level.cell(1, 3).pieceRecord() != column[3]; });
    ASSERT_GT(spawned, 0);
    engine::GameObject& newcomer = *level.cell(1, 3).piece()->thisPiece;
    // The new piece starts one cell above the top. The margin of 0.2 allows for what it has
    // already moved in the frame that noticed it.
    EXPECT_NEAR(newcomer.transform().position().y, level.cell(1, 3).position.y + level.gm->size, 0.2f);

    const double pause = level.gm->gravityDelayTime;
    // Expected times after the cell was emptied are one pause for the pull into (1, 0), two for
    // (1, 1), three for (1, 2) and four for the spawn. Only the first has the wider tolerance,
    // since the later ones are measured from the pull before.
    EXPECT_NEAR(pulled[0] - start, pause, 0.2 + 2 * frame);  // the tick that notices comes first
    EXPECT_NEAR(pulled[1] - pulled[0], pause, 2 * frame);
    EXPECT_NEAR(pulled[2] - pulled[1], pause, 2 * frame);
    EXPECT_NEAR(spawned - pulled[2], pause, 2 * frame);

    ASSERT_TRUE(level.settle());
    for (int y = 0; y < 3; ++y) EXPECT_EQ(level.cell(1, y).pieceRecord(), column[y + 1]) << y;
    // Settling does not wait for the bounce, so the exact height can only be checked after it has
    // run out.
    level.backend.advance(0.3);  // the last bounce
    EXPECT_NEAR(newcomer.transform().position().y, level.cell(1, 3).position.y, 1e-4);
    // Every piece landed after one step, with its bounce and its sound.
    EXPECT_EQ(level.count(level.sounds(), "DropSoundFx"), 4);
}

TEST_F(BoardTest, ALongFallStartsFastAndEndsAtTheNormalSpeed) {
    struct Case {
        bool accelerated;
        std::vector<double> steps;  // seconds into [1, 2], [1, 1], [1, 0]
    };
    // Over three cells the accelerated fall takes 0.125 + 0.25 + 0.25 = 0.625 seconds, the plain
    // one 0.75. Only the first step differs.
    for (const Case& c : {Case{true, {0.125, 0.25, 0.25}}, Case{false, {0.25, 0.25, 0.25}}}) {
        SCOPED_TRACE(c.accelerated);
        BoardScene level;
        buildFalling(level, 3, 4, [&](BoardScene& l) {
            l.gm->acceleratedVelocity = c.accelerated;
            // Without the pause before each pull, the time between two cells is the length of the
            // step alone.
            l.gm->delayedGravity = false;
        });
        level.startPlay();
        ASSERT_TRUE(level.settle());
        const Record falling = level.cell(1, 3).pieceRecord();
        for (int y = 0; y < 3; ++y) level.cell(1, y).destroyBox();
        level.sounds();

        std::vector<double> at;
        // The cells are awaited in the order the piece passes them. Each wait moves time on, so
        // asking for a lower cell first would miss the ones above it.
        for (int y = 2; y >= 0; --y) {
            at.push_back(level.stepUntil([&] { return level.cell(1, y).pieceRecord() == falling; }));
            ASSERT_GT(at.back(), 0) << y;
        }
        // It reached the bottom cell at the start of its last step, and lands one step later.
        const double landed = level.stepUntil([&] { return !level.cell(1, 0).isFalling; });
        // Entering a cell starts the step into it, so the step into (1, 2) ends where at[1]
        // begins. The last step has no next cell and is closed by the landing instead.
        EXPECT_NEAR(at[1] - at[0], c.steps[0], 2 * frame);
        EXPECT_NEAR(at[2] - at[1], c.steps[1], 2 * frame);
        EXPECT_NEAR(landed - at[2], c.steps[2], 2 * frame);
        // The bounce starts on landing and ends on the cell.
        EXPECT_TRUE(level.engine.tweens().isRunning(falling->extraEffectID));
        // One sound for a fall of three cells: passing through (1, 2) and (1, 1) makes none.
        EXPECT_EQ(level.count(level.sounds(), "DropSoundFx"), 1);
        level.backend.advance(0.3);
        EXPECT_NEAR(falling->thisPiece->transform().position().y, level.cell(1, 0).position.y, 1e-4);
    }
}

TEST_F(BoardTest, EveryPieceEndsOnItsOwnCellWhetherTheFallIsWatchedOrNot) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "unseen");
        BoardScene level;
        // The resting places must not depend on this switch, so both runs go through the same
        // checks.
        buildFalling(level, 4, 6, [&](BoardScene& l) { l.vm->presentation = watched; });
        level.startPlay();
        ASSERT_TRUE(level.settle());
        // Pieces fall through three cells, new ones spawn in, and some land while others pass on.
        for (int x : {1, 2})
            for (int y : {0, 1, 2}) level.cell(x, y).destroyBox();
        ASSERT_TRUE(level.settle());
        // Time for the bounces still running when the board counts as settled.
        level.backend.advance(0.5);
        level.gm->forEachCell([&](const VynBoard& c) {
            // A failing ASSERT leaves only this lambda. It keeps the lines after it from using a
            // missing piece, while the remaining cells are still visited.
            ASSERT_TRUE(c.isFilled() && c.piece()->thisPiece) << c.x() << "," << c.y();
            const engine::Vec3 at = c.piece()->thisPiece->transform().position();
            EXPECT_NEAR(at.x, c.position.x, 1e-4) << c.x() << "," << c.y();
            EXPECT_NEAR(at.y, c.position.y, 1e-4) << c.x() << "," << c.y();
        });
    }
}

TEST_F(BoardTest, EveryGravityPullsAgainstItselfAndSpawnsOneCellBeyondTheEdge) {
    struct Case {
        VynBoardType type;
        VynGravity gravity;
        ArrayRef edge;          // a cell without a source: it spawns
        engine::Vec3 outside;   // where its new piece starts, in cells from it
        ArrayRef downstream;    // the cell beyond it that it feeds
    };
    // For DOWN on a square board the edge is (1, 3) in the top row, its new piece starts one cell
    // higher, and emptying (1, 2) draws the old piece out.
    const Case cases[] = {
        {VynBoardType::Square, VynGravity::DOWN, {1, 3}, {0, 1, 0}, {1, 2}},
        {VynBoardType::Square, VynGravity::UP, {1, 0}, {0, -1, 0}, {1, 1}},
        {VynBoardType::Square, VynGravity::LEFT, {3, 1}, {1, 0, 0}, {2, 1}},
        {VynBoardType::Square, VynGravity::RIGHT, {0, 1}, {-1, 0, 0}, {1, 1}},
        {VynBoardType::Hexagon, VynGravity::DOWN, {2, 3}, {0, 1, 0}, {2, 2}},
        {VynBoardType::Hexagon, VynGravity::UP, {2, 0}, {0, -1, 0}, {2, 1}},
        {VynBoardType::Hexagon, VynGravity::LEFT, {3, 2}, {1, 0, 0}, {-1, -1}},
        {VynBoardType::Hexagon, VynGravity::RIGHT, {0, 2}, {-1, 0, 0}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << static_cast<int>(c.gravity));
        BoardScene level;
        ASSERT_TRUE(settledFalling(level, c.type, c.gravity));
        VynBoard& edge = level.cell(c.edge[0], c.edge[1]);
        const Record old = edge.pieceRecord();
        // On a hexagon board with sideways gravity a cell may be fed by either of two neighbours,
        // so no single cell is sure to take the edge's piece. {-1, -1} marks these cases, and the
        // edge itself is emptied.
        if (c.downstream[0] >= 0) {
            // Emptying the cell beyond pulls the edge's piece on, and the edge spawns.
            level.cell(c.downstream[0], c.downstream[1]).destroyBox();
            // The old piece must have left before a new one can be looked for at the edge.
            ASSERT_GT(level.stepUntil([&] { return level.cell(c.downstream[0], c.downstream[1]).pieceRecord() == old; }), 0);
        } else {
            edge.destroyBox();
        }
        ASSERT_GT(level.stepUntil([&] { return edge.isFilled() && edge.pieceRecord() != old; }), 0);
        const engine::Vec3 start = edge.piece()->thisPiece->transform().position();
        const float s = level.gm->size;
        // A quarter of a cell of leeway, because the piece may already be moving when it is first
        // seen.
        EXPECT_NEAR(start.x - edge.position.x, c.outside.x * s, 0.25f * s);
        EXPECT_NEAR(start.y - edge.position.y, c.outside.y * s, 0.25f * s);
        // gravityVector is one cell long and points from the spawn place to the edge: for DOWN
        // outside is (0, 1), so it must be (0, -size).
        EXPECT_NEAR(level.gm->gravityVector.x, -c.outside.x * s, 1e-4);
        EXPECT_NEAR(level.gm->gravityVector.y, -c.outside.y * s, 1e-4);
        ASSERT_TRUE(level.settle());
        level.backend.advance(0.3);  // the bounce
        EXPECT_NEAR(edge.piece()->thisPiece->transform().position().x, edge.position.x, 1e-4);
        EXPECT_NEAR(edge.piece()->thisPiece->transform().position().y, edge.position.y, 1e-4);
    }
}

TEST_F(BoardTest, AFallCountsTheHolesStraightBeyondItsCellOnEveryBoardAndGravity) {
    struct Case {
        VynBoardType type;
        VynGravity gravity;
        ArrayRef start, step;
    };
    const Case cases[] = {
        {VynBoardType::Square, VynGravity::DOWN, {1, 3}, {0, -1}},  {VynBoardType::Square, VynGravity::UP, {1, 0}, {0, 1}},
        {VynBoardType::Square, VynGravity::LEFT, {3, 1}, {-1, 0}},  {VynBoardType::Square, VynGravity::RIGHT, {0, 1}, {1, 0}},
        {VynBoardType::Hexagon, VynGravity::DOWN, {1, 3}, {0, -1}}, {VynBoardType::Hexagon, VynGravity::UP, {1, 0}, {0, 1}},
        {VynBoardType::Hexagon, VynGravity::LEFT, {3, 1}, {-1, 0}}, {VynBoardType::Hexagon, VynGravity::RIGHT, {0, 1}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << static_cast<int>(c.gravity));
        BoardScene level;
        ASSERT_TRUE(settledFalling(level, c.type, c.gravity));
        // Cell i along the fall, with 0 the start. Four cells fit on the board in each case, so i
        // runs from 0 to 3.
        auto along = [&](int i) -> VynBoard& { return level.cell(c.start[0] + i * c.step[0], c.start[1] + i * c.step[1]); };
        // Holes one and three cells on, and one beside the line (a neighbour on either board).
        for (VynBoard* hole : {&along(1), &along(3), &level.cell(along(2).x() + std::abs(c.step[1]), along(2).y() + std::abs(c.step[0]))})
            hole->piece()->removePiece();
        // For DOWN from (1, 3) the holes are (1, 2), (1, 0) and, beside the line, (2, 1). The
        // first two count and the third does not. No time passes between making the holes and
        // counting them, so nothing can fall in.
        EXPECT_EQ(level.gm->countBlockedUnfilled(c.start[0], c.start[1], false), 2);
        // With true just one hole counts: (1, 1) is still filled and separates the two.
        EXPECT_EQ(level.gm->countBlockedUnfilled(c.start[0], c.start[1], true), 1);
        EXPECT_EQ(level.gm->countBlockedUnfilled(along(3).x(), along(3).y(), false), 0);  // at the edge
    }
}

TEST_F(BoardTest, APieceSlidesDiagonallyAroundASolidCellFirstSideFirst) {
    struct Case {
        const char* name;
        VynBoardType type;
        ArrayRef target, first, second;
        bool firstCanGive;
    };
    // In the first case the solid cell is (2, 2), straight above the target (2, 1), so the piece
    // has to come from (1, 2). In the second, (1, 2) keeps its piece and (3, 2) has to give.
    const Case cases[] = {
        {"square, left first", VynBoardType::Square, {2, 1}, {1, 2}, {3, 2}, true},
        {"square, else right", VynBoardType::Square, {2, 1}, {1, 2}, {3, 2}, false},
        // Odd column, half a cell lower: its upper diagonals share its row.
        {"hexagon, top left first", VynBoardType::Hexagon, {1, 1}, {0, 1}, {2, 1}, true},
        {"hexagon, else top right", VynBoardType::Hexagon, {1, 1}, {0, 1}, {2, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardScene level;
        Obstacle* solid = nullptr;
        Obstacle* holding = nullptr;
        buildFalling(level, 4, 4, [&](BoardScene& l) {
            l.gm->boardType = c.type;
            solid = l.panelManager->addComponent<Obstacle>();
            holding = l.panelManager->addComponent<Obstacle>();
            // Not solid, so this cell is passed over purely because it keeps its piece.
            holding->solid = false;
        });
        const ArrayRef above = {c.target[0], c.target[1] + 1};
        level.setPanel(above[0], above[1], solid);
        // A cell that keeps its piece cannot give it.
        if (!c.firstCanGive) level.setPanel(c.first[0], c.first[1], holding);
        level.startPlay();
        ASSERT_TRUE(level.settle());
        // Remembered after settling and before the target is emptied, because the fall takes the
        // piece out of this cell.
        const Record expected = level.cell(c.firstCanGive ? c.first[0] : c.second[0], c.firstCanGive ? c.first[1] : c.second[1]).pieceRecord();
        level.cell(c.target[0], c.target[1]).destroyBox();
        ASSERT_TRUE(level.settle());
        EXPECT_EQ(level.cell(c.target[0], c.target[1]).pieceRecord(), expected);
    }
}

TEST_F(BoardTest, CellsUnderAHeldPieceAreFilledFromTheNeighbouringColumns) {
    Obstacle* frozen = nullptr;
    buildFalling(level, 3, 4, [&](BoardScene& l) { frozen = l.panelManager->addComponent<Obstacle>(); });
    level.setPanel(1, 2, frozen);
    level.startPlay();
    ASSERT_TRUE(level.settle());
    const Record held = level.cell(1, 2).pieceRecord();
    // The eight pieces of both side columns. Which of them ends up under the held one is left
    // open, but a newly spawned piece would not be in the set.
    std::set<VynGamePiece*> sides;
    for (int x : {0, 2})
        for (int y = 0; y < 4; ++y) sides.insert(level.cell(x, y).piece());
    level.cell(1, 1).piece()->destroy();
    level.cell(1, 0).piece()->destroy();
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.cell(1, 2).pieceRecord(), held);
    for (int y : {0, 1}) {
        ASSERT_TRUE(level.cell(1, y).isFilled()) << y;
        EXPECT_TRUE(sides.count(level.cell(1, y).piece())) << y;
    }
}

TEST_F(BoardTest, ABlockedColumnIsFedFurtherDownWhereADiagonalReaches) {
    Obstacle* solid = nullptr;
    buildFalling(level, 3, 5, [&](BoardScene& l) { solid = l.panelManager->addComponent<Obstacle>(); });
    // [1, 3] blocks, and so do both of its sides: nothing can reach [1, 2]; [0, 2] can reach [1, 1].
    for (ArrayRef at : {ArrayRef{1, 3}, ArrayRef{0, 3}, ArrayRef{2, 3}, ArrayRef{2, 2}}) level.setPanel(at[0], at[1], solid);
    level.startPlay();
    ASSERT_TRUE(level.settle());
    const Record side = level.cell(0, 2).pieceRecord();
    level.cell(1, 2).piece()->destroy();
    level.cell(1, 1).piece()->destroy();
    // The board settles although (1, 2) stays empty: a hole that nothing can reach must not keep
    // it waiting for ever.
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.cell(1, 1).pieceRecord(), side);
    EXPECT_FALSE(level.cell(1, 2).isFilled());
    // The cell still asks for a piece, so the hole is one that could not be filled and not one
    // that was given up.
    EXPECT_TRUE(level.cell(1, 2).replacementNeeded());
}

TEST_F(BoardTest, HexagonRowsFallFromEitherRightHandNeighbourAtRandom) {
    buildFalling(level, 4, 4, [](BoardScene& l) {
        l.gm->boardType = VynBoardType::Hexagon;
        l.gm->currentGravity = VynGravity::LEFT;
    });
    level.startPlay();
    ASSERT_TRUE(level.settle());
    VynBoard& target = level.cell(1, 2);
    std::set<VynBoard*> sources;
    // Stops as soon as both neighbours have been seen. If they are equally likely, thirty rounds
    // miss one of them about twice in a billion runs.
    for (int round = 0; round < 30 && sources.size() < 2; ++round) {
        // Read again in each round, because the refill before has moved other pieces into these
        // two cells.
        const Record upper = target.topRight->pieceRecord(), lower = target.bottomRight->pieceRecord();
        target.destroyBox();
        ASSERT_TRUE(level.settle());
        if (target.pieceRecord() == upper) sources.insert(target.topRight);
        if (target.pieceRecord() == lower) sources.insert(target.bottomRight);
    }
    EXPECT_EQ(sources, (std::set<VynBoard*>{target.topRight, target.bottomRight}));
}

TEST_F(BoardTest, APieceFallingIntoAChainedCellCancelsTheChain) {
    buildFalling(level, 4, 4);
    // Row 1, the third string, has its three 0s at (1, 1) to (3, 1). The chain runs over them,
    // right above the cell that is emptied.
    level.paint({"1212", "2121", "1000", "2121"});
    level.startPlay();
    ASSERT_TRUE(level.settle());
    level.cell(1, 0).destroyBox();
    // The chain is drawn while the emptied cell pauses; its first cell is then pulled away and refilled.
    level.press(1, 1);
    level.slide(2, 1);
    level.slide(3, 1);
    ASSERT_EQ(VynSwipeManager::currentSwipeCount(), 3);
    level.backend.advance(1.0);
    EXPECT_FALSE(VynSwipeManager::isSwiping);
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 0);
    EXPECT_EQ(level.visuals("marker"), 0);
    level.release();
    level.tick();
    // Three linked pieces are enough for a move in the first test, so a count of zero shows that
    // the late release found no chain to validate.
    EXPECT_EQ(level.gm->moves, 0);
}

// Claims every refill of one cell, with a colour of its own.
class ClaimingPiece : public VynPieceDefinition {
public:
    ArrayRef claimed{};
    // nullptr leaves the refill to the other kinds, which is what happens at (1, 3) in the test.
    VynPieceDefinition* chanceToSpawnThis(int x, int y) override { return ArrayRef{x, y} == claimed ? this : nullptr; }
    int skinToUseDuringSpawn(int, int) override { return 4; }
};

TEST_F(BoardTest, AKindThatClaimsARefillIsSpawnedWithItsOwnColour) {
    for (VynNewPieceMethod mode : {VynNewPieceMethod::Appear, VynNewPieceMethod::FallByGravity}) {
        SCOPED_TRACE(static_cast<int>(mode));
        BoardScene level;
        ClaimingPiece* claiming = nullptr;
        // The claim has to win in both modes, since each of them makes its new pieces in its own
        // way.
        level.build([&](BoardScene& l) {
            l.gm->newPieceMode = mode;
            claiming = l.pieceManager->addComponent<ClaimingPiece>();
            // Borrows the looks of the normal kind, so the claimed piece has a skin for colour 4.
            claiming->skinSquare = l.normal->skinSquare;
            claiming->claimed = {2, 3};
        });
        level.startPlay();
        ASSERT_TRUE(level.settle());
        level.cell(2, 3).destroyBox();
        // An unclaimed neighbour is emptied as well, to show that the claim reaches no further
        // than its own cell and that ordinary colours stay below NumOfActiveType.
        level.cell(1, 3).destroyBox();
        ASSERT_TRUE(level.settle());
        EXPECT_EQ(level.cell(2, 3).pd(), claiming);
        EXPECT_EQ(level.cell(2, 3).piece()->slotNum, 4);
        EXPECT_EQ(level.cell(1, 3).pd(), level.normal);
        EXPECT_LT(level.cell(1, 3).piece()->slotNum, level.gm->NumOfActiveType);
    }
}

}  // namespace
}  // namespace boardtest
