/*
 * Builds levels into scenes of a real engine with a headless backend and looks at the resulting
 * objects, board cells and menus. A level goes from file or text to LevelData, is registered with
 * the scene manager under a name and a build index, is loaded by either, and then needs frames to
 * come alive: it is built at the end of the first and started in the next. Tests therefore step
 * twice to examine play and once to see a scene that is built but not started. An engine and its
 * backend are made afresh for each scene and go together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "presentation/VynAudioPlayer.h"
#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPanelTracker.h"
#include "board/VynPieceTracker.h"
#include "board/VynSwipeManager.h"
#include "content/KindCatalog.h"
#include "content/LevelScene.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "progression/SceneComponents.h"
#include "progression/UIManager.h"

namespace {

// Starts from the source folder, so the tests do not depend on the directory they are run from. An
// empty name gives the levels folder itself.
std::filesystem::path levelPath(const std::string& name) {
    return std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name;
}

// Takes only files directly in the folder, so the campaign levels below it are left out. Their
// order is whatever the file system gives, and no check may rest on it.
std::vector<std::filesystem::path> sampleLevels() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(levelPath("")))
        if (e.path().extension() == ".json") out.push_back(e.path());
    return out;
}

// Finds the manager by its object's name in the active scene, so it gives null until the level has
// been built. Callers assert on the result before using it.
VynGameManager* gameManager(engine::Engine& engine) {
    engine::GameObject* panel = engine.activeScene().find("GameManagerPanel");
    return panel ? panel->getComponent<VynGameManager>() : nullptr;
}

// The visual of a cell's panel that takes presses: the one carrying the panel tracker.
engine::GameObject* pressReceiver(const VynBoardPanel& panel) {
    // Any of the three visuals may be null. Where more than one has a tracker, front goes before
    // back and back before default.
    for (engine::GameObject* v : {panel.frontPanel, panel.backPanel, panel.defaultPanel})
        if (v && v->getComponent<VynPanelTracker>()) return v;
    return nullptr;
}

// The broad check that what a file says is what stands on the board: kinds, pieces, colliders and
// positions are compared cell by cell for each sample level.
TEST(LevelScene, EverySampleLevelPlaysWithVisualsAndCollidersInView) {
    int buildIndex = 1;
    for (const auto& path : sampleLevels()) {
        SCOPED_TRACE(path.filename().string());
        // A new engine per level, so its log holds only messages from this one and the lookups by
        // name cannot find objects of the level before.
        engine::Engine engine;
        engine::HeadlessBackend backend(engine);
        const content::LevelLoad load = content::registerLevelFile(engine.scenes(), path, path.stem().string(), buildIndex, content::playAtOnce);
        ASSERT_TRUE(load.ok());
        ASSERT_TRUE(engine.scenes().load(buildIndex));
        // The first frame builds the scene and the second starts it; with one step the game would
        // not be active yet.
        backend.step(2);

        // Every template and component the board looks for is there: nothing to complain about.
        for (const auto& entry : engine.log().entries())
            EXPECT_EQ(entry.level, engine::Log::Level::Info) << entry.text;
        for (const char* name : {"Camera", "GameManagerPanel", "GUI", "AudioManager"})
            EXPECT_NE(engine.activeScene().find(name), nullptr) << name;
        EXPECT_NE(engine.activeScene().find("AudioManager")->getComponent<VynAudioPlayer>(), nullptr);
        VynGameManager* gm = gameManager(engine);
        ASSERT_NE(gm, nullptr);
        // Play starts as soon as the scene has started.
        EXPECT_EQ(gm->gameState, VynGameState::GameActive);
        EXPECT_TRUE(gm->canMove);
        EXPECT_EQ(gm->boardWidth, load.level->gameManager.boardWidth);

        engine::Camera* camera = engine.mainCamera();
        ASSERT_NE(camera, nullptr);
        // An ASSERT inside this lambda leaves only the lambda, so a broken cell ends its own
        // checks and the remaining cells are still looked at.
        gm->forEachCell([&](VynBoard& cell) {
            SCOPED_TRACE("cell [" + std::to_string(cell.x()) + ", " + std::to_string(cell.y()) + "]");
            ASSERT_TRUE(cell.panel);
            ASSERT_NE(cell.panel->pnd, nullptr);
            // The cell's kinds are the ones the level file names at its index.
            const size_t index = static_cast<size_t>((gm->boardHeight - 1 - cell.y()) * gm->boardWidth + cell.x());
            const int kind = load.level->layout.panelArray[index];
            const auto& pieceArray = load.level->layout.pieceArray;
            // An empty pieceArray stands for piece kind 0 in each cell.
            const int pieceKind = pieceArray.empty() ? 0 : pieceArray[index];
            EXPECT_EQ(content::panelClassName(*cell.panel->pnd), load.level->panelTypes[static_cast<size_t>(kind)].className);
            // The panel kind decides whether a cell starts with a piece; where it does not, the
            // cell must be empty whatever pieceArray says.
            if (!cell.panel->pnd->hasStartingPiece) {
                EXPECT_FALSE(cell.isFilled());
            } else {
                ASSERT_TRUE(cell.isFilled());
                engine::GameObject* piece = cell.piece()->thisPiece;
                ASSERT_NE(piece, nullptr);
                EXPECT_NE(piece->getComponent<engine::BoxCollider>(), nullptr);
                ASSERT_NE(piece->getComponent<VynPieceTracker>(), nullptr);
                // The tracker on the visual has to carry the position of its own cell, or input on
                // that piece would be taken for another cell.
                EXPECT_EQ(piece->getComponent<VynPieceTracker>()->arrayRef, cell.arrayRef);
                EXPECT_EQ(content::pieceClassName(*cell.pd()),
                          load.level->pieceTypes[static_cast<size_t>(pieceKind)].className);
            }
            engine::GameObject* receiver = pressReceiver(*cell.panel);
            ASSERT_NE(receiver, nullptr);
            EXPECT_NE(receiver->getComponent<engine::BoxCollider>(), nullptr);
            // Tests the cell's centre only, and strictly inside the screen: a centre exactly on
            // the edge fails.
            const engine::Vec2 onScreen = camera->worldToScreen(cell.position);
            EXPECT_TRUE(onScreen.x > 0 && onScreen.x < engine.screenWidth() && onScreen.y > 0 &&
                        onScreen.y < engine.screenHeight())
                << onScreen.x << ", " << onScreen.y;
        });
        ++buildIndex;
    }
}

// Follows one move from press to score. The board is 6 high, so y = 5 is the top row and the three
// cells are x = 0, 1 and 2.
TEST(LevelScene, ASwipeThroughTheColourGroupIsAMove) {
    // The top row of the square sample starts with a colour group of three: a ready chain.
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    ASSERT_TRUE(content::registerLevelFile(engine.scenes(), levelPath("square-6x6.json"), "square", 1, content::playAtOnce).ok());
    ASSERT_TRUE(engine.scenes().load("square"));
    backend.step(2);
    VynGameManager* gm = gameManager(engine);
    ASSERT_NE(gm, nullptr);
    // The colour is read from the board and not written here, because a colour group does not say
    // which colour it becomes. The two checks after it make sure the three pieces match, without
    // which the swipe would prove nothing.
    const int colour = gm->iBoard(0, 5)->piece()->slotNum;
    ASSERT_EQ(gm->iBoard(1, 5)->piece()->slotNum, colour);
    ASSERT_EQ(gm->iBoard(2, 5)->piece()->slotNum, colour);

    // Through the engine's pointer routing, as a finger would.
    backend.press(gm->iBoard(0, 5)->position);
    // The swipe state is static, shared by the whole program and not held by this engine, so the
    // release below is also what ends the swipe.
    EXPECT_TRUE(VynSwipeManager::isSwiping);
    backend.slide(gm->iBoard(1, 5)->position);
    backend.slide(gm->iBoard(2, 5)->position);
    // The pressed piece counts as well: one press and two slides make three.
    EXPECT_EQ(VynSwipeManager::currentSwipeCount(), 3);
    backend.release();
    // Gives the match half a second of game time to run before moves and score are read.
    backend.advance(0.5);

    EXPECT_EQ(gm->moves, 1);
    EXPECT_EQ(gm->score, 30);  // three pieces at scorePerPiece 10, no combo
    EXPECT_EQ(gm->matchCount[static_cast<size_t>(colour)], 3);
}

TEST(LevelScene, EveryKnownKindClassBuildsIntoItsLevel) {
    // One kind of every class the loader knows, each used on a cell of the board.
    nlohmann::json pieces = nlohmann::json::array(), panels = nlohmann::json::array();
    for (const auto& name : content::pieceClassNames()) pieces.push_back({{"class", name}});
    for (const auto& name : content::panelClassNames()) panels.push_back({{"class", name}});
    // Wide enough for the longer of the two lists. With 5 piece classes and 3 panel classes the
    // board is 5 wide, and the top row of panels reads 0, 1, 2, 0, 1. The width must stay within
    // the loader's limit of 20, so more classes than that would need another layout.
    const int width = static_cast<int>(std::max(pieces.size(), panels.size()));
    std::vector<int> panelArray, pieceArray;
    // Fills the top row: the panel kinds take turns while each piece is of kind 0.
    for (int i = 0; i < width; ++i) {
        panelArray.push_back(i % static_cast<int>(panels.size()));
        pieceArray.push_back(0);
    }
    // Fills the bottom row the other way round, with the piece kinds in turn on panels of kind 0,
    // so a special piece never depends on a special panel to appear.
    for (int i = 0; i < width; ++i) {
        panelArray.push_back(0);
        pieceArray.push_back(i % static_cast<int>(pieces.size()));
    }
    const nlohmann::json level{{"VynGameManager", {{"boardWidth", width}, {"boardHeight", 2}}},
                               {"pieceTypes", pieces},
                               {"panelTypes", panels},
                               {"VynBoardLayout", {{"panelArray", panelArray}, {"pieceArray", pieceArray}}}};
    const content::LevelLoad load = content::parseLevel(level.dump(), "kinds.json");
    ASSERT_TRUE(load.ok());
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    // Gets its own copy of the data behind a shared pointer, since the scene is built later, when
    // it is loaded.
    content::registerLevelScene(engine.scenes(), "kinds", 1, std::make_shared<const content::LevelData>(*load.level), content::playAtOnce);
    ASSERT_TRUE(engine.scenes().load("kinds"));
    backend.step(2);
    VynGameManager* gm = gameManager(engine);
    ASSERT_NE(gm, nullptr);
    // The counts are asserted first because the loops below index both lists side by side; they
    // also pin that the kinds keep the file's order.
    ASSERT_EQ(gm->pieceTypes.size(), pieces.size());
    ASSERT_EQ(gm->panelTypes.size(), panels.size());
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(content::pieceClassName(*gm->pieceTypes[i]), pieces[i]["class"]);
    for (size_t i = 0; i < panels.size(); ++i) EXPECT_EQ(content::panelClassName(*gm->panelTypes[i]), panels[i]["class"]);
    // Row 1 is the top one, so its index into panelArray is simply x. Compares pointers: the cell
    // must use the very kind object in the manager's list and not one that merely has the same
    // class.
    for (int x = 0; x < width; ++x) EXPECT_EQ(gm->iBoard(x, 1)->panel->pnd, gm->panelTypes[static_cast<size_t>(panelArray[x])]);
}

// The frame that first shows a level is drawn before the level keeps its world's background and
// lets the others go: already then, only its own shows.
TEST(LevelScene, OnlyItsWorldsBackgroundShowsFromTheFirstFrame) {
    const content::LevelLoad load = content::parseLevel(R"({"VynGameManager": {"boardWidth": 3, "boardHeight": 3}})", "small.json");
    ASSERT_TRUE(load.ok());
    // The build index alone picks the world here, since the level data is the same both times:
    // index 7 has to show the first background and 250 the third.
    for (const auto& [buildIndex, own] : {std::pair{7, "Background 1"}, {250, "Background 3"}}) {
        SCOPED_TRACE(buildIndex);
        engine::Engine engine;
        engine::HeadlessBackend backend(engine);
        content::registerLevelScene(engine.scenes(), "small", buildIndex, std::make_shared<const content::LevelData>(*load.level),
                                    content::playAtOnce);
        ASSERT_TRUE(engine.scenes().load("small"));
        backend.step();  // built at the end of this frame, started in the next
        std::vector<std::string> shown;
        // Looks at activeInHierarchy, so a background that is off through its parent counts as
        // hidden. The others may still exist at this point; they just must not show.
        for (const auto& o : engine.activeScene().objects())
            if (o->name().rfind("Background ", 0) == 0 && o->activeInHierarchy()) shown.push_back(o->name());
        EXPECT_EQ(shown, std::vector<std::string>{own});
    }
}

// The level screen is built with the counters of the level's own goals only, in their order: none
// is made to be removed when play begins.
TEST(LevelScene, OnlyTheLevelsGoalCountersAreMade) {
    // Only entries above zero get a counter, and the counter's name carries the entry's index from
    // 0: numToGet 0, 3, 0, 2 gives Type Target 1 and 3, and the 1 at index 2 of boomToGet gives
    // Boom Target 2.
    const content::LevelLoad load = content::parseLevel(
        R"({"VynGameManager": {"boardWidth": 3, "boardHeight": 3},
            "VynWinningConditions": {"clearIce": true, "getTypesGame": true, "numToGet": [0, 3, 0, 2],
                                     "boomTarget": true, "boomToGet": [0, 0, 1, 0, 0]}})",
        "goals.json");
    ASSERT_TRUE(load.ok()) << (load.problems.empty() ? "" : load.problems.front());
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    content::registerLevelScene(engine.scenes(), "goals", 1, std::make_shared<const content::LevelData>(*load.level),
                                content::playUnseen);
    ASSERT_TRUE(engine.scenes().load("goals"));
    backend.step();  // built, not yet started
    std::vector<std::string> made;
    // Reads the children in their order under Targets, so the comparison pins the order of the
    // counters as well as which ones exist.
    for (const engine::Transform* counter : engine.activeScene().find("Targets")->transform().children())
        made.push_back(counter->gameObject().name());
    EXPECT_EQ(made, (std::vector<std::string>{"Ice Target", "Type Target 1", "Type Target 3", "Boom Target 2"}));
}

// A menu as a player would find it: each object's name, whether it shows, its number of
// components (but the one that made it) and its text, depth first.
std::string describe(const engine::GameObject& o) {
    // BuildWhenShown is found only on menus that are built late; leaving it out lets both ways of
    // building give the same text.
    const size_t components = o.components().size() - (o.getComponent<BuildWhenShown>() ? 1 : 0);
    std::string out = o.name() + (o.activeSelf() ? "" : " (hidden)") + " " + std::to_string(components);
    if (const auto* label = o.getComponent<engine::Label>()) out += " '" + label->text + "'";
    out += " [";
    // Takes in the whole subtree. An object A with 2 components and a hidden child B with 1
    // component and the label hi becomes: A 2 [B (hidden) 1 'hi' []; ].
    for (const engine::Transform* child : o.transform().children()) out += describe(child->gameObject()) + "; ";
    return out + "]";
}

// Counts the object itself, so a menu with nothing in it yet gives 1.
size_t objectsUnder(const engine::GameObject& o) {
    size_t n = 1;
    for (const engine::Transform* child : o.transform().children()) n += objectsUnder(child->gameObject());
    return n;
}

// Nobody watches a bot's play, and it never opens a menu: those of a play without presentation are
// made the first time they are shown, and then hold and do all that they do when made at once.
TEST(LevelScene, APlayNobodyWatchesMakesEachMenuWhenItIsFirstShown) {
    const content::LevelLoad load = content::loadLevelFile(levelPath("campaign/0001.json"));
    ASSERT_TRUE(load.ok());
    struct Menus {
        std::vector<size_t> before;  // objects under each menu before it first shows
        std::vector<std::string> shown;
        bool resumed = false;
    };
    // Runs the same session under the given options and returns only numbers and text, because the
    // engine and its objects are gone when it ends.
    const auto open = [&](content::LevelSceneOptions options) {
        engine::Engine engine;
        engine::HeadlessBackend backend(engine);
        content::registerLevelScene(engine.scenes(), "level", 1, std::make_shared<const content::LevelData>(*load.level),
                                    options);
        engine.scenes().load(1);
        backend.step(2);
        Menus out;
        auto* ui = engine.activeScene().find("GUI")->getComponent<UIManager>();
        const std::array menus{ui->pauseMenu, ui->gameOverMenu, ui->completeMenu, ui->menuItem};
        // Must come before the pause button is used, since showing a menu is what fills one that
        // is built late.
        for (const engine::GameObject* menu : menus) out.before.push_back(objectsUnder(*menu));
        // Paused, the pause menu's own button resumes play.
        ui->PauseButton();
        backend.step();
        // Without the button resumed stays false, and the checks at the end report it.
        if (const engine::GameObject* resume = engine.activeScene().find("Resume Button")) {
            const engine::Rect r = resume->getComponent<engine::RectTransform>()->screenRect();
            const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
            // Press and release fall in separate frames, so the button sees a full click, and
            // three more frames let its effect settle before the menu is looked at.
            engine.input().pointerDown(centre);
            backend.step();
            engine.input().pointerUp(centre);
            backend.step(3);
            out.resumed = !ui->pauseMenu->activeSelf() && !ui->isPause;
        }
        // Then each menu as it shows (the end menus hold play for good).
        for (engine::GameObject* menu : menus) {
            // Each menu is shown alone, given one frame to be built, described while it is visible
            // and hidden again before the next.
            menu->setActive(true);
            backend.step();
            out.shown.push_back(describe(*menu));
            menu->setActive(false);
            backend.step();
        }
        return out;
    };
    const Menus withTheScreen = open(content::playAtOnce);
    const Menus whenShown = open(content::playUnseen);
    EXPECT_EQ(whenShown.shown, withTheScreen.shown);
    // Strictly fewer for each menu: equal counts would mean it had been built with the screen
    // after all.
    for (size_t i = 0; i < whenShown.before.size(); ++i) EXPECT_LT(whenShown.before[i], withTheScreen.before[i]) << i;
    EXPECT_TRUE(withTheScreen.resumed);
    EXPECT_TRUE(whenShown.resumed);
}

TEST(LevelScene, ABadLevelFileRegistersNothing) {
    engine::Engine engine;
    const std::filesystem::path bad = std::filesystem::temp_directory_path() / "chainfall-bad-level.json";
    {
        // Written and closed within this block, so the text has reached the file before the loader
        // opens it.
        std::FILE* f = std::fopen(bad.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"VynGameManager": {"boardWidth": 30}})", f);
        std::fclose(f);
    }
    const content::LevelLoad load = content::registerLevelFile(engine.scenes(), bad, "bad", 7);
    // Removed before the checks, so a failing one does not leave the file behind.
    std::filesystem::remove(bad);
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.problems,
              std::vector<std::string>{bad.generic_string() + ": VynGameManager.boardWidth: must be from 1 to 20, got 30"});
    // Neither the name nor the index may be taken, so a refused level cannot be loaded by either.
    EXPECT_FALSE(engine.scenes().has("bad"));
    EXPECT_FALSE(engine.scenes().has(7));
}

}  // namespace
