// A play recorded in the game window replays in the simulator to the same end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "content/GameScenes.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "progression/UIManager.h"
#include "tools/record/PlayRecorder.h"
#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

const std::filesystem::path source = CHAINFALL_SOURCE_DIR;
const std::filesystem::path moveLevel = source / "levels/rules-moves-6x6.json";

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
    engine::Engine engine;
    engine::SdlBackend backend{engine};
    tools::PlayRecorder recorder;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "chainfall-recorded-play.txt";

    RecordedWindow() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        EXPECT_TRUE(backend.open({540, 960, "record"}, &error)) << error;
        content::registerGameScenes(engine.scenes(), scenes());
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
    VynGameManager* gm() {
        auto* panel = engine.activeScene().find("GameManagerPanel");
        return panel ? panel->getComponent<VynGameManager>() : nullptr;
    }
    engine::Vec2 cellOnScreen(int x, int y) {
        VynBoard* cell = gm()->iBoard(x, y);
        const engine::Vec3 at = cell->piece() && cell->piece()->thisPiece ? cell->piece()->thisPiece->transform().position()
                                                                          : cell->position;
        return engine.mainCamera()->worldToScreen(at);
    }
    // A drag through three cells of a row, a few frames a step, as a hand does it.
    void swipeRow(int x, int y) {
        push(SDL_MOUSEBUTTONDOWN, cellOnScreen(x, y));
        frames(7);
        for (int i = 1; i < 3; ++i) {
            push(SDL_MOUSEMOTION, cellOnScreen(x + i, y));
            frames(5 + i);
        }
        push(SDL_MOUSEBUTTONUP, cellOnScreen(x + 2, y));
        frames(100);
    }
};

TEST(RecordReplay, APlayRecordedInTheWindowReplaysToTheSameStateInTheSimulator) {
    RecordedWindow window;
    window.frames(30);
    ASSERT_NE(window.gm(), nullptr);
    for (int y : {5, 4})
        for (int x : {0, 3}) window.swipeRow(x, y);
    window.frames(8 * 60);
    window.recorder.stop();
    VynGameManager& played = *window.gm();
    ASSERT_NE(played.ui, nullptr);
    ASSERT_EQ(played.ui->menuOpened, UIManager::Menu::CompleteMenu) << "four chains win the level";

    std::ifstream in(window.file);
    const tools::SimScript script = tools::parseSimScript(in);
    ASSERT_FALSE(script.error) << *script.error;
    ASSERT_TRUE(script.header);
    EXPECT_EQ(script.header->seed, 4242u);
    EXPECT_EQ(script.header->width, window.engine.screenWidth());
    EXPECT_EQ(script.header->height, window.engine.screenHeight());
    ASSERT_EQ(script.header->levelAt.size(), 1u);
    EXPECT_EQ(script.header->levelAt[0].second, std::filesystem::absolute(moveLevel).string());

    tools::Simulator sim(script.header->seed);
    sim.engine().setScreenSize(script.header->width, script.header->height);
    sim.useGameScenes(scenes());
    std::ostringstream out, err;
    ASSERT_EQ(sim.run(script, out, err), 0) << err.str();
    const nlohmann::json replayed = nlohmann::json::parse(out.str());

    EXPECT_EQ(replayed["score"], played.score);
    EXPECT_EQ(replayed["moves"], played.moves);
    EXPECT_EQ(replayed["menu"], "CompleteMenu");
    EXPECT_EQ(replayed["stars"], played.ui->stars);
    EXPECT_EQ(replayed["store"]["Coins"], 120);
    EXPECT_EQ(replayed["store"]["Level1"], window.engine.settings().getInt("Level1"));
    int index = 0;
    played.forEachCell([&](VynBoard& cell) {
        const auto& c = replayed["board"]["cells"][index++];
        EXPECT_EQ(c["colour"], cell.piece() ? nlohmann::json(cell.piece()->slotNum) : nlohmann::json(nullptr))
            << cell.arrayRef[0] << ", " << cell.arrayRef[1];
    });
}

}  // namespace
