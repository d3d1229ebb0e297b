// A play recorded in the game window replays in the simulator to the same end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "content/GameScenes.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "progression/UIManager.h"
#include "tools/record/PlayRecorder.h"
#include "tools/sim/ScriptPlayer.h"
#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

// Records a play in an SDL window, then runs the recording twice, in the simulator and in a second
// window, and compares the ends. RecordedWindow feeds mouse events to the backend and tells the
// recorder after each frame; its results are copied out before it is destroyed, because its file
// goes with it. The recording's header then supplies the seed, window size and level placement for
// both replays. All three runs register the same scenes, and both windows use the recorder's fixed
// frame time.
const std::filesystem::path source = CHAINFALL_SOURCE_DIR;
const std::filesystem::path moveLevel = source / "levels/rules-moves-6x6.json";

// SDL_Event is a union, so the position has to go into the member that belongs to the type: motion
// for a move, button for a press or release. Coordinates are cut to whole pixels. A failed ASSERT
// here leaves only this function, and the caller carries on.
void push(Uint32 type, engine::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The game's scenes with the sample move level as level 1, played without the loading overlay so
// that the test runs few frames.
content::GameSceneSettings scenes() {
    content::GameSceneSettings settings;
    settings.levelsFolder = source / "levels";
    settings.levelScene = content::playAtOnce;
    std::vector<std::string> problems;
    EXPECT_TRUE(content::placeLevelAt(settings, 1, moveLevel, problems));
    return settings;
}

// The game in a window under the dummy drivers, recorded as a player plays it.
struct RecordedWindow {
    // The engine is declared before the backend, which is constructed from it; members are
    // destroyed in reverse, so the backend goes first.
    engine::Engine engine;
    engine::SdlBackend backend{engine};
    tools::PlayRecorder recorder;
    // One file a process: other checkouts may run this test at the same time.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("chainfall-recorded-play-" + std::to_string(getpid()) + ".txt");

    RecordedWindow() {
        // The last argument 0 keeps a driver already set in the environment. Both variables have
        // to be in place before the backend opens.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        EXPECT_TRUE(backend.open({540, 960, "record"}, &error)) << error;
        content::registerGameScenes(engine.scenes(), scenes());
        // Set before the recorder starts, so the coins belong to the store the play begins with.
        // The simulator run below never sets them itself, yet must end with 120.
        engine.settings().setInt("Coins", 120);
        backend.setFixedFrameTime(tools::PlayRecorder::frameTime);
        std::string why;
        EXPECT_TRUE(recorder.start(engine, file, 4242, 1, {{1, moveLevel}}, why)) << why;
    }
    ~RecordedWindow() { std::filesystem::remove(file); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(backend.runFrame());
            recorder.endOfFrame();
        }
    }
    // Null when the active scene has no such panel. The test checks this once after its first 30
    // frames, and cellOnScreen relies on it.
    VynGameManager* gm() {
        auto* panel = engine.activeScene().find("GameManagerPanel");
        return panel ? panel->getComponent<VynGameManager>() : nullptr;
    }
    engine::Vec2 cellOnScreen(int x, int y) {
        VynBoard* cell = gm()->iBoard(x, y);
        // Aims at the piece's own object where there is one, and at the cell's position otherwise.
        const engine::Vec3 at = cell->piece() && cell->piece()->thisPiece ? cell->piece()->thisPiece->transform().position()
                                                                          : cell->position;
        return engine.mainCamera()->worldToScreen(at);
    }
    // A drag through three cells of a row, a few frames a step, as a hand does it.
    void swipeRow(int x, int y) {
        push(SDL_MOUSEBUTTONDOWN, cellOnScreen(x, y));
        frames(7);
        // The waits differ from step to step: 7 frames after the press, then 6 and 7 after the two
        // moves. With the 100 after the release, one swipe takes 120 frames.
        for (int i = 1; i < 3; ++i) {
            push(SDL_MOUSEMOTION, cellOnScreen(x + i, y));
            frames(5 + i);
        }
        push(SDL_MOUSEBUTTONUP, cellOnScreen(x + 2, y));
        frames(100);
    }
};

