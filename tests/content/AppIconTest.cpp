// The game's generated art, shared by every engine, and the home-screen icon drawn from it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Art.h"
#include "content/KindCatalog.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/Templates.h"

namespace {

// How far a pixel's colour is from a palette colour, per channel at most.
int distance(uint32_t pixel, engine::Color c) {
    const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
    return std::max({std::abs(r - static_cast<int>(c.r * 255)), std::abs(g - static_cast<int>(c.g * 255)),
                     std::abs(b - static_cast<int>(c.b * 255))});
}

TEST(AppIcon, IsOpaqueAndShowsThreePiecesInsideTheMiddleALauncherKeeps) {
    engine::Engine engine;
    engine::Bitmap icon(192, 192);
    EXPECT_FALSE(content::art::paintAppIcon(engine.sprites(), icon)) << "no art registered yet";
    content::art::registerArt(engine, {});
    for (const int side : {192, 512}) {
        icon = engine::Bitmap(side, side);
        ASSERT_TRUE(content::art::paintAppIcon(engine.sprites(), icon));
        for (uint32_t p : icon.pixels) ASSERT_EQ(p >> 24, 0xffu) << side;
        // Red, yellow and blue pieces on a slant, each centred within the middle 80 %.
        const int colours[] = {0, 3, 1};
        for (int i = 0; i < 3; ++i) {
            const int x = static_cast<int>(side * (0.17 + 0.18 * i + 0.15));
            const int y = static_cast<int>(side * (0.53 - 0.18 * i + 0.15));
            EXPECT_LT(std::hypot(x - side / 2.0, y - side / 2.0), 0.4 * side);
            EXPECT_LT(distance(icon.at(x, y), content::art::palette()[colours[i]]), 60) << side << " piece " << i;
        }
    }
}

// The art is made once and shared: a picture one engine brings of its own never shows in another.
TEST(Art, EachEngineKeepsItsOwnPicturesBesideTheSharedArt) {
    const std::string piece = content::art::pieceSkins("VynNormalPiece", false)[0];
    const std::string panel = content::art::panelSkins("VynRockPanel", false)[0];
    engine::Engine own;
    own.sprites().add(piece, [](engine::Bitmap& b) { b.pixels.assign(b.pixels.size(), 0xff123456u); });
    content::art::registerArt(own, content::panelClassNames());
    engine::Engine plain;
    content::art::registerArt(plain, content::panelClassNames());

    engine::Bitmap ownPicture(32, 32), plainPicture(32, 32);
    ASSERT_TRUE(own.sprites().paint(piece, ownPicture));
    ASSERT_TRUE(plain.sprites().paint(piece, plainPicture));
    EXPECT_EQ(ownPicture.at(16, 16), 0xff123456u);
    EXPECT_LT(distance(plainPicture.at(16, 16), content::art::palette()[0]), 60);
    // Both build the generated templates, which show the pictures by name.
    for (engine::Engine* e : {&own, &plain}) {
        engine::GameObject* made = e->templates().instantiate(panel, e->activeScene());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getComponent<engine::SpriteRenderer>()->sprite, panel);
        EXPECT_TRUE(e->sprites().has(panel));
    }
}

}  // namespace
