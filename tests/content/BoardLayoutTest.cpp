/*
 * Builds small boards from JSON written in the tests and checks what the layout makes of them:
 * panels, strengths, placed pieces, colour groups, weighted colours, random panels and the
 * editor's operations. Each test creates a Play, which parses the level, seeds the engine, loads
 * the scene inside a batch and lets an optional edit change the layout before the batch closes and
 * applies it. The tests then read the finished board through Play's accessors. A level that fails
 * to parse leaves gm null, so gm has to be checked before any accessor is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/VynBoard.h"
#include "board/VynBoardLayout.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using nlohmann::json;

// One level scene as the game creates it: the board is built and the layout applied when the scene's
// batch closes. `edit` runs on the layout before that, as the level designer's editor would.
struct Play {
    // The engine owns the scene that gm and layout point into, so both pointers are good only
    // while this Play lives.
    engine::Engine engine;
    VynGameManager* gm = nullptr;
    VynBoardLayout* layout = nullptr;

    Play(const json& level, uint64_t seed, const std::function<void(VynBoardLayout&)>& edit = {}) {
        const content::LevelLoad load = content::parseLevel(level.dump(), "test.json");
        if (!load.ok()) {
            for (const auto& p : load.problems) ADD_FAILURE() << p;
            return;
        }
        // Seeded before the scene is loaded, because the start-up colours are drawn while the
        // board is built. A later seed would leave them out of the test's control.
        engine.random().setSeed(seed);
        engine::Scene& scene = engine.activeScene();
        {
            // The inner braces end the batch's life, and with it the scene is built. An edit has
            // to run inside them; after the brace the layout has already been applied.
            engine::Scene::Batch batch(scene);
            content::loadLevelScene(scene, *load.level, content::playAtOnce);
            engine::GameObject* panel = scene.find("GameManagerPanel");
            gm = panel->getComponent<VynGameManager>();
            layout = panel->getComponent<VynBoardLayout>();
            if (edit) edit(*layout);
        }
    }

    VynBoard& cell(int x, int y) const { return *gm->iBoard(x, y); }
    int colour(int x, int y) const { return cell(x, y).piece()->slotNum; }
    // The panel's position in panelTypes, which is the number a panelArray uses. A kind that isn't
    // in the list gives the list's size, which equals no expected kind.
    int panelKind(int x, int y) const {
        const auto& kinds = gm->panelTypes;
        return static_cast<int>(std::find(kinds.begin(), kinds.end(), cell(x, y).panel->pnd) - kinds.begin());
    }
    // The same search among pieceTypes, giving the number a pieceArray uses.
    int pieceKind(int x, int y) const {
        const auto& kinds = gm->pieceTypes;
        return static_cast<int>(std::find(kinds.begin(), kinds.end(), cell(x, y).pd()) - kinds.begin());
    }
};

// Plain ground kinds with default strengths 0, 2, 4, …
json panelKinds(int count) {
    json list = json::array();
    // Each kind has a different default strength, so a panel's durability tells whether it came
    // from the kind's default or from the layout's pStrength.
    for (int i = 0; i < count; ++i) list.push_back({{"class", "VynBasicPanel"}, {"defaultStrength", 2 * i}});
    return list;
}

json pieceKinds(int count) {
    json list = json::array();
    // The kinds are all of one class and differ only by their place in the list, which is enough
    // for pieceKind to tell them apart.
    for (int i = 0; i < count; ++i) list.push_back({{"class", "VynNormalPiece"}});
    return list;
}

TEST(BoardLayout, CellIndexRunsRowByRowFromTheTop) {
    // Six panel kinds and strengths 1 … 6, one per cell of a 3 × 2 board.
    const Play play(json{{"VynGameManager", {{"boardWidth", 3}, {"boardHeight", 2}}},
                         {"panelTypes", panelKinds(6)},
                         {"pieceTypes", pieceKinds(2)},
                         {"VynBoardLayout",
                          {{"panelArray", {0, 1, 2, 3, 4, 5}},
                           {"pStrength", {1, 2, 3, 4, 5, 6}},
                           {"pieceArray", {0, 1, 0, 0, 0, 0}}}}},
                    1);
    ASSERT_TRUE(play.gm);
    const struct {
        // The layout counts rows from the top while y counts from the bottom, so the index is
        // (height - 1 - y) * width + x. Cell [1, 0] on this board gives 1 * 3 + 1 = 4, and the top
        // left cell [0, 1] gives 0.
        int x, y, index;
    } cells[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {0, 0, 3}, {1, 0, 4}, {2, 0, 5}};
    for (const auto& c : cells) {
        SCOPED_TRACE("cell [" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]");
        EXPECT_EQ(play.layout->cellIndex(c.x, c.y), c.index);
        EXPECT_EQ(play.panelKind(c.x, c.y), c.index);
        // Durability is strength − 1: a layout strength of 1 gives a panel that breaks on its first hit.
        EXPECT_EQ(play.cell(c.x, c.y).panel->durability, c.index);
        // Only entry 1 of pieceArray names a kind other than 0. Kind 0 stands for no placed piece,
        // so the other cells must not be marked manual.
        const bool placed = c.index == 1;
        EXPECT_EQ(play.pieceKind(c.x, c.y), placed ? 1 : 0);
        EXPECT_EQ(play.layout->isManual[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)], placed);
    }
}

TEST(BoardLayout, DesignedPiecesAreIgnoredWhereThePanelHoldsNoPiece) {
    json panels = panelKinds(2);
    // Cell 1 gets this panel kind. Its pieceArray entry asks for piece kind 1 just as cell 0's
    // does, so the panel alone explains the different outcome.
    panels[1]["hasStartingPiece"] = false;
    const Play play(json{{"VynGameManager", {{"boardWidth", 2}, {"boardHeight", 1}}},
                         {"panelTypes", panels},
                         {"pieceTypes", pieceKinds(2)},
                         {"VynBoardLayout", {{"panelArray", {0, 1}}, {"pieceArray", {1, 1}}}}},
                    1);
    ASSERT_TRUE(play.gm);
    EXPECT_EQ(play.pieceKind(0, 0), 1);
    EXPECT_EQ(play.pieceKind(1, 0), 0);
}

TEST(BoardLayout, ColourGroupsShareAColourAndDifferentGroupsDiffer) {
    // Four colours, every group present, group 2 twice; a special in group 1 keeps its own colour.
    // Every cell also leans hard to colour 2, which only the ungrouped plain cells follow.
    json pieces = pieceKinds(2);
    // Kind 1 is placed at entry 7, the cell [3, 0], which is also listed in colour group 1.
    pieces[1]["isSpecial"] = true;
    json weights = json::array();
    for (int i = 0; i < 8; ++i) weights.push_back({{"useWeights", true}, {"weights", {0, 0, 9, 0}}});
    const json level{{"VynGameManager", {{"boardWidth", 4}, {"boardHeight", 2}, {"NumOfActiveType", 4}}},
                     {"pieceTypes", pieces},
                     {"VynBoardLayout",
                      {{"colorArray", {1, 2, 3, 4, 2, 0, 0, 1}},
                       {"pieceArray", {0, 0, 0, 0, 0, 0, 0, 1}},
                       {"colorWeight", weights}}}};
    // Collects the colour of group 1 over all seeds, to show at the end that it isn't fixed.
    std::set<int> firstGroupColours;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        const Play play(level, seed);
        ASSERT_TRUE(play.gm);
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Top row [0..3, 1] holds groups 1 … 4; the bottom row [0, 0] is group 2, [3, 0] the special.
        const int first = play.colour(0, 1);
        // The groups take consecutive colours from wherever group 1 starts, wrapping at four: if
        // group 1 has colour 3, groups 2, 3 and 4 have 0, 1 and 2. The leaning to colour 2 in each
        // cell must not disturb this.
        for (int g = 1; g <= 4; ++g) EXPECT_EQ(play.colour(g - 1, 1), (first + g - 1) % 4);
        EXPECT_EQ(play.colour(0, 0), play.colour(1, 1));
        // Had the special followed its group, it would have the colour of cell [0, 1], which
        // changes with the seed.
        EXPECT_EQ(play.colour(3, 0), 0);
        EXPECT_TRUE(play.layout->isManual[0][0]);
        EXPECT_TRUE(play.layout->isManual[3][0]);
        firstGroupColours.insert(first);
    }
    // Which colour a group gets changes from play to play.
    EXPECT_GT(firstGroupColours.size(), 1u);
}

TEST(BoardLayout, WeightedColourDraws) {
    // The weights are added up from colour 0, and a draw takes the first colour whose running sum
    // exceeds it. For {2, 2} the sums are 2 and 4: draw 1 gives colour 0, draws 2 and 3 give
    // colour 1, and draw 4 exceeds no sum and gives -1. For {1, 0, 3, 9} with three colours the
    // sums are 1, 1 and 4, so draws 1 to 3 all give colour 2.
    const struct {
        std::vector<int> weights;
        int colours;
        std::vector<int> colourPerDraw;  // draws 1, 2, …; -1 keeps the start-up colour
    } cases[] = {
        {{0, 5, 0}, 3, {1, 1, 1, 1, -1}},
        {{2, 2}, 3, {0, 1, 1, -1}},
        {{0, 0, 0}, 3, {-1}},
        // Weights beyond the colours in play count for nothing.
        {{0, 0, 5}, 2, {-1}},
        {{1, 0, 3, 9}, 3, {2, 2, 2, -1}},
    };
    for (const auto& c : cases)
        for (size_t d = 0; d < c.colourPerDraw.size(); ++d)
            EXPECT_EQ(VynBoardLayout::colourForDraw(c.weights, c.colours, static_cast<int>(d) + 1), c.colourPerDraw[d])
                << "draw " << d + 1 << " of weights with " << c.weights.size() << " entries, first " << c.weights[0];
}

TEST(BoardLayout, WeightedColoursLandOnTheBoard) {
    // The start-up colours are drawn before the layout applies, so the same seed gives the same
    // start-up colours with and without weights.
    const json plain{{"VynGameManager", {{"boardWidth", 20}, {"boardHeight", 20}, {"NumOfActiveType", 3}}}};
    // Copies of the same level, so that only the weights added below set the three boards apart.
    json weighted = plain, zero = plain;
    weighted["VynBoardLayout"]["colorWeight"] = json::array();
    zero["VynBoardLayout"]["colorWeight"] = json::array();
    // One entry for each cell of the 20 × 20 board.
    for (int i = 0; i < 400; ++i) {
        weighted["VynBoardLayout"]["colorWeight"].push_back({{"useWeights", true}, {"weights", {0, 5, 0}}});
        zero["VynBoardLayout"]["colorWeight"].push_back({{"useWeights", true}, {"weights", {0, 0, 0}}});
    }

    const Play before(plain, 7), after(weighted, 7), none(zero, 7);
    ASSERT_TRUE(before.gm && after.gm && none.gm);
    // If the start-up colours are spread evenly over three, about 267 of the 400 cells don't start
    // as colour 1. Four fifths of those, about 213, should change and about 53 should stay, so the
    // bounds of 150 and 10 below leave wide room for chance.
    int becameOne = 0, keptOther = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y) {
            const int startUp = before.colour(x, y);
            const int now = after.colour(x, y);
            // Weights {0, 5, 0} can only turn a cell to colour 1 or leave it alone; a third
            // outcome would mean that the start-up draws had shifted.
            ASSERT_TRUE(now == 1 || now == startUp) << x << "," << y;
            if (now == 1 && startUp != 1) ++becameOne;
            if (now != 1) ++keptOther;
            EXPECT_EQ(none.colour(x, y), startUp);
            // Weights that sum to zero change no colour, yet the cell still counts as decided by
            // the layout, because useWeights is set.
            EXPECT_TRUE(none.layout->isManual[static_cast<size_t>(x)][static_cast<size_t>(y)]);
        }
    // Draws 1 to 4 of 5 pick colour 1; the top draw keeps the start-up colour.
    EXPECT_GT(becameOne, 150);
    EXPECT_GT(keptOther, 10);
}

TEST(BoardLayout, RandomPanelsStayWithinTheirLimits) {
    const json panels = panelKinds(3);  // default strengths 0, 2, 4
    // The counts of kinds 1 and 2 must reach their limits exactly. Kind 0 fills whatever is left,
    // 392 cells in the first case and all 400 in the second, in spite of its own limit of 0.
    const struct {
        std::vector<int> limits;
        std::vector<int> expectedCounts;
    } cases[] = {{{0, 3, 5}, {0, 3, 5}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const auto& c : cases) {
        json limits = json::array();
        for (int l : c.limits) limits.push_back({{"randomLimit", l}});
        // The designed panel array is replaced by the random one.
        const Play play(json{{"VynGameManager", {{"boardWidth", 20}, {"boardHeight", 20}}},
                             {"panelTypes", panels},
                             {"VynBoardLayout",
                              {{"randomOnStart", true}, {"randomPanelLimit", limits}, {"panelArray", std::vector<int>(400, 1)}}}},
                        3);
        ASSERT_TRUE(play.gm);
        std::vector<int> counts(3, 0);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 20; ++y) {
                const int kind = play.panelKind(x, y);
                counts[static_cast<size_t>(kind)] += 1;
                // No pStrength is given, so the default strength 2 * kind applies, less one: -1, 1
                // and 3 for kinds 0, 1 and 2.
                EXPECT_EQ(play.cell(x, y).panel->durability, 2 * kind - 1);
            }
        EXPECT_EQ(counts[1], c.expectedCounts[1]);
        EXPECT_EQ(counts[2], c.expectedCounts[2]);
        // The layout's own tally must agree too; its entry for kind 0 stays 0 although that kind
        // covers most of the board.
        EXPECT_EQ(play.layout->randomPanelCount, c.expectedCounts);
    }
}

// A 3 × 1 board: panel kinds with default strengths 0, 2, 4; two piece kinds; four colours.
// Cell 0 places piece kind 1 and is in group 2, cell 1 has weights, cell 2 is in group 4.
json editedLevel() {
    // Each cell is manual for a different reason, so clearing one array shows in the flags which
    // cells depended on it. The strength of 5 in each cell gives durability 4, which none of the
    // default strengths gives, so a cell that fell back to its default stands out.
    return json{{"VynGameManager", {{"boardWidth", 3}, {"boardHeight", 1}, {"NumOfActiveType", 4}}},
                {"panelTypes", panelKinds(3)},
                {"pieceTypes", pieceKinds(2)},
                {"VynBoardLayout",
                 {{"panelArray", {1, 0, 2}},
                  {"pStrength", {5, 5, 5}},
                  {"pieceArray", {1, 0, 0}},
                  {"colorArray", {2, 0, 4}},
                  {"colorWeight", {nullptr, {{"useWeights", true}, {"weights", {0, 0, 9}}}, nullptr}}}}};
}

TEST(BoardLayout, EditingOperationsShapeTheBoard) {
    using Edit = std::function<void(VynBoardLayout&)>;
    // An edit that changes a panel also drops the cell's strength of 5 for the new kind's default:
    // cell 1 stepping back from kind 0 wraps to kind 2 and has durability 4 - 1 = 3, while its
    // neighbours keep 4. Edits to pieces or colours leave durability alone.
    const struct {
        const char* name;
        Edit edit;
        std::vector<int> panels, durability, pieces;
        // A cell stays manual while any reason remains. After resetPieceOnly cell 0 still has its
        // colour group, and after resetColorOnly it still has its placed piece, while cells 1 and
        // 2 lose their weights and group and turn false.
        std::vector<bool> manual;
    } cases[] = {
        {"unedited", [](VynBoardLayout&) {}, {1, 0, 2}, {4, 4, 4}, {1, 0, 0}, {true, true, true}},
        {"togglePanel back from kind 0 wraps to the last", [](VynBoardLayout& l) { l.togglePanel(1, -1); },
         {1, 2, 2}, {4, 3, 4}, {1, 0, 0}, {true, true, true}},
        {"togglePanel past the last wraps to 0", [](VynBoardLayout& l) { l.togglePanel(2, 1); },
         {1, 0, 0}, {4, 4, -1}, {1, 0, 0}, {true, true, true}},
        {"setPanel", [](VynBoardLayout& l) { l.setPanel(1, 1); }, {1, 1, 2}, {4, 1, 4}, {1, 0, 0}, {true, true, true}},
        {"togglePiece back from 0", [](VynBoardLayout& l) { l.togglePiece(1, -1); },
         {1, 0, 2}, {4, 4, 4}, {1, 1, 0}, {true, true, true}},
        {"togglePiece past the last", [](VynBoardLayout& l) { l.togglePiece(0, 1); },
         {1, 0, 2}, {4, 4, 4}, {0, 0, 0}, {true, true, true}},
        {"setPiece", [](VynBoardLayout& l) { l.setPiece(2, 1); }, {1, 0, 2}, {4, 4, 4}, {1, 0, 1}, {true, true, true}},
        {"resetMe", [](VynBoardLayout& l) { l.resetMe(); }, {0, 0, 0}, {-1, -1, -1}, {0, 0, 0}, {false, false, false}},
        {"resetPieceOnly", [](VynBoardLayout& l) { l.resetPieceOnly(); }, {1, 0, 2}, {4, 4, 4}, {0, 0, 0}, {true, true, true}},
        {"resetColorOnly", [](VynBoardLayout& l) { l.resetColorOnly(); }, {1, 0, 2}, {4, 4, 4}, {1, 0, 0}, {true, false, false}},
        {"resetPanelOnly", [](VynBoardLayout& l) { l.resetPanelOnly(); }, {0, 0, 0}, {-1, -1, -1}, {1, 0, 0}, {true, true, true}},
        {"clickAll forward", [](VynBoardLayout& l) { l.clickAll(1); }, {2, 1, 0}, {3, 1, -1}, {1, 0, 0}, {true, true, true}},
        {"clickAll back", [](VynBoardLayout& l) { l.clickAll(-1); }, {0, 2, 1}, {-1, 3, 1}, {1, 0, 0}, {true, true, true}},
        {"positions off the board change nothing",
         [](VynBoardLayout& l) {
             // Both sides of the range are tried: the board's positions are 0 to 2, so 3 is the
             // first one past the end.
             l.togglePanel(-1, 1);
             l.setPanel(3, 1);
             l.setPiece(99, 1);
             l.toggleColor(-5, 1);
         },
         {1, 0, 2}, {4, 4, 4}, {1, 0, 0}, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh level, so edits don't add up from one case to the next. The
        // shared seed keeps the start-up draws alike.
        const Play play(editedLevel(), 5, c.edit);
        ASSERT_TRUE(play.gm);
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE("cell " + std::to_string(x));
            EXPECT_EQ(play.panelKind(x, 0), c.panels[static_cast<size_t>(x)]);
            EXPECT_EQ(play.cell(x, 0).panel->durability, c.durability[static_cast<size_t>(x)]);
            EXPECT_EQ(play.pieceKind(x, 0), c.pieces[static_cast<size_t>(x)]);
            EXPECT_EQ(play.layout->isManual[static_cast<size_t>(x)][0], c.manual[static_cast<size_t>(x)]);
        }
    }
}

// Groups run from 0, meaning none, up to the number of colours, here 4, and stepping past either
// end wraps round to the other.
TEST(BoardLayout, ToggleColorCyclesThroughTheGroups) {
    // Cell 1 steps back from 0 to group 4, joining cell 2; cell 0 stays in group 2.
    const Play joined(editedLevel(), 9, [](VynBoardLayout& l) { l.toggleColor(1, -1); });
    ASSERT_TRUE(joined.gm);
    EXPECT_EQ(joined.layout->colorArray, (std::vector<int>{2, 4, 4}));
    EXPECT_EQ(joined.colour(1, 0), joined.colour(2, 0));
    // Group 4 lies two groups after group 2, so its colour is two further on, wrapping at four: if
    // cell 0 has colour 3, cells 1 and 2 have colour 1.
    EXPECT_EQ(joined.colour(2, 0), (joined.colour(0, 0) + 2) % 4);

    // Cell 2 steps on from group 4 to 0 and is no longer decided by the layout.
    const Play left(editedLevel(), 9, [](VynBoardLayout& l) { l.toggleColor(2, 1); });
    ASSERT_TRUE(left.gm);
    EXPECT_EQ(left.layout->colorArray, (std::vector<int>{2, 0, 0}));
    // Cell 2 has neither a placed piece nor weights, so its group was the only thing that made it
    // manual.
    EXPECT_FALSE(left.layout->isManual[2][0]);
}

}  // namespace
