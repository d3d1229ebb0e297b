// App-open ads as a player meets them: the game left and come back to shows one, while the one it
// loaded is less than four hours old by the wall clock.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "content/GameScenes.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "services/AdmobController.h"
#include "tests/tools/GameRun.h"

namespace {

using gamerun::Game;

bool logged(const nlohmann::json& dump, const std::string& line) {
    const auto& log = dump["log"];
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(AppOpenPath, TheGameLeftAndComeBackToShowsTheAdUntilItIsFourHoursOld) {
    Game game({});
    ASSERT_EQ(game.play(gamerun::intoTheMenu + "wait 3\nfocus out\nwait 1\nfocus in\nwait 0.1\ndump\n"
                                               "button Ad Close Button\nwait 4\ndump\n"
                                               "clock +4.01\nfocus out\nfocus in\nwait 0.1\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json& back = game.dumps[0];
    EXPECT_EQ(back["ads"]["shown"], "AppOpen");
    EXPECT_TRUE(logged(back, "App State is Background"));
    EXPECT_TRUE(logged(back, "App State is Foreground"));
    // A new one was asked for 2 s after the return; four hours later by the wall clock it is too old,
    // though the game counted only seconds.
    EXPECT_EQ(game.dumps[1]["ads"]["shown"], nullptr);
    EXPECT_EQ(game.dumps[2]["ads"]["shown"], nullptr);
    EXPECT_TRUE(logged(game.dumps[2], "App State is Foreground"));
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The window's focus lost and won back, or the window minimised and restored, is the game left and
// come back to.
TEST(AppOpenPath, AWindowLeftOrMinimisedAndComeBackToShowsTheAd) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::pair<Uint8, Uint8> ways[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                            {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    for (const auto& [away, back] : ways) {
        SCOPED_TRACE(static_cast<int>(away));
        engine::Engine engine;
        engine::SdlBackend backend(engine);
        std::string error;
        ASSERT_TRUE(backend.open({270, 480, "app open"}, &error)) << error;
        content::GameSceneSettings scenes;
        scenes.levelsFolder = gamerun::source / "levels";
        content::registerGameScenes(engine.scenes(), scenes);
        backend.setFixedFrameTime(1.0 / 60);
        engine.scenes().load("Start");
        for (int frame = 0; frame < 200; ++frame) ASSERT_TRUE(backend.runFrame());  // the ad has loaded
        ASSERT_NE(AdmobController::instance, nullptr);
        auto event = windowEvent(away);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        ASSERT_TRUE(backend.runFrame());
        EXPECT_FALSE(engine.inForeground());
        event = windowEvent(back);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(backend.runFrame());
        EXPECT_TRUE(engine.inForeground());
        const auto shown = AdmobController::instance->network->onScreen();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->name, "AppOpen");
    }
}

}  // namespace