TEST(RecordReplay, APlayRecordedInTheWindowReplaysToTheSameStateInTheSimulatorAndInTheWindow) {
    std::string recording;
    int64_t score = 0;
    int moves = 0, stars = 0;
    std::vector<nlohmann::json> colours;
    {
        RecordedWindow window;
        window.frames(30);
        ASSERT_NE(window.gm(), nullptr);
        // Swipes start at (0,5), (3,5), (0,4) and (3,4), so each of the two rows is used up by two
        // chains of three.
        for (int y : {5, 4})
            for (int x : {0, 3}) window.swipeRow(x, y);
        window.frames(8 * 60);
        // The recorder is stopped before the file is read back, and the reading stays inside this
        // block because the window's destructor removes the file.
        window.recorder.stop();
        VynGameManager& played = *window.gm();
        ASSERT_NE(played.ui, nullptr);
        ASSERT_EQ(played.ui->menuOpened, UIManager::Menu::CompleteMenu) << "four chains win the level";
        score = played.score;
        moves = played.moves;
        stars = played.ui->stars;
        EXPECT_EQ(window.engine.settings().getInt("Level1"), stars);
        // The colours are later compared by index with the cells of the simulator's dump, so both
        // must visit the board in the same order. An empty cell is kept as null to hold its place.
        played.forEachCell([&](VynBoard& cell) {
            colours.push_back(cell.piece() ? nlohmann::json(cell.piece()->slotNum) : nlohmann::json(nullptr));
        });
        std::ifstream in(window.file);
        recording.assign(std::istreambuf_iterator<char>(in), {});
    }

    std::istringstream text(recording);
    const tools::SimScript script = tools::parseSimScript(text);
    ASSERT_FALSE(script.error) << *script.error;
    ASSERT_TRUE(script.header);
    EXPECT_EQ(script.header->seed, 4242u);
    ASSERT_EQ(script.header->levelAt.size(), 1u);
    EXPECT_EQ(script.header->levelAt[0].second, std::filesystem::absolute(moveLevel).string());

    // In the simulator, with the header's seed and window.
    tools::Simulator sim(script.header->seed);
    // Size, seed and scenes are all set before the script runs, since the script itself opens the
    // level.
    sim.engine().setWindowSize(script.header->width, script.header->height);
    sim.seedNextScene(script.header->seed);
    sim.useGameScenes(scenes());
    std::ostringstream out, err;
    ASSERT_EQ(sim.run(script, out, err), 0) << err.str();
    // The whole output is parsed as one JSON value, so the recording must print exactly one dump;
    // a second one would make the parse throw.
    const nlohmann::json replayed = nlohmann::json::parse(out.str());
    EXPECT_EQ(replayed["score"], score);
    EXPECT_EQ(replayed["moves"], moves);
    EXPECT_EQ(replayed["menu"], "CompleteMenu");
    EXPECT_EQ(replayed["stars"], stars);
    EXPECT_EQ(replayed["store"]["Coins"], 120) << "the store the play began with";
    EXPECT_EQ(replayed["store"]["Level1"], stars);
    ASSERT_EQ(replayed["board"]["cells"].size(), colours.size());
    for (size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(replayed["board"]["cells"][i]["colour"], colours[i]) << i;

    // Again in a window, at its own pace, as --replay plays it.
    engine::Engine engine;
    engine::SdlBackend backend(engine);
    std::string error;
    ASSERT_TRUE(backend.open({script.header->width, script.header->height, "replay"}, &error)) << error;
    content::registerGameScenes(engine.scenes(), scenes());
    backend.setFixedFrameTime(tools::PlayRecorder::frameTime);
    // Installed before the player's first step, so that the hook can reseed the random numbers
    // before a scene is built. The seed is captured by value, the engine by reference.
    engine.scenes().beforeNextBuild = [&engine, seed = script.header->seed](int) { engine.random().setSeed(seed); };
    tools::ScriptPlayer player(engine, script);
    // Each script step comes before the frame that acts on it, and no frame is run once step
    // returns false.
    for (bool going = player.step(); going; going = player.step()) ASSERT_TRUE(backend.runFrame());
    auto* panel = engine.activeScene().find("GameManagerPanel");
    ASSERT_NE(panel, nullptr);
    const auto* again = panel->getComponent<VynGameManager>();
    EXPECT_EQ(again->score, score);
    EXPECT_EQ(again->moves, moves);
    EXPECT_TRUE(engine.log().contains("replay: finished"));
}

}  // namespace
