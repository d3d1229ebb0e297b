#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "board/VynGameManager.h"
#include "content/LevelScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/sdl/SdlBackend.h"

namespace {

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// A level drawn by the real renderer while its window is squeezed to a pixel, laid on its side,
// stretched to a strip and opened again: every frame draws, the screen keeps inside the window,
// and the board plays on.
TEST(WindowDoor, ALevelPlaysOnThroughAWindowOfOnePixelAndOfAnyShape) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine;
    engine::SdlBackend backend(engine);
    std::string error;
    ASSERT_TRUE(backend.open({390, 690, "test"}, &error)) << error;
    ASSERT_TRUE(content::registerLevelFile(engine.scenes(), CHAINFALL_SOURCE_DIR "/levels/square-specials-9x9.json",
                                           "door", 1, content::playAtOnce)
                    .ok());
    engine.scenes().load(1);
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    const std::pair<int, int> shapes[] = {{1, 1}, {1920, 1080}, {4000, 1}, {1, 4000}, {2, 2}, {390, 690}};
    for (const auto& [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_SetWindowSize(window, w, h);
        for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(backend.runFrame());
        const auto& layout = engine.screenLayout();
        EXPECT_GE(layout.width, 1);
        EXPECT_GE(layout.height, 1);
        EXPECT_LE(layout.left + layout.width, layout.windowWidth);
        EXPECT_LE(layout.top + layout.height, layout.windowHeight);
    }
    auto* gm = engine.activeScene().find("GameManagerPanel")->getComponent<VynGameManager>();
    EXPECT_EQ(gm->gameState, VynGameState::GameActive);
}

}  // namespace
