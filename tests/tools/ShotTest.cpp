/*
 * Plays a short script on three levels, has the simulator write a picture, and compares that
 * picture with the live board. Each visible plain piece is mapped through the camera to one pixel,
 * and that pixel must be closest to the palette entry with the piece's own number. The simulator
 * stays alive after the run because the camera and the pieces are read from it, in the state the
 * picture was taken in.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <sstream>

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "content/Art.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

const std::filesystem::path source = CHAINFALL_SOURCE_DIR;

// The colour number whose piece colour is nearest to the pixel, and how far it is (0 … 255 per channel).
std::pair<int, int> nearestColour(uint32_t pixel) {
    // The shifts expect alpha, red, green, blue from the top byte down, so 0xFF102030 gives r 16,
    // g 32 and b 48.
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF), b = static_cast<int>(pixel & 0xFF);
    int best = -1, bestDistance = 1 << 30;
    for (int k = 0; k < content::art::colourCount; ++k) {
        const engine::Color c = content::art::palette()[static_cast<size_t>(k)];
        // Palette channels are fractions of one; adding 0.5 before the cast rounds to the nearest
        // byte, so 0.5 becomes 128 and not 127.
        const int dr = r - static_cast<int>(c.r * 255 + 0.5f), dg = g - static_cast<int>(c.g * 255 + 0.5f),
                  db = b - static_cast<int>(c.b * 255 + 0.5f);
        // The distance is the worst single channel, so a limit on it bounds all three.
        const int d = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
        // A tie keeps the lower colour number, since only a strictly smaller distance replaces the
        // best.
        if (d < bestDistance) best = k, bestDistance = d;
    }
    return {best, bestDistance};
}

TEST(Shot, EveryCellCentreOfTheShotShowsItsPiecesColour) {
    struct Case {
        const char* level;
        int width, height;
    };
    const Case cases[] = {{"levels/square-6x6.json", 540, 960},
                          {"levels/hexagon-7x8.json", 720, 1280},
                          {"levels/square-obstacles-7x7.json", 540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        tools::Simulator sim(3);
        sim.engine().setScreenSize(c.width, c.height);
        ASSERT_TRUE(sim.load(source / c.level).empty());
        const std::filesystem::path png = std::filesystem::temp_directory_path() / "chainfall-shot-test.png";
        std::istringstream script("wait 0.6\nshot " + png.string() + "\n");
        std::ostringstream out, err;
        ASSERT_EQ(sim.run(tools::parseSimScript(script), out, err), 0) << err.str();

        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // The loaded surface has whatever layout the picture gave it; nearestColour and the 32-bit
        // reads below need ARGB8888.
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, c.width);
        EXPECT_EQ(shot->h, c.height);

        const engine::Camera* camera = sim.engine().mainCamera();
        ASSERT_NE(camera, nullptr);
        int checked = 0;
        sim.gameManager()->forEachCell([&](VynBoard& cell) {
            // Pieces under frost or a lock are seen through them; the others show their colour plainly.
            if (!cell.isFilled() || cell.pd()->isSpecial || !cell.piece()->thisPiece || cell.panel->pnd->isInFront) return;
            const engine::Vec2 at = camera->worldToScreen(cell.piece()->thisPiece->transform().position());
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            // Inside the lambda a failed ASSERT leaves only this call, before the pixel is read
            // out of bounds; the walk goes on with the next cell.
            ASSERT_TRUE(x >= 0 && y >= 0 && x < shot->w && y < shot->h);
            // The pitch is in bytes and may include padding, so a row's start is found with pitch
            // / 4 and not with the width.
            const uint32_t pixel = static_cast<const uint32_t*>(shot->pixels)[y * (shot->pitch / 4) + x];
            const auto [colour, distance] = nearestColour(pixel);
            EXPECT_EQ(colour, cell.piece()->slotNum) << "cell [" << cell.arrayRef[0] << ", " << cell.arrayRef[1] << "]";
            EXPECT_LE(distance, 6) << "cell [" << cell.arrayRef[0] << ", " << cell.arrayRef[1] << "]";
            ++checked;
        });
        // Without this a board whose cells were all skipped would pass with nothing compared.
        EXPECT_GT(checked, 20);
        SDL_FreeSurface(shot);
        std::filesystem::remove(png);
    }
}

}  // namespace
