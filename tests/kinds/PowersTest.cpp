// The powers of single special pieces, fired by chains: which cells go at which times, the effects,
// the sounds, the scores and the count of running powers that holds the level end.
#include <algorithm>
#include <string>
#include <vector>

#include "kinds/panels/VynFrostPanel.h"
#include "tests/kinds/PanelKindScene.h"
#include "tests/kinds/PieceScene.h"

namespace piecetest {
namespace {

using Picture = std::vector<std::string>;

// A chain of three ending on a special fires it. Pictures: when each cell went, in tenths of a
// second after the chain ('.' stayed).
TEST(Powers, LinesClearOutwardOneCellPerTenthOfASecond) {
    struct Case {
        const char* name;
        VynBoardType type;
        char kind;  // 'h' or 'v'
        ArrayRef at;
        std::vector<ArrayRef> chain;  // ends on the line piece
        Picture when;
        std::vector<VynanimType> effects;
    };
    using A = VynanimType;
    const Case cases[] = {
        {"horizontal at the left edge",
         VynBoardType::Square,
         'h',
         {0, 2},
         {{0, 4}, {0, 3}, {0, 2}},
         {"0....",
          "0....",
          "00123",
          ".....",
          "....."},
         {A::ARROWH}},
        {"vertical in the bottom row",
         VynBoardType::Square,
         'v',
         {2, 0},
         {{0, 0}, {1, 0}, {2, 0}},
         {"..3..",
          "..2..",
          "..1..",
          "..0..",
          "000.."},
         {A::ARROWV}},
        // Hexagon board: odd columns sit half a cell lower; the horizontal piece clears the two
        // diagonals through its cell.
        {"horizontal on a hexagon board",
         VynBoardType::Hexagon,
         'h',
         {2, 2},
         {{2, 4}, {2, 3}, {2, 2}},
         {"..0..",
          "10001",
          ".000.",
          "1...1",
          "....."},
         {A::ARROWTLBR, A::ARROWTRBL}},
        {"vertical on a hexagon board",
         VynBoardType::Hexagon,
         'v',
         {2, 2},
         {{1, 2}, {1, 3}, {2, 2}},
         {"..1..",
          ".00..",
          ".00..",
          "..0..",
          "..1.."},
         {A::ARROWV}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceScene scene;
        Board board;
        board.type = c.type;
        board.width = board.height = 5;
        scene.build(board);
        scene.paint({"23232", "32323", "23232", "32323", "23232"});
        for (const ArrayRef& at : c.chain) scene.put(at[0], at[1], scene.level.normal, 1);
        VynPieceDefinition* line = c.kind == 'h' ? static_cast<VynPieceDefinition*>(scene.horizontal) : scene.vertical;
        scene.put(c.at[0], c.at[1], line, 1);
        scene.start();
        scene.play(c.chain, 1);
        EXPECT_EQ(scene.picture(0.1), c.when);
        for (VynanimType e : c.effects) EXPECT_EQ(scene.effectsAt(e, c.at[0], c.at[1]), 1);
        EXPECT_EQ(scene.soundTimes("arrowSoundFx").size(), 1u);
        // Two plain pieces and the line piece score as a chain; every other cell with the line's score.
        int cleared = 0;
        for (const std::string& row : c.when)
            cleared += static_cast<int>(std::count_if(row.begin(), row.end(), [](char k) { return k != '.'; }));
        EXPECT_EQ(scene.level.gm->score, 2 * 10 + 7 + (cleared - 3) * 7);
    }
}

TEST(Powers, AProtectedPieceOnTheLineStaysAndItsPanelTakesTheBlow) {
    PieceScene scene;
    Board board;
    board.width = 6;
    board.height = 3;
    VynPanelDefinition* frost = nullptr;
    scene.build(board, [&](BoardScene& l) { frost = boardtest::addPanelKind<VynFrostPanel>(*l.panelManager); });
    scene.paint({"122222", "133333", "122222"});
    scene.put(0, 0, scene.horizontal, 1);
    scene.level.setPanel(3, 0, frost, 2);
    scene.start();
    scene.play({{0, 2}, {0, 1}, {0, 0}}, 1);
    EXPECT_EQ(scene.picture(0.1), (Picture{"0.....", "0.....", "001.34"}));
    EXPECT_EQ(scene.level.cell(3, 0).panel->durability, 1);
    EXPECT_EQ(scene.effectsAt(VynanimType::ICEHIT, 3, 0), 1);
}

TEST(Powers, ALinePassingABombSetsItOff) {
    PieceScene scene;
    Board board;
    board.width = 6;
    board.height = 5;
    scene.build(board);
    scene.paint({"122222", "133333", "122222", "233333", "322222"});
    scene.put(0, 2, scene.horizontal, 1);
    scene.put(3, 2, scene.bomb, 2);
    scene.start();
    scene.play({{0, 4}, {0, 3}, {0, 2}}, 1);
    // The bomb goes at 0.2 s with the line and blasts the eight cells around it 0.1 s later.
    EXPECT_EQ(scene.picture(0.1), (Picture{"0.....", "0.333.", "001234", "..333.", "......"}));
    EXPECT_EQ(scene.effectsAt(VynanimType::BOMB, 3, 2), 1);
    EXPECT_EQ(scene.soundTimes("bombSoundFx").size(), 1u);
    // Only the line holds the level end; a blast does not.
    EXPECT_EQ(scene.highestPowerCount(), 1);
}

TEST(Powers, BombBlastsItsRingByTheDistanceRule) {
    struct Case {
        const char* name;
        VynBoardType type;
        VynsquareMode mode;
        Picture when;
    };
    const Case cases[] = {
        {"king moves", VynBoardType::Square, VynsquareMode::Box9x9Type, {".....", ".111.", ".101.", ".101.", "..0.."}},
        {"orthogonal steps", VynBoardType::Square, VynsquareMode::CrossType,
         {".....", "..1..", ".101.", "..0..", "..0.."}},
        // (2, 2) is in an even column: its diagonal neighbours are in rows 2 and 3.
        {"hexagon", VynBoardType::Hexagon, VynsquareMode::Box9x9Type, {".....", ".111.", ".101.", "..0..", "..0.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieceScene scene;
        Board board;
        board.type = c.type;
        board.mode = c.mode;
        board.width = board.height = 5;
        scene.build(board);
        scene.paint({"23232", "32323", "23232", "32323", "23232"});
        scene.put(2, 0, scene.level.normal, 1);
        scene.put(2, 1, scene.level.normal, 1);
        scene.put(2, 2, scene.bomb, 1);
        scene.start();
        scene.play({{2, 0}, {2, 1}, {2, 2}}, 1);
        EXPECT_EQ(scene.picture(0.1), c.when);
        EXPECT_EQ(scene.effectsAt(VynanimType::BOMB, 2, 2), 1);
        EXPECT_EQ(scene.highestPowerCount(), 0);
    }
}

// The count is released 2 seconds after the power issued its destructions, not after they are all
// done: here the last cell of a 24-cell row goes at 2.2 s.
TEST(Powers, TheRunningPowerIsReleasedTwoSecondsAfterItStarts) {
    PieceScene scene;
    Board board;
    board.width = 24;
    board.height = 3;
    scene.build(board);
    scene.paint({"1" + std::string(23, '2'), "1" + std::string(23, '3'), "1" + std::string(23, '2')});
    scene.put(0, 0, scene.horizontal, 1);
    scene.start();
    scene.play({{0, 2}, {0, 1}, {0, 0}}, 3);
    ASSERT_EQ(scene.powerCounts.size(), 2u);
    EXPECT_EQ(scene.powerCounts[0].second, 1);
    EXPECT_NEAR(scene.powerCounts[1].first, 2.0, 2.5 / 60);
    EXPECT_NEAR(scene.destroyedAt(23, 0), 2.2, 2.5 / 60);
}

}  // namespace
}  // namespace piecetest
