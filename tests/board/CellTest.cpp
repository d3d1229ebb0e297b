/*
 * Exercises single board cells: their links to neighbours, what stops or delays their destruction,
 * how a reset or conversion changes the piece, and how new pieces arrive. A test builds a level,
 * adds its own kinds inside the build callback, alters cells, and calls startPlay where the pieces
 * need visuals; after that it calls the cell's methods directly. The two table-driven tests make a
 * separate level for each row. Counters on the test panel and the test power piece show whether a
 * blow reached the panel or the power.
 */
#include <map>
#include <string>
#include <vector>

#include "BoardScene.h"
#include "board/VynPieceDefinition.h"
#include "board/VynPieceTracker.h"

namespace boardtest {
namespace {

using Links = std::map<VynBoardDirection, ArrayRef>;

// Each row names a board, one cell and its expected links. On a hexagon board the odd columns sit
// half a cell lower: from (1,1) the same-row cell (2,1) is TopRight, while from (2,0) the same-row
// cell (3,0) is BottomRight. Left and Right never occur there. On a square board CrossType leaves
// out the diagonals, so the corner has two neighbours instead of three.
TEST_F(BoardTest, NeighboursFollowTheBoardTypeAndMode) {
    using D = VynBoardDirection;
    struct Case {
        const char* name;
        VynBoardType type;
        VynsquareMode splash;
        int width, height;
        ArrayRef cell;
        std::vector<std::pair<D, ArrayRef>> expected;  // in neighbour-list order
    };
    const Case cases[] = {
        {"1 x 1", VynBoardType::Square, VynsquareMode::Box9x9Type, 1, 1, {0, 0}, {}},
        {"square corner, orthogonal", VynBoardType::Square, VynsquareMode::CrossType, 3, 3, {0, 0},
         {{D::Top, {0, 1}}, {D::Right, {1, 0}}}},
        {"square corner, king moves", VynBoardType::Square, VynsquareMode::Box9x9Type, 3, 3, {0, 0},
         {{D::Top, {0, 1}}, {D::Right, {1, 0}}, {D::TopRight, {1, 1}}}},
        {"square middle, king moves", VynBoardType::Square, VynsquareMode::Box9x9Type, 3, 3, {1, 1},
         {{D::Top, {1, 2}},
          {D::Bottom, {1, 0}},
          {D::Right, {2, 1}},
          {D::Left, {0, 1}},
          {D::BottomRight, {2, 0}},
          {D::BottomLeft, {0, 0}},
          {D::TopRight, {2, 2}},
          {D::TopLeft, {0, 2}}}},
        {"hexagon odd column, bottom row", VynBoardType::Hexagon, VynsquareMode::Box9x9Type, 3, 3, {1, 0},
         {{D::Top, {1, 1}}, {D::TopRight, {2, 0}}, {D::TopLeft, {0, 0}}}},
        {"hexagon even column, bottom row", VynBoardType::Hexagon, VynsquareMode::Box9x9Type, 4, 3, {2, 0},
         {{D::Top, {2, 1}}, {D::BottomRight, {3, 0}}, {D::BottomLeft, {1, 0}}, {D::TopRight, {3, 1}}, {D::TopLeft, {1, 1}}}},
        {"hexagon odd column, middle", VynBoardType::Hexagon, VynsquareMode::Box9x9Type, 3, 3, {1, 1},
         {{D::Top, {1, 2}},
          {D::Bottom, {1, 0}},
          {D::BottomRight, {2, 0}},
          {D::BottomLeft, {0, 0}},
          {D::TopRight, {2, 1}},
          {D::TopLeft, {0, 1}}}},
        {"hexagon even column, top row", VynBoardType::Hexagon, VynsquareMode::Box9x9Type, 3, 3, {0, 2},
         {{D::Bottom, {0, 1}}, {D::BottomRight, {1, 2}}}},
    };
    for (const Case& c : cases) {
        // This local level hides the fixture's member of the same name, giving each row its own
        // engine and board size.
        BoardScene level;
        level.build([&](BoardScene& l) {
            l.gm->boardType = c.type;
            l.gm->squareSplashMode = c.splash;
            l.gm->boardWidth = c.width;
            l.gm->boardHeight = c.height;
        });
        const VynBoard& cell = level.cell(c.cell[0], c.cell[1]);
        std::vector<ArrayRef> order;
        for (auto* n : cell.allNeighbourBoards) order.push_back(n->arrayRef);
        std::vector<ArrayRef> expectedOrder;
        Links links;
        for (const auto& [d, at] : c.expected) {
            expectedOrder.push_back(at);
            links[d] = at;
        }
        // The order is compared as well as the contents, so reordering the neighbour list fails
        // here even when each link is right.
        EXPECT_EQ(order, expectedOrder) << c.name;
        // Goes through all eight directions by number, so links that should be absent are checked
        // too; the 1 x 1 board must give null for each one.
        for (int d = 0; d < 8; ++d) {
            const auto dir = static_cast<D>(d);
            const VynBoard* n = cell.boardEnumToReference(dir);
            if (links.count(dir)) {
                // An assertion that ends the test, because the next line dereferences the
                // neighbour.
                ASSERT_NE(n, nullptr) << c.name << " direction " << d;
                EXPECT_EQ(n->arrayRef, links[dir]) << c.name << " direction " << d;
            } else {
                EXPECT_EQ(n, nullptr) << c.name << " direction " << d;
                EXPECT_TRUE(cell.getAllBoardInDirection(dir).empty()) << c.name;
            }
        }
    }
}

// The distance counts steps from the cell: 3 to the right of x = 1 is x = 4, and 4 would be x = 5,
// outside a board 5 wide, hence null. A distance of 0 still gives the adjacent cell, here (1,3).
// The whole-line query leaves out the starting cell and stops at the edge, so BottomLeft from
// (1,2) holds only (0,1).
TEST_F(BoardTest, LinesRunFromTheNeighbourToTheEdge) {
    level.build([](BoardScene& l) { l.gm->boardWidth = 5; });
    const VynBoard& from = level.cell(1, 2);
    ASSERT_NE(from.getBoardFromDirection(VynBoardDirection::Top, 0), nullptr);
    EXPECT_EQ(from.getBoardFromDirection(VynBoardDirection::Top, 0)->arrayRef, (ArrayRef{1, 3}));
    EXPECT_EQ(from.getBoardFromDirection(VynBoardDirection::Right, 3)->arrayRef, (ArrayRef{4, 2}));
    EXPECT_EQ(from.getBoardFromDirection(VynBoardDirection::Right, 4), nullptr);
    std::vector<ArrayRef> line;
    for (auto* c : from.getAllBoardInDirection(VynBoardDirection::Right)) line.push_back(c->arrayRef);
    EXPECT_EQ(line, (std::vector<ArrayRef>{{2, 2}, {3, 2}, {4, 2}}));
    line.clear();
    for (auto* c : from.getAllBoardInDirection(VynBoardDirection::BottomLeft)) line.push_back(c->arrayRef);
    EXPECT_EQ(line, (std::vector<ArrayRef>{{0, 1}}));
}

// A kind whose power takes over the destruction of its pieces.
class PowerPiece : public VynPieceDefinition {
public:
    int powers = 0;
    // Returning true tells the cell that the power has taken over: destroyBox then leaves the
    // piece in place, marked, until destroyMarked is called.
    bool performPower(ArrayRef) override {
        ++powers;
        return true;
    }
};

// Each row changes one thing about a cell and then calls destroyBox once. An indestructible piece
// survives but its panel still takes the blow. A protecting panel, a piece just created and a
// piece already marked each stop the call with no panel hit. A fired power also leaves the panel
// alone for the moment, but marks the piece.
TEST_F(BoardTest, DestroyBoxRespectsEveryProtection) {
    struct Case {
        const char* name;
        std::function<void(BoardScene&, VynBoard&, TestPanel&, PowerPiece&)> setup;
        bool pieceRemains, marked;
        int panelHits;
    };
    const Case cases[] = {
        {"plain piece", [](BoardScene&, VynBoard&, TestPanel&, PowerPiece&) {}, false, false, 1},
        {"power fires", [](BoardScene&, VynBoard& c, TestPanel&, PowerPiece& p) { c.piece()->pd = &p; }, true, true, 0},
        {"indestructible piece",
         [](BoardScene& l, VynBoard& c, TestPanel&, PowerPiece&) {
             auto* rock = l.pieceManager->addComponent<VynNormalPiece>();
             rock->isDestructible = false;
             c.piece()->pd = rock;
         },
         true, false, 1},
        {"protecting panel", [](BoardScene&, VynBoard&, TestPanel& t, PowerPiece&) { t.destructible = false; }, true, false, 0},
        {"just created", [](BoardScene&, VynBoard& c, TestPanel&, PowerPiece&) { c.setJustCreated(true); }, true, false, 0},
        {"already marked", [](BoardScene&, VynBoard& c, TestPanel&, PowerPiece&) { c.piece()->markedForDestroy = true; },
         true, true, 0},
    };
    for (const Case& c : cases) {
        BoardScene level;
        TestPanel* panel = nullptr;
        PowerPiece* power = nullptr;
        level.build([&](BoardScene& l) {
            panel = l.panelManager->addComponent<TestPanel>();
            power = l.pieceManager->addComponent<PowerPiece>();
            power->isSpecial = true;
        });
        VynBoard& cell = level.cell(1, 1);
        cell.panel = std::make_unique<VynBoardPanel>(panel, 5, &cell);
        // The setup runs after build, when the cell and its piece exist, and before startPlay,
        // whose first frame creates the visuals.
        c.setup(level, cell, *panel, *power);
        level.startPlay();
        cell.destroyBox();
        EXPECT_EQ(cell.isFilled(), c.pieceRemains) << c.name;
        // The piece record outlives its piece, so piece() can still be read on an emptied cell.
        EXPECT_EQ(cell.piece()->markedForDestroy, c.marked) << c.name;
        EXPECT_EQ(panel->hitsSounded, c.panelHits) << c.name;
    }
}

// Follows the second half of a power's destruction. destroyBox only marks the piece, which already
// rules out swiping the cell; destroyMarked then removes it, clears the mark and passes the blow
// to the panel. The power count stays at 1, so destroyMarked must not fire the power again.
TEST_F(BoardTest, AMarkedPieceGoesWithDestroyMarkedAndThePanelTakesTheBlowThen) {
    TestPanel* panel = nullptr;
    PowerPiece* power = nullptr;
    level.build([&](BoardScene& l) {
        panel = l.panelManager->addComponent<TestPanel>();
        power = l.pieceManager->addComponent<PowerPiece>();
    });
    VynBoard& cell = level.cell(2, 2);
    cell.panel = std::make_unique<VynBoardPanel>(panel, 5, &cell);
    cell.piece()->pd = power;
    level.startPlay();
    cell.destroyBox();
    ASSERT_TRUE(cell.piece()->markedForDestroy);
    EXPECT_FALSE(cell.isLegalSwipe());
    cell.destroyMarked();
    EXPECT_FALSE(cell.isFilled());
    EXPECT_FALSE(cell.piece()->markedForDestroy);
    EXPECT_EQ(panel->hitsSounded, 1);
    EXPECT_EQ(power->powers, 1);
}

// The first cell has two protections at once, a panel that refuses destruction and the
// just-created flag, and forceDestroyBox overrides both. The second has only the mark, which still
// holds its piece back until destroyMarked.
TEST_F(BoardTest, ForcedDestructionIgnoresProtectionsButNotMarks) {
    TestPanel* panel = nullptr;
    level.build([&](BoardScene& l) {
        panel = l.panelManager->addComponent<TestPanel>();
        panel->destructible = false;
    });
    VynBoard& cell = level.cell(0, 0);
    cell.panel = std::make_unique<VynBoardPanel>(panel, 5, &cell);
    level.startPlay();
    cell.setJustCreated(true);
    cell.forceDestroyBox();
    EXPECT_FALSE(cell.isFilled());

    level.cell(1, 0).piece()->markedForDestroy = true;
    level.cell(1, 0).forceDestroyBox();
    EXPECT_TRUE(level.cell(1, 0).isFilled());
}

// Covers three outcomes of reset. A kind with ignoreReset keeps its kind and colour, yet the
// falling flag is cleared. A plain piece takes the new colour and a new visual. An emptied cell is
// filled again.
TEST_F(BoardTest, AReshuffleResetKeepsPiecesThatIgnoreItButClearsTheFall) {
    VynNormalPiece* keeper = nullptr;
    level.build([&](BoardScene& l) {
        keeper = l.pieceManager->addComponent<VynNormalPiece>();
        keeper->ignoreReset = true;
        // The piece keeps slot 4, which picks the visual from its own kind's skins, so the keeper
        // needs a list that reaches that index.
        keeper->skinSquare = l.normal->skinSquare;
    });
    VynBoard& kept = level.cell(0, 0);
    kept.piece()->pd = keeper;
    kept.piece()->slotNum = 4;
    level.startPlay();
    kept.isFalling = true;
    kept.reset(level.normal, 1);
    EXPECT_EQ(kept.pd(), keeper);
    EXPECT_EQ(kept.piece()->slotNum, 4);
    EXPECT_FALSE(kept.isFalling);

    VynBoard& plain = level.cell(1, 0);
    plain.reset(level.normal, 2);
    EXPECT_EQ(plain.piece()->slotNum, 2);
    // Copies are named after their template, so the name proves the visual was changed along with
    // the slot number.
    EXPECT_EQ(plain.piece()->thisPiece->name(), "piece2");

    VynBoard& empty = level.cell(2, 0);
    empty.piece()->destroy();
    empty.reset(level.normal, 3);
    ASSERT_TRUE(empty.isFilled());
    EXPECT_EQ(empty.piece()->thisPiece->name(), "piece3");
}

// The old kind's power must fire exactly once during the conversion, while the piece still belongs
// to that kind. The slot then indexes the new kind's skins: slot 2 gives "skin2", a name the plain
// skins do not contain, so a visual left from the old kind would be noticed.
TEST_F(BoardTest, ConvertingASpecialFiresItsPowerBeforeTheNewKindTakesOver) {
    PowerPiece* power = nullptr;
    VynNormalPiece* line = nullptr;
    level.build([&](BoardScene& l) {
        power = l.pieceManager->addComponent<PowerPiece>();
        power->isSpecial = true;
        power->skinSquare = l.normal->skinSquare;
        line = l.pieceManager->addComponent<VynNormalPiece>();
        line->isSpecial = true;
        line->skinSquare = {"skin0", "skin1", "skin2"};
    });
    VynBoard& cell = level.cell(1, 1);
    cell.piece()->pd = power;
    level.startPlay();
    // Kept to show that conversion changes the record in place; code holding this pointer sees the
    // new kind.
    auto* record = cell.piece();
    cell.convertToSpecial(line, 2);
    EXPECT_EQ(power->powers, 1);
    EXPECT_EQ(cell.piece(), record);  // the same record, now of the new kind
    EXPECT_EQ(cell.pd(), line);
    EXPECT_EQ(cell.piece()->slotNum, 2);
    EXPECT_EQ(cell.piece()->thisPiece->name(), "skin2");
    EXPECT_EQ(level.gm->matchCount, (std::array<int, 9>{}));  // a special is not counted
    ASSERT_EQ(level.anims->shown().size(), 1u);

    // The silent conversion neither counts nor shows anything.
    VynBoard& other = level.cell(2, 2);
    other.convertToSpecialNoDestroy(line, 1);
    EXPECT_EQ(other.pd(), line);
    EXPECT_EQ(other.piece()->thisPiece->name(), "skin1");
    EXPECT_EQ(level.gm->matchCount, (std::array<int, 9>{}));
    EXPECT_EQ(level.anims->shown().size(), 1u);
}

// setSpecialPiece is ignored on a panel whose hasStartingPiece is false, so that cell keeps the
// normal kind, while the cell beside it takes the special. The plain piece left on the hole goes
// only when startPlay builds the panel.
TEST_F(BoardTest, LayoutPiecesSkipPanelsWithoutAStartingPiece) {
    TestPanel* hole = nullptr;
    VynNormalPiece* special = nullptr;
    level.build([&](BoardScene& l) {
        hole = l.panelManager->addComponent<TestPanel>();
        hole->hasStartingPiece = false;
        hole->skinSquare = {"skin0"};
        special = l.pieceManager->addComponent<VynNormalPiece>();
        special->isSpecial = true;
    });
    VynBoard& onHole = level.cell(0, 0);
    onHole.panel = std::make_unique<VynBoardPanel>(hole, 0, &onHole);
    onHole.setSpecialPiece(special);
    EXPECT_EQ(onHole.pd(), level.normal);
    level.cell(1, 0).setSpecialPiece(special);
    EXPECT_EQ(level.cell(1, 0).pd(), special);
    EXPECT_EQ(level.cell(1, 0).piece()->slotNum, 0);  // the special's own colour

    level.startPlay();
    // Building the panel removes the plain piece too, without counting it.
    EXPECT_FALSE(onHole.isFilled());
    EXPECT_EQ(level.gm->matchCount[0] + level.gm->matchCount[1] + level.gm->matchCount[2], 0);
    // An effect here would mean the removal went through ordinary destruction.
    EXPECT_TRUE(level.anims->shown().empty());
}

// Starts from a cell that passes the swipe and gravity tests, then changes one condition at a
// time. The delay and falling flags are put back before the next step, so each failure has a
// single cause. An empty cell asks for a replacement and has nothing to drop.
TEST_F(BoardTest, CellTestsCombineFlagsPanelAndPiece) {
    TestPanel* panel = nullptr;
    level.build([&](BoardScene& l) { panel = l.panelManager->addComponent<TestPanel>(); });
    VynBoard& cell = level.cell(1, 1);
    cell.panel = std::make_unique<VynBoardPanel>(panel, 0, &cell);
    level.startPlay();
    EXPECT_TRUE(cell.isLegalSwipe());
    EXPECT_TRUE(cell.allowGravity());
    EXPECT_FALSE(cell.replacementNeeded());
    cell.isBeingDelayed = true;
    EXPECT_FALSE(cell.isLegalSwipe());
    cell.isBeingDelayed = false;
    panel->swippable = false;
    EXPECT_FALSE(cell.isLegalSwipe());
    cell.isFalling = true;
    EXPECT_FALSE(cell.allowGravity());
    cell.isFalling = false;
    cell.piece()->removePiece();
    EXPECT_TRUE(cell.replacementNeeded());
    EXPECT_FALSE(cell.allowGravity());
    // An empty cell already marked as falling does not ask again, or it would be given a second
    // piece.
    cell.isFalling = true;
    EXPECT_FALSE(cell.replacementNeeded());
}


// Compares the two ways of filling an empty cell, sampling the visual at once and again just after
// its animation time.
TEST_F(BoardTest, NewPiecesFallInFromTheSpawnPointOrGrowInPlace) {
    level.build();
    level.startPlay();
    VynBoard& top = level.cell(1, 3);
    top.piece()->destroy();
    // The offset is subtracted from the cell's position: -4 in y starts the piece 4 units above.
    // The fall takes 0.25, so advancing by 0.3 brings it to rest in the cell.
    top.spawnNew(level.normal, {0, -4, 0}, 0.25f, 2);
    engine::GameObject* falling = top.piece()->thisPiece;
    ASSERT_NE(falling, nullptr);
    EXPECT_EQ(falling->name(), "piece2");
    EXPECT_NEAR(falling->transform().position().y, top.position.y + 4, 1e-4);
    // The tracker already carries the destination cell while the visual is still above it.
    EXPECT_EQ(falling->getComponent<VynPieceTracker>()->arrayRef, top.arrayRef);
    level.backend.advance(0.3);
    EXPECT_NEAR(falling->transform().position().y, top.position.y, 1e-4);

    VynBoard& grown = level.cell(2, 2);
    grown.piece()->destroy();
    // Growing changes the scale and not the position: it begins at zero and, after 0.9 of a 0.8
    // animation, has reached the full 3.2.
    grown.spawnNewAppear(level.normal, 0.8f, 1);
    engine::GameObject* growing = grown.piece()->thisPiece;
    EXPECT_EQ(growing->transform().localScale(), (engine::Vec3{0, 0, 0}));
    level.backend.advance(0.9);
    EXPECT_NEAR(growing->transform().localScale().x, 3.2f, 1e-4);
    EXPECT_NEAR(growing->transform().position().y, grown.position.y, 1e-4);
}

}  // namespace
}  // namespace boardtest
