// Chains through two special pieces merge their powers, on square and hexagon boards: which cells go
// at which times, the effects, and how long the level end is held.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/VynPieceTracker.h"
#include "tests/kinds/PieceScene.h"

namespace piecetest {
namespace {

using Picture = std::vector<std::string>;
using A = VynanimType;

// p a plain piece; h, v line pieces; b a bomb; F a special five; S a special six; R a rainbow; T a
// treasure.
struct Put {
    int x, y;
    char kind;
    int colour;
};

VynPieceDefinition* kindOf(PieceScene& s, char k) {
    switch (k) {
        case 'h': return s.horizontal;
        case 'v': return s.vertical;
        case 'b': return s.bomb;
        case 'F': return s.five;
        case 'S': return s.six;
        case 'R': return s.rainbow;
        case 'T': return s.treasure;
        default: return s.level.normal;
    }
}

// Colour 2 where x + y is even, else 3.
int checker(int x, int y) { return (x + y) % 2 == 0 ? 2 : 3; }

// A board of plain pieces coloured by `colour`, then the pieces put; play starts.
void setUp(PieceScene& s, VynBoardType type, VynsquareMode mode, int width, int height, const std::vector<Put>& puts,
           int (*colour)(int, int) = checker) {
    Board board;
    board.type = type;
    board.mode = mode;
    board.width = width;
    board.height = height;
    s.build(board);
    s.level.gm->forEachCell([colour](VynBoard& c) { c.piece()->slotNum = colour(c.x(), c.y()); });
    for (const Put& p : puts) s.put(p.x, p.y, kindOf(s, p.kind), p.colour);
    s.start();
}

TEST(Merges, EachMergeOfTheTableOnBothBoards) {
    struct Case {
        const char* name;
        VynBoardType type;
        VynsquareMode mode;
        std::vector<Put> puts;
        std::vector<ArrayRef> chain;
        double unit;  // of the picture
        Picture when;
        std::map<VynanimType, int> effects;  // how many of each, over the whole board
        int mostPowers;                      // running at once
        double powersEndAt;                  // −1: none ever ran
    };
    const auto square = VynBoardType::Square, hexagon = VynBoardType::Hexagon;
    const auto king = VynsquareMode::Box9x9Type, cross = VynsquareMode::CrossType;
    // Square boards: the pair at (3, 4) and (3, 3), the later piece, which is the centre.
    const std::vector<ArrayRef> pair = {{3, 4}, {3, 3}};
    // Hexagon boards: (2, 3) and the centre (2, 2) below it, in an even column.
    const std::vector<ArrayRef> hexPair = {{2, 3}, {2, 2}};
    const Picture crossOfRowsThreeAndFour = {"...2...", "...1...", "2100012", "2100012",
                                             "...0...", "...1...", "...2..."};
    const Case cases[] = {
        // The cross at the centre, and each line piece's own line at its own cell.
        {"horizontal then vertical", square, king, {{3, 4, 'h', 1}, {3, 3, 'v', 1}}, pair, 0.1,
         crossOfRowsThreeAndFour, {{A::ARROWH, 2}, {A::ARROWV, 2}, {A::ARROWVH, 0}}, 4, 2.0},
        {"two horizontals", square, king, {{3, 4, 'h', 1}, {3, 3, 'h', 2}}, pair, 0.1, crossOfRowsThreeAndFour,
         {{A::ARROWH, 3}, {A::ARROWV, 1}, {A::ARROWVH, 0}}, 4, 2.0},
        {"vertical then horizontal", square, king, {{3, 4, 'v', 1}, {3, 3, 'h', 1}}, pair, 0.1,
         {"...1...", "...0...", "...0...", "2100012", "...0...", "...1...", "...2..."},
         {{A::ARROWV, 3}, {A::ARROWVH, 1}, {A::ARROWH, 1}}, 4, 2.0},
        // Three rows and three columns, each line starting one cell out; the merged pieces go at
        // once without their own lines; the eight cells around the centre are the blast's.
        {"bomb and line, king moves", square, king, {{3, 4, 'b', 1}, {3, 3, 'h', 1}}, pair, 0.1,
         {"..222..", "..111..", "2110112", "2110112", "2111112", "..111..", "..222.."},
         {{A::BOMB, 1}, {A::ARROWV, 3}, {A::ARROWVH, 1}, {A::ARROWH, 2}}, 0, -1},
        {"bomb and line, orthogonal steps: the diagonal neighbours stay", square, cross,
         {{3, 4, 'b', 1}, {3, 3, 'v', 1}}, pair, 0.1,
         {"..222..", "..111..", "21.0.12", "2110112", "21.1.12", "..111..", "..222.."},
         {{A::BOMB, 1}, {A::ARROWV, 3}, {A::ARROWVH, 1}, {A::ARROWH, 2}}, 0, -1},
        {"bomb and line in the top row: two rows", square, king, {{3, 5, 'h', 1}, {3, 6, 'b', 1}},
         {{3, 5}, {3, 6}}, 0.1, {"2110112", "2110112", "..111..", "..222..", "..333..", "..444..", "..555.."},
         {{A::BOMB, 1}, {A::ARROWV, 3}, {A::ARROWVH, 1}, {A::ARROWH, 1}}, 0, -1},
        // Rings of 2 at 0.1 s, then at 2.1 s ('l') the rings of 1 and the bombs themselves.
        {"two bombs", square, king, {{3, 4, 'b', 1}, {3, 3, 'b', 1}}, pair, 0.1,
         {".11111.", ".11111.", "21lll12", "21lll12", "2111112", ".11111.", "..222.."},
         {{A::BOMB, 4}, {A::ARROWVH, 1}, {A::ARROWH, 2}, {A::ARROWV, 3}}, 1, 4.0},
        // Every plain piece of colour 2 goes at 2.01 s ('k'), the five at 2 s; the horizontal piece,
        // rainbow and treasure of colour 2 stay.
        {"five and a plain piece", square, king,
         {{3, 4, 'F', 0}, {0, 0, 'h', 2}, {6, 0, 'R', 2}, {0, 6, 'T', 2}}, pair, 0.1,
         {"..k.k.k", ".k.k.k.", "k.kkk.k", ".k.0.k.", "k.k.k.k", ".k.k.k.", "..k.k.."}, {{A::Special5, 1}}, 1, 4.0},
        // The whole board, 0.05 s later for every step from the centre.
        {"two fives", square, king, {{3, 4, 'F', 0}, {3, 3, 'F', 0}}, pair, 0.05,
         {"6543456", "5432345", "4320234", "3210123", "4321234", "5432345", "6543456"},
         {{A::CIRCLEZOOM, 1}, {A::Special6, 1}}, 1, 2.0},
        {"a six in a chain", square, king, {{3, 5, 'p', 1}, {3, 4, 'p', 1}, {3, 3, 'S', 0}}, {{3, 5}, {3, 4}, {3, 3}},
         0.05, {"6543456", "5430345", "4320234", "3210123", "4321234", "5432345", "6543456"},
         {{A::CIRCLEZOOM, 1}, {A::Special6, 1}}, 1, 2.0},

        {"hexagon: horizontal then vertical", hexagon, king, {{2, 3, 'h', 1}, {2, 2, 'v', 1}}, hexPair, 0.1,
         {"10101", "10001", "10001", "1.0.1", "..1.."},
         {{A::ARROWTLBR, 2}, {A::ARROWTRBL, 2}, {A::ARROWV, 2}, {A::ARROWVH, 0}}, 4, 2.0},
        {"hexagon: two horizontals", hexagon, king, {{2, 3, 'h', 1}, {2, 2, 'h', 2}}, hexPair, 0.1,
         {"10101", "10001", "10001", "1.0.1", "..1.."},
         {{A::ARROWTLBR, 3}, {A::ARROWTRBL, 3}, {A::ARROWV, 1}, {A::ARROWVH, 0}}, 4, 2.0},
        {"hexagon: vertical then horizontal", hexagon, king, {{2, 3, 'v', 1}, {2, 2, 'h', 1}}, hexPair, 0.1,
         {"..0..", "10001", ".000.", "1.0.1", "..1.."},
         {{A::ARROWTLBR, 2}, {A::ARROWTRBL, 2}, {A::ARROWV, 3}, {A::ARROWVH, 0}}, 4, 2.0},
        {"hexagon: bomb and line", hexagon, king, {{2, 3, 'b', 1}, {2, 2, 'h', 1}}, hexPair, 0.1,
         {"..1..", "11011", ".101.", "1.1.1", "..1.."},
         {{A::BOMB, 1}, {A::ARROWV, 1}, {A::ARROWTLBR, 1}, {A::ARROWTRBL, 1}, {A::ARROWVH, 0}, {A::ARROWH, 0}}, 0,
         -1},
        {"hexagon: two bombs", hexagon, king, {{2, 3, 'b', 1}, {2, 2, 'b', 1}}, hexPair, 0.1,
         {"11111", "1lll1", "11l11", "11111", "..1.."}, {{A::BOMB, 4}}, 1, 4.0},
        {"hexagon: five and a plain piece", hexagon, king, {{2, 3, 'F', 0}}, hexPair, 0.1,
         {"k.k.k", ".kkk.", "k.0.k", ".k.k.", "k.k.k"}, {{A::Special5, 1}}, 1, 4.0},
        // The sweep counts grid steps on hexagon boards too.
        {"hexagon: two fives", hexagon, king, {{2, 3, 'F', 0}, {2, 2, 'F', 0}}, hexPair, 0.05,
         {"43234", "32023", "21012", "32123", "43234"}, {{A::CIRCLEZOOM, 1}, {A::Special6, 1}}, 1, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceScene scene;
        setUp(scene, c.type, c.mode, static_cast<int>(c.when[0].size()), static_cast<int>(c.when.size()), c.puts);
        scene.play(c.chain, 6);
        ASSERT_TRUE(scene.accepted);
        EXPECT_EQ(scene.picture(c.unit), c.when);
        for (const auto& [type, n] : c.effects)
            EXPECT_EQ(scene.effects(type), n) << VynDefaultAnimations::typeName(type);
        EXPECT_EQ(scene.highestPowerCount(), c.mostPowers);
        if (c.powersEndAt < 0) {
            EXPECT_TRUE(scene.powerCounts.empty());
        } else {
            EXPECT_NEAR(scene.powersEndedAt(), c.powersEndAt, 3.0 / 60);
        }
    }
}

// The double blast: both bombs pulse and cannot be pressed until they go.
TEST(Merges, BombsOfADoubleBlastPulseUntouchable) {
    PieceScene scene;
    setUp(scene, VynBoardType::Square, VynsquareMode::Box9x9Type, 7, 7, {{3, 4, 'b', 1}, {3, 3, 'b', 1}});
    const engine::Vec3 start = scene.level.cell(3, 3).piece()->thisPiece->transform().localScale();
    scene.play({{3, 4}, {3, 3}}, 0.5);
    for (ArrayRef at : {ArrayRef{3, 4}, ArrayRef{3, 3}}) {
        const VynGamePiece& bomb = *scene.level.cell(at[0], at[1]).piece();
        EXPECT_TRUE(bomb.markedForDestroy);
        EXPECT_GT(bomb.thisPiece->transform().localScale().x, 1.3f * start.x);
        EXPECT_FALSE(bomb.thisPiece->getComponent<VynPieceTracker>()->enabled());
    }
}

// The line storm: every plain piece of the line piece's colour turns into a line piece, and after
// 1.5 s they fire one by one with random pauses of 0.5 to 1.5 s. The converted pieces here stand
// where no line of one can reach another.
TEST(Merges, TheLineStormFiresTheConvertedPiecesOneByOne) {
    struct Case {
        const char* name;
        VynBoardType type;
        int size;
        std::vector<ArrayRef> pair;
        std::vector<ArrayRef> converted;
    };
    const Case cases[] = {
        {"square", VynBoardType::Square, 7, {{3, 4}, {3, 3}}, {{0, 6}, {6, 0}, {5, 1}}},
        {"hexagon", VynBoardType::Hexagon, 5, {{2, 3}, {2, 2}}, {{0, 4}, {4, 0}}},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            PieceScene scene;
            std::vector<Put> puts = {{c.pair[0][0], c.pair[0][1], 'F', 0}, {c.pair[1][0], c.pair[1][1], 'h', 2}};
            for (const ArrayRef& at : c.converted) puts.push_back({at[0], at[1], 'p', 2});
            scene.level.engine.random().setSeed(seed);
            // No other piece of colour 2.
            setUp(scene, c.type, VynsquareMode::Box9x9Type, c.size, c.size, puts,
                  [](int x, int y) { return (x + y) % 2 == 0 ? 0 : 3; });
            scene.play(c.pair, 0.1);
            for (const ArrayRef& at : c.converted) {
                EXPECT_EQ(scene.effectsAt(A::CONVERTSPEC, at[0], at[1]), 1);
                EXPECT_TRUE(piecekinds::isLineKind(scene.level.cell(at[0], at[1]).pd()));
                EXPECT_EQ(scene.level.cell(at[0], at[1]).piece()->slotNum, 2);
            }
            EXPECT_EQ(scene.effects(A::CONVERTSPEC), static_cast<int>(c.converted.size()));
            EXPECT_EQ(scene.soundTimes("specialMatchSoundFx").size(), 1u);
            scene.run(8);
            for (const ArrayRef& at : c.pair) EXPECT_NEAR(scene.destroyedAt(at[0], at[1]), 1.5, 2.5 / 60);
            std::vector<double> fired;
            for (const ArrayRef& at : c.converted) fired.push_back(scene.destroyedAt(at[0], at[1]));
            std::sort(fired.begin(), fired.end());
            EXPECT_NEAR(fired.front(), 1.5, 2.5 / 60);
            for (size_t i = 1; i < fired.size(); ++i) {
                EXPECT_GE(fired[i] - fired[i - 1], 0.5 - 1e-6);
                EXPECT_LE(fired[i] - fired[i - 1], 1.5 + 2.5 / 60);
            }
            // The last one is followed by its pause too, then the 2-second release.
            EXPECT_GE(scene.powersEndedAt(), fired.back() + 2.5 - 1e-6);
            EXPECT_LE(scene.powersEndedAt(), fired.back() + 3.5 + 2.5 / 60);
        }
    }
}

TEST(Merges, ALineStormWithoutPiecesOfItsColourEndsAfterItsWait) {
    PieceScene scene;
    setUp(scene, VynBoardType::Square, VynsquareMode::Box9x9Type, 5, 5, {{2, 3, 'F', 0}, {2, 2, 'v', 5}});
    scene.play({{2, 3}, {2, 2}}, 5);
    EXPECT_EQ(scene.effects(A::CONVERTSPEC), 0);
    EXPECT_NEAR(scene.destroyedAt(2, 2), 1.5, 2.5 / 60);
    EXPECT_NEAR(scene.powersEndedAt(), 3.5, 2.5 / 60);
}

// The colour bomb: the bomb's colour at once, a blast of radius 2 at the bomb (and its own ring as
// it goes with the chain), the five pulsing; 2 s later a second colour, cleared 2 s after that.
TEST(Merges, TheColourBombClearsTwoColours) {
    for (VynBoardType type : {VynBoardType::Square, VynBoardType::Hexagon}) {
        SCOPED_TRACE(type == VynBoardType::Square ? "square" : "hexagon");
        PieceScene scene;
        Board board;
        board.type = type;
        board.width = board.height = 9;
        scene.build(board);
        scene.level.gm->forEachCell([](VynBoard& c) { c.piece()->slotNum = (c.x() + 2 * c.y()) % 4; });
        scene.put(4, 5, scene.five, 0);
        scene.put(4, 4, scene.bomb, 1);
        scene.start();
        const VynGameManager& gm = *scene.level.gm;
        // The colour of every plain piece now; only plain pieces keep one.
        std::map<std::pair<int, int>, int> colourAt;
        gm.forEachCell([&](const VynBoard& c) {
            if (c.pd() == scene.level.normal) colourAt[{c.x(), c.y()}] = c.piece()->slotNum;
        });
        scene.play({{4, 5}, {4, 4}}, 7);
        const auto near = gm.getBoardsFromDistance(ArrayRef{4, 4}, 1, 2);
        std::set<std::pair<int, int>> blasted;
        for (const VynBoard* cell : near) blasted.insert({cell->x(), cell->y()});
        int second = -1;
        for (const auto& [at, colour] : colourAt) {
            const double t = scene.destroyedAt(at.first, at.second);
            SCOPED_TRACE(testing::Message() << "[" << at.first << "," << at.second << "] colour " << colour);
            if (colour == 1) {
                EXPECT_GE(t, 0);
                EXPECT_LT(t, 0.05);
            } else if (blasted.count(at)) {
                EXPECT_NEAR(t, 0.1, 2.5 / 60);
            } else if (t >= 0) {
                // The second colour, 2 s after the 2-second wait.
                EXPECT_NEAR(t, 4.0, 3.0 / 60);
                if (second < 0) second = colour;
                EXPECT_EQ(colour, second);
            }
        }
        EXPECT_NE(second, -1);
        EXPECT_NE(second, 1);
        for (const auto& [at, colour] : colourAt) {
            if (colour == second && !blasted.count(at)) {
                EXPECT_GE(scene.destroyedAt(at.first, at.second), 0);
            }
        }
        EXPECT_NEAR(scene.destroyedAt(4, 5), 4.0, 2.5 / 60);  // the five
        EXPECT_EQ(scene.effects(A::Special5), 1);
        // The first clear is silent; the second sounds when it is announced.
        const auto fiveSounds = scene.soundTimes("matchFiveSoundFx");
        ASSERT_EQ(fiveSounds.size(), 1u);
        EXPECT_NEAR(fiveSounds[0], 2.0, 2.5 / 60);
        EXPECT_NEAR(scene.powersEndedAt(), 6.0, 3.0 / 60);
    }
}

// The second colour is drawn among the colours in play other than the first, each alike.
TEST(Merges, TheColourBombsSecondColourIsAnyOtherOne) {
    std::set<int> seconds;
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        PieceScene scene;
        scene.level.engine.random().setSeed(seed);
        Board board;
        board.colours = 3;
        board.width = board.height = 5;
        scene.build(board);
        scene.level.gm->forEachCell([](VynBoard& c) { c.piece()->slotNum = (c.x() + 2 * c.y()) % 3; });
        scene.put(2, 0, scene.five, 0);
        scene.put(2, 1, scene.bomb, 1);
        scene.start();
        scene.play({{2, 0}, {2, 1}}, 4.2);
        std::set<int> cleared;
        scene.level.gm->forEachCell([&](const VynBoard& c) {
            if (c.pd() == scene.level.normal && c.piece()->slotNum != 1) cleared.insert(c.piece()->slotNum);
        });
        // What is left of the plain pieces after 4.2 s: one colour only, the one not drawn.
        ASSERT_EQ(cleared.size(), 1u);
        seconds.insert(*cleared.begin() == 0 ? 2 : 0);
    }
    EXPECT_EQ(seconds, (std::set<int>{0, 2}));
}

// With a single colour in play there is no second colour to draw: the second clear is skipped and
// the merge ends.
TEST(Merges, TheColourBombWithOneColourEnds) {
    PieceScene scene;
    Board board;
    board.colours = 1;
    scene.build(board);
    scene.level.gm->forEachCell([](VynBoard& c) { c.piece()->slotNum = 0; });
    scene.put(3, 4, scene.five, 0);
    scene.put(3, 3, scene.bomb, 0);
    scene.start();
    scene.play({{3, 4}, {3, 3}}, 7);
    EXPECT_EQ(scene.effects(A::Special5), 0);
    EXPECT_NEAR(scene.destroyedAt(3, 4), 4.0, 2.5 / 60);
    EXPECT_NEAR(scene.powersEndedAt(), 4.0, 3.0 / 60);
}

// A special five destroyed by another power goes 2 s later and takes a colour in play with it.
TEST(Merges, AFiveSetOffByAnotherPowerClearsAColourInPlay) {
    std::set<int> colours;
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        PieceScene scene;
        scene.level.engine.random().setSeed(seed);
        Board board;
        board.colours = 3;
        scene.build(board);
        scene.level.gm->forEachCell([](VynBoard& c) { c.piece()->slotNum = (c.x() + c.y()) % 3; });
        // A chain of three ending on a bomb, which blasts the five beside it at 0.1 s.
        for (int y : {1, 2}) scene.put(0, y, scene.level.normal, 1);
        scene.put(0, 3, scene.bomb, 1);
        scene.put(1, 3, scene.five, 0);
        std::map<std::pair<int, int>, int> colourAt;
        scene.start();
        scene.level.gm->forEachCell([&](const VynBoard& c) {
            if (c.pd() == scene.level.normal) colourAt[{c.x(), c.y()}] = c.piece()->slotNum;
        });
        scene.play({{0, 1}, {0, 2}, {0, 3}}, 3);
        EXPECT_EQ(scene.effectsAt(A::Special5, 1, 3), 1);
        EXPECT_NEAR(scene.destroyedAt(1, 3), 2.1, 3.0 / 60);
        std::set<int> cleared;
        for (const auto& [at, colour] : colourAt)
            if (scene.destroyedAt(at.first, at.second) > 2.0) cleared.insert(colour);
        ASSERT_EQ(cleared.size(), 1u);
        EXPECT_LT(*cleared.begin(), 3);
        colours.insert(*cleared.begin());
    }
    EXPECT_GT(colours.size(), 1u);
}

