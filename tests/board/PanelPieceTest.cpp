/*
 * Checks how panels and pieces are drawn and hit: which skin a strength shows, which tile lies
 * beneath, how the visuals are layered, and what destroying, redressing or a missing template
 * leads to. Most tests alter definitions or templates while the scene is built, replace panels or
 * paint colours next, and call startPlay before they look at any visual. Visuals are recognised by
 * the name of their template, and counting them by name shows whether old ones were cleared away.
 */
#include <string>
#include <vector>

#include "BoardScene.h"
#include "board/VynPanelTracker.h"
#include "board/VynPieceTracker.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Pool.h"

namespace boardtest {
namespace {

// The skin index is the durability, capped at the last skin. With three skins, strengths 5 to 2
// show skin2, 1 shows skin1 and 0 shows skin0. A panel at 0 still stands, so it takes six hits
// from 5 until the definition changes to the basic one.
TEST_F(BoardTest, APanelShowsTheSkinOfItsStrengthAndBreaksIntoPlainGround) {
    TestPanel* shaded = nullptr;
    level.build([&](BoardScene& l) {
        shaded = l.panelManager->addComponent<TestPanel>();
        shaded->skinSquare = {"skin0", "skin1", "skin2"};
    });
    VynBoard& cell = level.cell(1, 1);
    cell.panel = std::make_unique<VynBoardPanel>(shaded, 5, &cell);
    level.startPlay();
    VynBoardPanel& panel = *cell.panel;
    const std::vector<std::string> expected = {"skin2", "skin2", "skin2", "skin2", "skin1", "skin0"};
    for (int durability = 5; durability >= 0; --durability) {
        ASSERT_NE(panel.backPanel, nullptr) << durability;
        EXPECT_EQ(panel.backPanel->name(), expected[5 - durability]) << durability;
        // The three counts add up to one, so a hit must remove the old skin's visual when it shows
        // the next.
        EXPECT_EQ(level.visuals("skin0") + level.visuals("skin1") + level.visuals("skin2"), 1) << durability;
        EXPECT_TRUE(panel.gotHit());
    }
    EXPECT_EQ(panel.pnd, level.basic);
    EXPECT_EQ(panel.durability, 0);
    EXPECT_EQ(panel.backPanel->name(), "ground");
    EXPECT_EQ(level.visuals("skin0"), 0);
    // Plain ground ignores hits.
    EXPECT_FALSE(panel.gotHit());
    EXPECT_EQ(panel.pnd, level.basic);
}

TEST_F(BoardTest, StrengthOneBreaksOnTheFirstHit) {
    TestPanel* frost = nullptr;
    level.build([&](BoardScene& l) {
        frost = l.panelManager->addComponent<TestPanel>();
        frost->skinSquare = {"skin0"};
    });
    VynBoard& cell = level.cell(0, 0);
    // Strength one is stored as durability 0: the value counts the hits that a panel survives, so
    // the first hit already breaks this one.
    cell.panel = std::make_unique<VynBoardPanel>(frost, 0, &cell);
    level.startPlay();
    cell.panelHit();
    EXPECT_EQ(cell.panel->pnd, level.basic);
    EXPECT_EQ(cell.panel->durability, 0);
}

// On square boards a cell uses the plain tile when column + row is even and the alternative when
// it is odd: 1, 1 adds up to 2 and is plain again, 1, 0 is not.
TEST_F(BoardTest, SquareDefaultTilesMakeACheckerboardAndHexagonsTheirOwnTile) {
    level.build();
    level.startPlay();
    EXPECT_EQ(level.cell(0, 0).panel->defaultPanel->name(), "tile");
    EXPECT_EQ(level.cell(1, 0).panel->defaultPanel->name(), "tileAlt");
    EXPECT_EQ(level.cell(0, 1).panel->defaultPanel->name(), "tileAlt");
    EXPECT_EQ(level.cell(1, 1).panel->defaultPanel->name(), "tile");

    BoardScene single;
    // Without an alternative template an odd cell falls back to the plain tile and does not go
    // without one.
    single.build([](BoardScene& l) { l.vm->defaultAltSquareBackPanel.clear(); });
    single.startPlay();
    EXPECT_EQ(single.cell(1, 0).panel->defaultPanel->name(), "tile");

    BoardScene hex;
    hex.build([](BoardScene& l) { l.gm->boardType = VynBoardType::Hexagon; });
    hex.startPlay();
    // Cell 1, 0 would have the alternative tile on a square board, so this also shows that
    // hexagons do not alternate.
    EXPECT_EQ(hex.cell(1, 0).panel->defaultPanel->name(), "hexTile");
    EXPECT_EQ(hex.cell(1, 0).panel->backPanel->name(), "ground");  // square skins: SquareList
}

TEST_F(BoardTest, AutoSkinListsFollowTheBoardType) {
    for (VynBoardType type : {VynBoardType::Square, VynBoardType::Hexagon}) {
        BoardScene level;
        level.build([&](BoardScene& l) {
            l.gm->boardType = type;
            // Auto leaves the choice of skin list to the board type, whereas a fixed list is used
            // on either board. Piece and panel definitions carry this setting separately, so both
            // are changed.
            l.normal->skinListToUse = SkinList::Auto;
            l.basic->skinListToUse = SkinList::Auto;
        });
        // One colour everywhere makes the expected skin name certain: index 3 of whichever list is
        // chosen.
        level.paint({"3333", "3333", "3333", "3333"});
        level.startPlay();
        const bool hex = type == VynBoardType::Hexagon;
        EXPECT_EQ(level.cell(0, 0).piece()->thisPiece->name(), hex ? "hexPiece3" : "piece3");
        EXPECT_EQ(level.cell(0, 0).panel->backPanel->name(), hex ? "hexGround" : "ground");
    }
}

// A smaller z is nearer to the viewer. The order matters for presses as well as looks, because a
// locked piece under a front panel must still be reachable.
TEST_F(BoardTest, VisualsAreLayeredFrontPanelPieceBackPanelTile) {
    TestPanel* lock = nullptr;
    level.build([&](BoardScene& l) {
        lock = l.panelManager->addComponent<TestPanel>();
        lock->isInFront = true;
        lock->skinSquare = {"skin0"};
    });
    level.paint({"1212", "2121", "1212", "0001"});
    VynBoard& locked = level.cell(0, 0);
    locked.panel = std::make_unique<VynBoardPanel>(lock, 0, &locked);
    level.startPlay();
    const float front = locked.panel->frontPanel->transform().position().z;
    const float piece = locked.piece()->thisPiece->transform().position().z;
    const float tile = locked.panel->defaultPanel->transform().position().z;
    // A panel that is in front has no back visual, so the back layer is measured on the
    // neighbouring cell.
    const float back = level.cell(1, 0).panel->backPanel->transform().position().z;
    EXPECT_LT(front, piece);
    EXPECT_LT(piece, back);
    EXPECT_LT(back, level.cell(1, 0).panel->defaultPanel->transform().position().z);
    EXPECT_LT(piece, tile);
    EXPECT_EQ(locked.panel->backPanel, nullptr);
    // The front panel receives panel presses, yet a press there reaches the piece first.
    EXPECT_NE(locked.panel->frontPanel->getComponent<VynPanelTracker>(), nullptr);
    // The chain begins on the cell with the front panel, so the move counts only if the press gets
    // through to the piece.
    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    level.tick();
    EXPECT_EQ(level.gm->moves, 1);
}

TEST_F(BoardTest, EveryPieceVisualCarriesAColliderAndATrackerOfItsCell) {
    level.build();
    level.startPlay();
    level.gm->forEachCell([](VynBoard& cell) {
        engine::GameObject* visual = cell.piece()->thisPiece;
        ASSERT_NE(visual, nullptr);
        ASSERT_NE(visual->getComponent<engine::BoxCollider>(), nullptr);
        ASSERT_NE(visual->getComponent<VynPieceTracker>(), nullptr);
        // The tracker's reference is how a visual is led back to its cell, so a wrong one would
        // send presses to another piece.
        EXPECT_EQ(visual->getComponent<VynPieceTracker>()->arrayRef, cell.arrayRef);
        // Padded to 80 % of a 4-unit cell.
        EXPECT_NEAR(visual->transform().localScale().x, 3.2f, 1e-4);
        ASSERT_NE(cell.panel->backPanel->getComponent<VynPanelTracker>(), nullptr);
        EXPECT_EQ(cell.panel->backPanel->getComponent<VynPanelTracker>()->arrayRef, cell.arrayRef);
    });
}

TEST_F(BoardTest, DestroyingCountsPlainColoursOnly) {
    VynNormalPiece* special = nullptr;
    level.build([&](BoardScene& l) {
        special = l.pieceManager->addComponent<VynNormalPiece>();
        special->isSpecial = true;
        special->skinSquare = l.normal->skinSquare;
    });
    level.paint({"1212", "2121", "1212", "0001"});
    // The special piece keeps colour 0, the same as its neighbour, so only its kind can keep it
    // out of the count.
    level.cell(1, 0).piece()->pd = special;
    level.startPlay();
    level.cell(0, 0).piece()->destroy();
    level.cell(1, 0).piece()->destroy();
    EXPECT_EQ(level.gm->matchCount[0], 1);
    EXPECT_EQ(level.gm->matchCount[1] + level.gm->matchCount[2], 0);
    // Both destructions show an effect although just one was counted, so the two must not depend
    // on each other.
    EXPECT_EQ(level.anims->shown().size(), 2u);
    // Removing is not destroying: nothing counted, nothing shown.
    level.cell(2, 0).piece()->removePiece();
    EXPECT_EQ(level.gm->matchCount[0], 1);
    EXPECT_EQ(level.anims->shown().size(), 2u);
    EXPECT_FALSE(level.cell(2, 0).isFilled());
}

// Dressing again has to release the old visual before or while the new one is made, whether
// visuals are pooled or created afresh; otherwise copies would pile up on the cell.
TEST_F(BoardTest, DressingTwiceLeavesOneVisualWithAndWithoutPools) {
    for (bool pooling : {false, true}) {
        BoardScene level;
        level.build([&](BoardScene& l) {
            l.gm->usingSpawnery = pooling;
            // A single cell makes the counts exact, as no other piece can share the skin or take a
            // copy from the pool.
            l.gm->boardWidth = 1;
            l.gm->boardHeight = 1;
        });
        level.paint({"4"});
        level.startPlay();
        VynGamePiece& piece = *level.cell(0, 0).piece();
        engine::GameObject* first = piece.thisPiece;
        piece.dressMe();
        piece.dressMe();
        EXPECT_EQ(level.visuals("piece4"), 1) << pooling;
        if (pooling) {
            // The pool hands the same copy back.
            EXPECT_EQ(piece.thisPiece, first);
            EXPECT_EQ(level.engine.activeScene().pools().get("Pieces").spawnedCount(), 1u);
        }
        // Counted again one frame later, so that work put off to the end of a frame cannot change
        // the result unseen.
        level.backend.step();
        EXPECT_EQ(level.visuals("piece4"), 1) << pooling;
    }
}

// A template that is absent, or lacks its script, may cost a visual and a log line but must not
// stop play. The swipe is made in every case because the indicator and line templates are needed
// only once a chain is drawn.
TEST_F(BoardTest, MissingTemplatesAreLoggedAndTheBoardGoesOn) {
    struct Case {
        const char* message;
        std::function<void(BoardScene&)> breakIt;
    };
    const Case cases[] = {
        {"No scoreHUD prefab detected...", [](BoardScene& l) { l.vm->scoreHUD.clear(); }},
        {"scoreHUD 'HUDPopUp' script missing from prefab~!!", [](BoardScene& l) { l.vm->scoreHUD = "tile"; }},
        {"whoops? have you forgotten to provide a default panel prefab?",
         [](BoardScene& l) { l.vm->defaultSquareBackPanel.clear(); }},
        {"No panel skin available. Have you forgotten to skin the panel script?",
         [](BoardScene& l) { l.basic->skinSquare.clear(); }},
        {"Warning : No swipe indicator object. Check VynVisualManager.", [](BoardScene& l) { l.vm->swipeIndicatorObj.clear(); }},
        {"Warning : No swipe line object. Check VynVisualManager.", [](BoardScene& l) { l.vm->swipeLineObj.clear(); }},
    };
    for (const Case& c : cases) {
        // Each case has its own scene and so its own log; a message left by an earlier case cannot
        // satisfy this one.
        BoardScene level;
        level.build(c.breakIt);
        level.paint({"1212", "2121", "1212", "0001"});
        level.startPlay();
        level.swipe({{0, 0}, {1, 0}, {2, 0}});
        level.tick();
        EXPECT_TRUE(level.engine.log().contains(c.message)) << c.message;
        // The move is still counted, which shows that the chain went through to its end without
        // the template.
        EXPECT_EQ(level.gm->moves, 1) << c.message;
    }
}

}  // namespace
}  // namespace boardtest
