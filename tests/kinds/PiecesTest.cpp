// The plain kinds, the special a long chain leaves, and which pieces may join a chain.
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kinds/panels/VynShadedPanel.h"
#include "kinds/pieces/aPieceTemplate.h"
#include "tests/kinds/PanelKindScene.h"
#include "tests/kinds/PieceScene.h"

namespace piecetest {
namespace {

// Row 4 from the left, then row 3 from the right: every step sideways but the sixth (downward).
const std::vector<ArrayRef> snake = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {3, 3}, {2, 3}, {1, 3}};
// Straight down the left column.
const std::vector<ArrayRef> column = {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}};

TEST(Pieces, ALongChainLeavesTheSpecialOfItsLengthOnItsLastCell) {
    enum Made { None, Horizontal, Vertical, Bomb, Five, Six };
    struct Case {
        const char* name;
        int minSwipeMatch;
        const std::vector<ArrayRef>& path;
        int length;
        Made made;
    };
    const Case cases[] = {
        {"m + 1 leaves nothing", 3, snake, 4, None},
        {"m + 2 ending sideways", 3, snake, 5, Horizontal},
        {"m + 2 ending downward", 3, column, 5, Vertical},
        {"m + 3", 3, snake, 6, Bomb},
        {"m + 4", 3, snake, 7, Five},
        {"m + 5", 3, snake, 8, Five},
        {"m + 6", 3, snake, 9, Six},
        {"m = 4: m + 1 leaves nothing", 4, snake, 5, None},
        {"m = 4: m + 2 ending downward", 4, snake, 6, Vertical},
    };
    // Both paths are chains of neighbours on a hexagon board too, where a row is a zigzag.
    for (VynBoardType type : {VynBoardType::Square, VynBoardType::Hexagon}) {
        for (const Case& c : cases) {
            const bool hexagon = type == VynBoardType::Hexagon;
            SCOPED_TRACE(std::string(c.name) + (hexagon ? ", hexagon" : ", square"));
            PieceScene scene;
            VynPanelDefinition* shaded = nullptr;
            Board board;
            board.type = type;
            board.width = board.height = 5;
            board.minSwipeMatch = c.minSwipeMatch;
            scene.build(board, [&](BoardScene& l) { shaded = boardtest::addPanelKind<VynShadedPanel>(*l.panelManager); });
            scene.paint({"11111", "11111", "11111", "11111", "11111"});
            const std::vector<ArrayRef> chain(c.path.begin(), c.path.begin() + c.length);
            const ArrayRef last = chain.back();
            scene.level.setPanel(last[0], last[1], shaded, 2);
            scene.start();
            scene.play(chain, 0.1);

            ASSERT_TRUE(scene.accepted);
            const VynPieceDefinition* expected[] = {nullptr,    scene.horizontal, scene.vertical,
                                                    scene.bomb, scene.five,       scene.six};
            VynBoard& end = scene.level.cell(last[0], last[1]);
            EXPECT_EQ(end.pd(), expected[c.made]);
            // Line pieces and bombs keep the chain's colour; the five and the six take colour 0.
            if (c.made != None) {
                EXPECT_EQ(end.piece()->slotNum, c.made >= Five ? 0 : 1);
            }
            // The claim hits the panel, as the destruction of the last piece would.
            EXPECT_EQ(end.panel->durability, 1);
            for (size_t i = 0; i + 1 < chain.size(); ++i)
                EXPECT_FALSE(scene.level.cell(chain[i][0], chain[i][1]).isFilled());
            if (c.made == None) continue;

            // The special it left fires when destroyed, showing its power's effect at its cell.
            const VynanimType firedEffect[] = {VynanimType::GLOBALDESTROY,
                                               hexagon ? VynanimType::ARROWTLBR : VynanimType::ARROWH,
                                               VynanimType::ARROWV,
                                               VynanimType::BOMB,
                                               VynanimType::Special5,
                                               VynanimType::Special6};
            scene.seen.clear();
            scene.level.gm->destroyInTime(last, 0, 0);
            scene.run(0.2);
            EXPECT_EQ(scene.effectsAt(firedEffect[c.made], last[0], last[1]), 1);
            // A blast holds nothing; every other power holds the level end for its 2 seconds.
            EXPECT_EQ(piecekinds::runningPowers(), c.made == Bomb ? 0 : 1);
        }
    }
}

