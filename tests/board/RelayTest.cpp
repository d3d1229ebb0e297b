/*
 * Checks what the game announces about chains, moves, clicks, combos and resets, and in which
 * order. In RelayTest the piece kind, the panel kind and the subscribed hooks all append to one
 * list of strings, so a single comparison covers the order between them. The later tests use the
 * plain board and call VynRelay directly or load whole scenes. Hooks and swipe state are static
 * and shared by all levels, which is why the last test checks that a new scene starts without
 * those of the one before.
 */
#include <string>
#include <vector>

#include "BoardScene.h"
#include "board/VynPieceDefinition.h"

namespace boardtest {
namespace {

using Events = std::vector<std::string>;

// Gives the "x,y" form used in the expected lists, such as "2,1" for the third column of the upper
// row.
std::string at(const VynBoard& cell) { return std::to_string(cell.x()) + "," + std::to_string(cell.y()); }

// Kinds that write down what they are told.
class ListeningPiece : public VynNormalPiece {
public:
    // Must be set before the first callback, which uses it without a null check. buildListening
    // does so inside the build.
    Events* events = nullptr;
    void onPlayerMove(VynBoard& board) override { events->push_back("piece move " + at(board)); }
    void onPieceClicked(VynGamePiece& gp) override { events->push_back("piece kind click " + at(*gp.master)); }
};
class ListeningPanel : public TestPanel {
public:
    Events* events = nullptr;
    void onPlayerMove(VynBoardPanel& bp) override { events->push_back("panel move " + at(*bp.master)); }
    void onPanelClicked(VynBoardPanel& bp) override { events->push_back("panel kind click " + at(*bp.master)); }
};

class RelayTest : public ::testing::Test {
protected:
    BoardScene level;
    Events events;
    ListeningPiece* piece = nullptr;
    ListeningPanel* panel = nullptr;