// A board with no chain of three but a special five beside plain pieces has a move: the hint search
// finds the five's merge with its neighbour instead of reshuffling the board.
TEST(Merges, TheHintFindsAFiveBesideAPlainPiece) {
    for (bool withFive : {false, true}) {
        SCOPED_TRACE(withFive ? "with a five" : "without");
        PieceScene scene;
        Board board;
        board.mode = VynsquareMode::CrossType;
        board.width = board.height = 4;
        scene.build(board);
        // No two neighbours share a colour.
        scene.level.gm->forEachCell([](VynBoard& c) { c.piece()->slotNum = (c.x() + 2 * c.y()) % 4; });
        if (withFive) scene.put(0, 0, scene.five, 0);
        scene.level.startPlay();
        EXPECT_EQ(scene.level.gm->isCheckingPossibleMoves, !withFive);  // still checking: a reshuffle is due
        if (!withFive) continue;
        std::vector<engine::GameObject*> hinted;
        for (const auto& h : scene.level.gm->suggestedPieces) hinted.push_back(h.lock().get());
        ASSERT_EQ(hinted.size(), 2u);
        EXPECT_NE(std::find(hinted.begin(), hinted.end(), scene.level.cell(0, 0).piece()->thisPiece), hinted.end());
    }
}

}  // namespace
}  // namespace piecetest