TEST(Pieces, WhoMayJoinAChain) {
    // Top row of a 6 × 2 board, left to right: a digit is a plain piece of that colour; R rainbow,
    // T treasure, S special six, F special five (colour 0); h, v, b a horizontal piece, a vertical
    // piece, a bomb of colour 1. The chain runs along the row from the left.
    struct Case {
        const char* name;
        std::string row;
        int drawn;          // cells the finger runs through
        int chained;        // chain length when the finger lifts
        bool accepted;
        bool badMoveSound;  // a refused chain of two or more
    };
    const Case cases[] = {
        {"a rainbow bridges two colours", "11R22.", 5, 5, true, false},
        {"a rainbow alone", "R2....", 1, 1, false, false},
        {"two rainbows do not merge", "RR3...", 2, 2, false, true},
        {"after a rainbow, no special by colour", "RT3...", 2, 1, false, false},
        {"a six right after the first piece", "1S1...", 3, 3, true, false},
        {"a six after a rainbow", "RS....", 2, 2, false, true},
        {"a five takes a plain piece of any colour", "F2....", 2, 2, true, false},
        {"then the chain keeps that colour", "F223..", 4, 3, true, false},
        {"a five and a bomb end the chain", "1Fb1..", 4, 3, true, false},
        {"a five and a six do not merge", "FS....", 2, 2, false, true},
        {"a five and a rainbow do not merge", "FR....", 2, 2, false, true},
        {"a five and a treasure do not merge", "FT....", 2, 1, false, false},
        {"a six and a bomb do not merge", "Sb....", 2, 2, false, true},
        {"two sixes do not merge", "SS....", 2, 2, false, true},
        {"line pieces of any colours merge", "hv....", 2, 2, true, false},
        {"a line piece and a plain piece do not", "h2....", 2, 1, false, false},
        {"two plain pieces are too short", "11....", 2, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceScene scene;
        Board board;
        board.width = 6;
        board.height = 2;
        scene.build(board);
        scene.paint({"000000", "333333"});
        for (int x = 0; x < 6; ++x) {
            const char k = c.row[x];
            if (k >= '0' && k <= '9') scene.put(x, 1, scene.level.normal, k - '0');
            const std::map<char, VynPieceDefinition*> kinds = {{'R', scene.rainbow}, {'T', scene.treasure},
                                                               {'S', scene.six},     {'F', scene.five},
                                                               {'h', scene.horizontal}, {'v', scene.vertical},
                                                               {'b', scene.bomb}};
            const bool coloured = std::islower(static_cast<unsigned char>(k));
            if (auto it = kinds.find(k); it != kinds.end()) scene.put(x, 1, it->second, coloured ? 1 : 0);
        }
        scene.start();
        std::vector<ArrayRef> path;
        for (int x = 0; x < c.drawn; ++x) path.push_back({x, 1});
        scene.play(path, 0.05);
        EXPECT_EQ(scene.lengthAtRelease, c.chained);
        EXPECT_EQ(scene.accepted, c.accepted);
        EXPECT_EQ(scene.level.gm->moves, c.accepted ? 1 : 0);
        EXPECT_EQ(scene.level.count(scene.level.sounds(), "badMoveSoundFx"), c.badMoveSound ? 1 : 0);
    }
}

TEST(Pieces, ColoursDrawnByWeight) {
    struct Case {
        const char* name;
        std::vector<int> weights;
        int colours;
        int totalWeight;
        std::string colourOfDraw;  // the colour answered for the draws 1, 2, …, totalWeight
    };
    const Case cases[] = {
        {"colour 1 never, colour 2 for draws 3 and 4", {3, 0, 2}, 3, 5, "00220"},
        {"the top draw falls back to colour 0", {0, 5, 0}, 3, 5, "11110"},
        {"weights beyond the colours in play are ignored", {1, 1, 1, 100}, 3, 3, "120"},
        {"fewer weights than colours", {2, 3}, 4, 5, "01110"},
        {"no weight at all", {}, 3, 0, "0"},
        {"all weights 0", {0, 0, 0}, 3, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceScene scene;
        Board board;
        board.colours = c.colours;
        scene.build(board, [&](BoardScene& l) {
            l.normal->weightedSpawn = true;
            l.normal->weights = c.weights;
        });
        scene.start();
        VynNormalPiece& normal = *scene.level.normal;
        EXPECT_EQ(normal.totalWeight, c.totalWeight);
        EXPECT_EQ(normal.chanceToSpawnThis(0, 0), &normal);
        std::set<int> drawsSeen;
        for (int i = 0; i < 400; ++i) {
            const int colour = normal.skinToUseDuringSpawn(0, 0);
            const int draw = normal.selected;
            ASSERT_GE(draw, 1);
            ASSERT_LE(draw, static_cast<int>(c.colourOfDraw.size()));
            EXPECT_EQ(colour, c.colourOfDraw[draw - 1] - '0') << "draw " << draw;
            drawsSeen.insert(draw);
        }
        EXPECT_EQ(drawsSeen.size(), c.colourOfDraw.size());
        normal.weightedSpawn = false;
        EXPECT_EQ(normal.chanceToSpawnThis(0, 0), nullptr);
    }
}

TEST(Pieces, RefillsTakeOnlyTheWeightedColours) {
    PieceScene scene;
    Board board;
    board.refill = true;
    board.colours = 4;
    scene.build(board, [&](BoardScene& l) {
        l.normal->weightedSpawn = true;
        l.normal->weights = {0, 0, 3};  // colours 1 and 3 are in play but never drawn
    });
    scene.paint({"1111111", "0000000", "3333333", "0000000", "3333333", "0000000", "3333333"});
    scene.start();
    std::set<int> refilled;
    for (int move = 0; move < 3; ++move) {
        scene.play({{0, 6}, {1, 6}, {2, 6}, {3, 6}}, 0);
        ASSERT_TRUE(scene.level.settle());
        for (int x = 0; x < 4; ++x) refilled.insert(scene.level.cell(x, 6).piece()->slotNum);
        scene.paint({"1111111"});
        scene.level.gm->forEachCell([](VynBoard& c) {
            if (c.y() == 6) c.piece()->dressMe();
        });
    }
    // Draws 1 and 2 give colour 2; the top draw falls back to colour 0.
    for (int colour : refilled) EXPECT_TRUE(colour == 2 || colour == 0) << colour;
    EXPECT_TRUE(refilled.count(2));
}

TEST(Pieces, OneRefillInFortyIsARainbow) {
    PieceScene scene;
    scene.build({});
    scene.start();
    int rainbows = 0;
    for (int i = 0; i < 4000; ++i) rainbows += scene.rainbow->chanceToSpawnThis(0, 0) == scene.rainbow;
    EXPECT_GT(rainbows, 50);
    EXPECT_LT(rainbows, 150);
}

TEST(Pieces, TreasuresTakeTheirSkinsInTurnAndSoundWhenDestroyed) {
    PieceScene scene;
    scene.build({}, [&](BoardScene&) { scene.treasure->skinSquare = {"piece0", "piece1", "piece2"}; });
    scene.put(2, 2, scene.treasure, 0);
    scene.start();
    std::vector<int> skins;
    for (int i = 0; i < 4; ++i) skins.push_back(scene.treasure->skinToUseDuringSpawn(0, 0));
    EXPECT_EQ(skins, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(scene.rules->treasuresSpawned, 4);

    scene.level.gm->destroyInTime(2, 2, 0, 0);
    scene.run(0.1);
    EXPECT_EQ(scene.effectsAt(VynanimType::TREASURECOLLECTED, 2, 2), 1);
    EXPECT_EQ(scene.level.count(scene.level.sounds(), "treasureCollectedFx"), 1);

    // Without level rules nothing is offered or counted.
    VynUtils::wc = nullptr;
    EXPECT_EQ(scene.treasure->chanceToSpawnThis(0, 0), nullptr);
    EXPECT_EQ(scene.treasure->skinToUseDuringSpawn(0, 0), 0);
}

// A power marks a chain piece between the release and the validation: the plain piece is left to
// it, the template piece still scores (and is then left to it too).
TEST(Pieces, TheTemplateValidatesAPieceAlreadyMarked) {
    for (bool useTemplate : {false, true}) {
        SCOPED_TRACE(useTemplate ? "template" : "plain");
        PieceScene scene;
        aPieceTemplate* kind = nullptr;
        scene.build({}, [&](BoardScene& l) {
            kind = l.pieceManager->addComponent<aPieceTemplate>();
            kind->scorePerPiece = 100;
            kind->skinSquare = l.normal->skinSquare;
        });
        scene.paint({"1110000", "2222222", "3333333", "2222222", "3333333", "2222222", "3333333"});
        VynPieceDefinition* used = useTemplate ? static_cast<VynPieceDefinition*>(kind) : scene.level.normal;
        for (int x = 0; x < 3; ++x) scene.put(x, 6, used, 1);
        scene.start();
        scene.level.swipe({{0, 6}, {1, 6}, {2, 6}});
        scene.level.gm->destroyInTimeMarked(1, 6, 1, 0);
        const int64_t before = scene.level.gm->score;
        scene.run(0.3);
        ASSERT_GE(scene.validatedAt, 0);
        EXPECT_EQ(scene.level.gm->score - before, (useTemplate ? 3 : 2) * used->scorePerPiece);
        EXPECT_TRUE(scene.level.cell(1, 6).isFilled());  // still waiting for its marked destruction
        scene.run(1);
        EXPECT_FALSE(scene.level.cell(1, 6).isFilled());
    }
}

}  // namespace
}  // namespace piecetest