    // A 3 × 2 board of listening kinds, bottom row "000", with hooks that write down their calls.
    void buildListening(int minSwipeMatch = 3) {
        level.build([&](BoardScene& l) {
            l.gm->boardWidth = 3;
            l.gm->boardHeight = 2;
            l.gm->minSwipeMatch = minSwipeMatch;
            piece = l.pieceManager->addComponent<ListeningPiece>();
            piece->events = &events;
            piece->skinSquare = l.normal->skinSquare;
            piece->scorePerPiece = 1;
            panel = l.panelManager->addComponent<ListeningPanel>();
            panel->events = &events;
            panel->skinSquare = {"skin0"};
        });
        // The build has already filled the board with its own kinds, so every cell is switched to
        // the listening ones before play starts. Each new panel gets its cell as master, which the
        // panel callbacks read to name the cell.
        level.gm->forEachCell([&](VynBoard& cell) {
            cell.piece()->pd = piece;
            cell.panel = std::make_unique<VynBoardPanel>(panel, 0, &cell);
        });
        level.paint({"121", "000"});
        level.startPlay();
        // Captured by copy in the hooks below, because this local is gone once buildListening
        // returns. The list they write to is a member of the fixture and lives on.
        auto who = [](VynGamePiece& gp) { return at(*gp.master); };
        // Subscribed after startPlay, so hooks called during the start leave nothing in the list.
        VynRelay::dlgOnSwipeAdded.subscribe([&, who](VynGamePiece& gp, bool) { events.push_back("added " + who(gp)); });
        VynRelay::dlgOnPlayerMove.subscribe([&] { events.push_back("move hook"); });
        VynRelay::dlgOnSwipeValidating.subscribe([&, who](VynGamePiece& gp) { events.push_back("validating " + who(gp)); });
        VynRelay::dlgOnSwipeFailed.subscribe([&, who](VynGamePiece& gp) { events.push_back("failed " + who(gp)); });
        VynRelay::dlgOnSwipeValidated.subscribe([&](bool ok, int n) {
            events.push_back(std::string(ok ? "validated " : "refused ") + std::to_string(n));
        });
        VynRelay::dlgOnPieceClick.subscribe([&](int x, int y) { events.push_back("piece hook " + std::to_string(x) + "," + std::to_string(y)); });
        VynRelay::dlgOnPanelClick.subscribe([&](int x, int y) { events.push_back("panel hook " + std::to_string(x) + "," + std::to_string(y)); });
    }
};

TEST_F(RelayTest, AnAcceptedChainIsAnnouncedKindsFirstInOrder) {
    buildListening();
    level.press(0, 0);
    level.slide(1, 0);
    level.slide(2, 0);
    level.backend.release();
    level.tick();
    // Twenty events in all: three for the links, two for each of the six cells, one for the move
    // hook, three for the validation of each piece and one for the result.
    const Events expected = {
        "added 0,0", "added 1,0", "added 2,0",
        // Every cell's piece kind, then its panel kind, x outer and y inner; then the hook.
        "piece move 0,0", "panel move 0,0", "piece move 0,1", "panel move 0,1", "piece move 1,0", "panel move 1,0",
        "piece move 1,1", "panel move 1,1", "piece move 2,0", "panel move 2,0", "piece move 2,1", "panel move 2,1",
        "move hook", "validating 0,0", "validating 1,0", "validating 2,0", "validated 3"};
    EXPECT_EQ(events, expected);
}

TEST_F(RelayTest, ARefusedChainFailsPieceByPieceFromTheLast) {
    // The bottom row has only three 0s, so a minimum of four makes the chain one too short.
    buildListening(4);
    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    // The verdict comes with the next tick. Clearing here drops the "added" events of the swipe
    // and keeps all of the failures.
    events.clear();
    level.tick();
    EXPECT_EQ(events, (Events{"failed 2,0", "failed 1,0", "failed 0,0", "refused 3"}));
}

TEST_F(RelayTest, AClickOnAPieceIsAlsoAClickOnItsPanel) {
    buildListening();
    level.press(1, 1);
    level.release();
    // The press already starts a chain, so "added" comes before the click. Both kinds are told
    // before either hook, and the panel's hook comes before the piece's.
    EXPECT_EQ(events, (Events{"added 1,1", "piece kind click 1,1", "panel kind click 1,1", "panel hook 1,1", "piece hook 1,1"}));

    // Pressed on one piece, released over another: no click.
    events.clear();
    // The press and the slide may add chain events of their own, so the loop below only looks for
    // the word click.
    level.press(0, 1);
    level.slide(1, 1);
    level.release();
    for (const auto& e : events) EXPECT_EQ(e.find("click"), std::string::npos) << e;
}

TEST_F(RelayTest, AClickOnAnEmptyCellReachesItsPanel) {
    buildListening();
    level.cell(2, 1).piece()->removePiece();
    events.clear();
    level.press(2, 1);
    level.release();
    // Without a piece there is nothing to link and no piece to click, so only the two panel events
    // remain.
    EXPECT_EQ(events, (Events{"panel kind click 2,1", "panel hook 2,1"}));
}

TEST_F(BoardTest, TheComboEndsWithASoundByItsSize) {
    level.build();
    level.startPlay();
    struct Case {
        int combo;
        const char* sound;
    };
    // The cases sit on both sides of each limit: 3 is silent, 4 and 5 are low, 6 and 7 are mid,
    // and 8 and above are high.
    for (const Case& c : {Case{3, nullptr}, Case{4, "comboLowFx"}, Case{5, "comboLowFx"}, Case{6, "comboMidFx"},
                          Case{7, "comboMidFx"}, Case{8, "comboHighFx"}, Case{12, "comboHighFx"}}) {
        level.sounds();
        // Set by hand for each case, because onComboEnd puts it back to zero.
        level.gm->currentCombo = c.combo;
        VynRelay::onComboEnd();
        const auto sounds = level.sounds();
        if (c.sound)
            EXPECT_EQ(sounds, std::vector<std::string>{c.sound}) << c.combo;
        else
            EXPECT_TRUE(sounds.empty()) << c.combo;
        EXPECT_EQ(level.gm->currentCombo, 0);
        // Neighbouring cases share a sound, and without the wait the second one would be
        // swallowed.
        level.backend.advance(0.2);  // past the cool-down
    }
}

TEST_F(BoardTest, ABoardResetCancelsTheChainBeforeItsHookRuns) {
    level.build();
    level.paint({"1212", "2121", "1212", "0001"});
    level.startPlay();
    // No count can be -1, so a 0 at the end also proves that the hook ran.
    int chainSeenByHook = -1;
    VynRelay::dlgOnBoardReset.subscribe([&] { chainSeenByHook = VynSwipeManager::currentSwipeCount(); });
    level.press(0, 0);
    level.slide(1, 0);
    VynRelay::onBoardReset();
    EXPECT_EQ(chainSeenByHook, 0);
    EXPECT_FALSE(VynSwipeManager::isSwiping);
    EXPECT_EQ(level.visuals("marker"), 0);
}

TEST_F(BoardTest, ANewLevelStartsWithCleanHooksChainAndReferences) {
    engine::SceneManager& scenes = level.engine.scenes();
    BoardScene* self = &level;
    // The board is built by the scene's own set-up function, so it comes into being during the
    // load, as part of the scene that is loaded.
    for (int index : {1, 2})
        scenes.add("Level " + std::to_string(index), index, [self](engine::Scene& s) {
            self->build({}, &s);
        });
    auto load = [&](int index) {
        scenes.load(index);
        level.backend.step();  // the load takes effect at the end of this frame
    };
    auto play = [&] {
        level.paint({"1212", "2121", "1212", "0001"});
        level.startPlay();
    };
    load(1);
    play();

    int calls = 0;
    auto count = [&calls] { ++calls; };
    // One counter serves every hook. Which one fired does not matter, as the second level must not
    // reach any of them.
    for (onEventDelegate* h : {&VynRelay::dlgOnGameStart, &VynRelay::dlgOnPlayerMove, &VynRelay::dlgOnBoardStabilize,
                               &VynRelay::dlgOnCombo, &VynRelay::dlgOnComboEnd, &VynRelay::dlgOnNoMoreMoves,
                               &VynRelay::dlgOnBoardReset})
        h->subscribe(count);
    for (onEventDelegateSwipe* h : {&VynRelay::dlgOnSwipeAdded, &VynRelay::dlgOnSwipeRemoved, &VynRelay::dlgOnSwipeBackTracked})
        h->subscribe([&](VynGamePiece&, bool) { ++calls; });
    VynRelay::dlgOnSwipeFailed.subscribe([&](VynGamePiece&) { ++calls; });
    VynRelay::dlgOnSwipeValidating.subscribe([&](VynGamePiece&) { ++calls; });
    VynRelay::dlgOnSwipeValidated.subscribe([&](bool, int) { ++calls; });
    // This hook returns the score, so the comma expression counts the call and passes n on
    // unchanged.
    VynRelay::dlgOnScoreIssue.subscribe([&](int n, int, int) { return ++calls, n; });
    VynRelay::dlgOnPieceClick.subscribe([&](int, int) { ++calls; });
    VynRelay::dlgOnPanelClick.subscribe([&](int, int) { ++calls; });
    // A chain left open when the level goes.
    level.press(0, 0);
    level.slide(1, 0);
    ASSERT_TRUE(VynSwipeManager::isSwiping);

    load(2);
    EXPECT_EQ(level.gm->scene().name(), "Level 2");
    EXPECT_EQ(VynUtils::gm, level.gm);
    EXPECT_EQ(VynUtils::vm, level.vm);
    EXPECT_FALSE(VynSwipeManager::isSwiping);
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 0);
    EXPECT_TRUE(VynSwipeManager::swipeIndicatorChain.empty());

    // Calls made while the first level was played or closed do not matter; from here on, only a
    // hook left over from it could count.
    calls = 0;
    // The pointer is still down from the chain left open in the first level.
    level.backend.release();
    play();
    level.swipe({{0, 0}, {1, 0}, {2, 0}});
    level.tick();
    // The accepted move proves that there was something to announce. Without it, zero calls would
    // show nothing.
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_EQ(calls, 0);

    // A scene without a board leaves nothing pointing into the level that ended.
    VynRelay::dlgOnPanelClick.subscribe([&](int, int) { ++calls; });
    // Leaves a hook and an open chain behind once more, this time for a scene that builds no board
    // to replace them.
    level.press(0, 1);
    scenes.add("Start", 0, [](engine::Scene&) {});
    scenes.load("Start");
    level.backend.step();
    EXPECT_EQ(VynUtils::gm, nullptr);
    EXPECT_EQ(VynUtils::vm, nullptr);
    EXPECT_TRUE(VynRelay::dlgOnPanelClick.empty());
    EXPECT_FALSE(VynSwipeManager::isSwiping);
}

}  // namespace
}  // namespace boardtest
