// A play that nobody watches is the same game: with the same seed, and so the same chains drawn, a
// level built without what only a player sees or hears ends in the same board, score, moves and
// result as the play with all of it, on a level of every mechanic.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "content/KindCatalog.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "rules/VynWinningConditions.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/Policy.h"

using namespace tools;

namespace {

const std::filesystem::path source = CHAINFALL_SOURCE_DIR;

// What one play leaves behind. The result and the board must match between the two ways of
// playing; sounds and comboPopUp must differ, which proves that the two plays really were built
// differently.
struct Ending {
    bot::PlayResult result;
    std::string board;  // every cell's panel, durability, piece kind and colour, and the gravity
    size_t sounds = 0;
    bool comboPopUp = false;
};

// Plays the level once from start to end in an engine of its own, so nothing carries over from one
// play to the next. Only presentation differs between the two calls that are compared.
Ending play(const content::LevelData& level, uint64_t seed, bool presentation) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    engine.random().setSeed(seed);
    // The planner draws from this generator and not from the engine's. Both start from the same
    // seed, so a play can be repeated, and the policy's draws don't shift those of the board.
    std::mt19937_64 choices(seed);
    content::registerLevelScene(engine.scenes(), "level", 1, std::make_shared<const content::LevelData>(level),
                                presentation ? content::playAtOnce : content::playUnseen);
    engine.scenes().load(1);
    backend.step(2);
    auto planner = bot::makePolicy("planner");
    Ending out;
    out.result = bot::playRunningLevel(engine, backend, *planner, {}, choices);
    // Looked up only after the play, so the board read below is the final one.
    const auto* gm = engine.activeScene().find("GameManagerPanel")->getComponent<VynGameManager>();
    std::ostringstream board;
    // The cells are written in the fixed order of forEachCell, with "-" and -1 where a panel or
    // piece is absent. Each cell thus has four fields, and a piece missing in one play shows as a
    // difference in the text.
    gm->forEachCell([&](const VynBoard& cell) {
        board << (cell.panel && cell.panel->pnd ? content::panelClassName(*cell.panel->pnd) : "-") << ':'
              << (cell.panel ? cell.panel->durability : -1) << ':'
              << (cell.pd() ? content::pieceClassName(*cell.pd()) : "-") << ':'
              << (cell.piece() ? cell.piece()->slotNum : -1) << ' ';
    });
    board << "gravity " << static_cast<int>(gm->currentGravity);
    out.board = board.str();
    out.sounds = engine.audio().playedCount();
    out.comboPopUp = engine.activeScene().find("ComboText") != nullptr;
    return out;
}

}  // namespace

TEST(UnseenPlay, EndsAsThePlayWithEverythingShownOnALevelOfEveryMechanic) {
    // The mechanic is only a label for the failure message; the file decides what is played.
    const struct {
        const char* file;
        const char* mechanic;
    } levels[] = {
        {"levels/campaign/0001.json", "a plain board"},
        {"levels/campaign/0101.json", "a hexagon board"},
        {"levels/campaign/0140.json", "a time limit"},
        {"levels/campaign/0201.json", "obstacles that spread"},
        {"levels/campaign/0401.json", "treasures"},
        {"levels/campaign/0501.json", "portals"},
        {"levels/campaign/0601.json", "gravity turns"},
        {"levels/campaign/0701.json", "clouds"},
        {"levels/campaign/0801.json", "camera turns"},
        {"levels/campaign/0901.json", "timed creations"},
        {"levels/hexagon-7x8.json", "pieces that appear in place"},
        {"levels/square-specials-9x9.json", "specials and their merges"},
    };
    for (const auto& level : levels) {
        content::LevelLoad load = content::loadLevelFile(source / level.file);
        ASSERT_TRUE(load.ok()) << level.file;
        for (uint64_t seed : {1, 2}) {
            SCOPED_TRACE(std::string(level.file) + " (" + level.mechanic + "), seed " + std::to_string(seed));
            const Ending shown = play(*load.level, seed, true);
            const Ending unseen = play(*load.level, seed, false);
            // Without this, two plays that made no move at all would agree on everything below and
            // the test would prove nothing.
            EXPECT_GT(shown.result.movesMade, 0);
            EXPECT_EQ(unseen.result.movesMade, shown.result.movesMade);
            EXPECT_EQ(unseen.result.score, shown.result.score);
            EXPECT_EQ(unseen.result.won, shown.result.won);
            EXPECT_EQ(unseen.result.stars, shown.result.stars);
            EXPECT_EQ(unseen.result.secondsUsed, shown.result.secondsUsed);
            EXPECT_EQ(unseen.board, shown.board);
            // Asked of the unseen play alone: it must not log a line.
            EXPECT_EQ(unseen.result.logLines, 0);
            // What only a player hears and sees was there in one play and not in the other.
            EXPECT_GT(shown.sounds, 0u);
            EXPECT_TRUE(shown.comboPopUp);
            // Together with the checks on the shown play, this rules out a pass in which the
            // presentation was missing from both or present in both.
            EXPECT_EQ(unseen.sounds, 0u);
            EXPECT_FALSE(unseen.comboPopUp);
        }
    }
}
