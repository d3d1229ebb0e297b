// Fitting the board to the screen: the aspect classes, the camera sizes, the background, the anchor.
#include <gtest/gtest.h>

#include "RulesLevel.h"
#include "engine/Render.h"
#include "rules/BackGround.h"
#include "rules/WyxAnchorMultiResolution.h"

namespace {

using nlohmann::json;
using rulestest::RulesLevel;
using rulestest::squareLevel;

// One screen and board with the camera size expected for them. The screen is in pixels, the board
// in cells, and rules carries the camera turns where a case has any.
struct FitCase {
    const char* name;
    int screenW, screenH;
    const char* boardType;
    int width, height;
    json rules;
    float size;  // the table's
    // The aspect class as logged, compared with whole entries.
    const char* logged;
    // Expected x scale of "Banner UP" and y scale of "Boosters".
    float banner, boosters;  // 1: left alone
    // When set, size is a lower bound that the camera must exceed, not the exact value.
    bool grows = false;        // the table leaves the turned board's corners past the screen's sides
};
// Prints the case name in failures; without it GoogleTest would dump the bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }


class ScreenFit : public testing::TestWithParam<FitCase> {};

// The screen size is set before the level loads, because load runs the scene for half a second, in
// which the camera is fitted. The test then reads the camera size, the logged class and the scales
// of the two screen objects.
TEST_P(ScreenFit, SetsTheCameraSizeOfTheAspectClass) {
    const FitCase& c = GetParam();
    RulesLevel level;
    level.engine.setScreenSize(c.screenW, c.screenH);
    // The patch merges into the nested VynGameManager object, so boardType is added while the
    // width, height and colour count from squareLevel stay.
    ASSERT_TRUE(level.load(squareLevel(c.width, c.height, c.rules, {{"VynGameManager", {{"boardType", c.boardType}}}})));
    if (c.grows)
        EXPECT_GT(level.engine.mainCamera()->orthographicSize, c.size);
    else
        EXPECT_FLOAT_EQ(level.engine.mainCamera()->orthographicSize, c.size);
    EXPECT_TRUE(level.logged("Aspect Ratio:"));
    // Compared for equality with the text of each entry, so a longer line that merely includes
    // "9:16" does not count.
    bool classLogged = false;
    for (const auto& e : level.engine.log().entries()) classLogged = classLogged || e.text == c.logged;
    EXPECT_TRUE(classLogged) << c.logged;
    engine::Scene& scene = level.engine.activeScene();
    EXPECT_FLOAT_EQ(scene.find("Banner UP")->transform().localScale().x, c.banner);
    EXPECT_FLOAT_EQ(scene.find("Boosters")->transform().localScale().y, c.boosters);
    // The z scale stays 1 even where y is changed, as in the tablet cases.
    EXPECT_FLOAT_EQ(scene.find("Boosters")->transform().localScale().z, 1);
}

// The class follows height over width: 1920 / 1080 is about 1.78 and gives 9:16, 2400 / 1080 is
// about 2.22 and gives 9:20, 2048 / 1536 is about 1.33 and gives 3:4. The same 8 x 8 board needs
// 33, 32 or 31 depending on the class. The two tablet cases are the ones that expect scales other
// than 1. The last case sets grows, so its camera must end above 64 rather than at it.
INSTANTIATE_TEST_SUITE_P(
    Classes, ScreenFit,
    testing::Values(FitCase{"Phone9x16Square8", 1080, 1920, "Square", 8, 8, json::object(), 33, "9:16", 1, 1},
                    FitCase{"Phone9x16Square12", 1080, 1920, "Square", 12, 9, json::object(), 43.5f, "9:16", 1, 1},
                    FitCase{"Phone9x16Hexagon12", 1080, 1920, "Hexagon", 12, 8, json::object(), 39, "9:16", 1, 1},
                    FitCase{"Phone9x20Square9", 1080, 2400, "Square", 9, 9, json::object(), 41, "9:20", 1, 1},
                    FitCase{"Tablet3x4", 1536, 2048, "Square", 8, 8, json::object(), 33, "3:4", 0.75f, 0.9f},
                    FitCase{"Tablet2x3", 1000, 1500, "Square", 8, 8, json::object(), 32, "2:3", 0.9f, 1.1f},
                    // 1701 / 1000 does not exceed the bound 1.701: the class below.
                    FitCase{"OnABound", 1000, 1701, "Square", 8, 8, json::object(), 31, "3:5", 1, 1},
                    // Height 12 is tested before width 10.
                    FitCase{"QuarterTurnTall", 1080, 1920, "Square", 10, 12, {{"rotateCameraLeft", true}}, 43.7f, "9:16", 1, 1},
                    FitCase{"EighthTurn9", 1080, 1920, "Square", 9, 9, {{"rotateLeft45", true}}, 46, "9:16", 1, 1},
                    FitCase{"BothTurnsEndWithTheEighth", 1080, 1920, "Square", 11, 11,
                            {{"rotateCameraRight", true}, {"rotateRight45", true}}, 56, "9:16", 1, 1},
                    FitCase{"HexagonQuarterTurnTall", 1080, 1920, "Hexagon", 10, 12, {{"rotateCameraRandom", true}}, 46, "9:16", 1, 1},
                    FitCase{"HexagonEighthTurnSquare", 1080, 2400, "Hexagon", 11, 11, {{"rotateCameraRandom90_45", true}}, 64, "9:20", 1,
                            1, true}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// Loads for just 0.1 seconds and notes the camera size early, so that a fit made during the
// following half second would show as a difference.
TEST(ScreenFit, AWideScreenLeavesTheCameraAlone) {
    RulesLevel level;
    level.engine.setScreenSize(1920, 1080);
    ASSERT_TRUE(level.load(squareLevel(6, 6, json::object()), 1, 0.1));
    const float before = level.engine.mainCamera()->orthographicSize;
    level.backend.advance(0.5);
    EXPECT_FLOAT_EQ(level.engine.mainCamera()->orthographicSize, before);
    // The logged ratio is height over width: 1080 / 1920 = 0.5625.
    EXPECT_TRUE(level.logged("Aspect Ratio:0.5625"));
}

// The world's background covers exactly the camera's view; the others go.
TEST(Background, TheLevelsWorldIsShownStretchedOverTheView) {
    // The pairs fit worlds of a hundred levels: 250 lies in the third hundred and 1437 in the
    // fifteenth.
    for (const auto& [buildIndex, shown] : {std::pair{1, "Background 1"}, {1437, "Background 15"}, {250, "Background 3"}}) {
        SCOPED_TRACE(buildIndex);
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(6, 5, json::object()), buildIndex));
        engine::Scene& scene = level.engine.activeScene();
        int backgrounds = 0;
        // rfind with position 0 tests for a prefix. Objects already destroyed but still listed are
        // left out of the count.
        for (const auto& o : scene.objects()) backgrounds += o->name().rfind("Background ", 0) == 0 && !o->isDestroyed();
        EXPECT_EQ(backgrounds, 1);
        engine::GameObject* bg = scene.find(shown);
        ASSERT_NE(bg, nullptr);
        // The orthographic size is half the height of the view, so the view is 2 * o high and, on
        // the 540 x 960 screen, 2 * o / 960 * 540 wide. For o = 33 that is 66 by 37.125 units.
        const float o = level.engine.mainCamera()->orthographicSize;
        const auto* sprite = bg->getComponent<engine::SpriteRenderer>();
        EXPECT_FLOAT_EQ(bg->transform().localScale().y * sprite->size.y, 2 * o);
        EXPECT_FLOAT_EQ(bg->transform().localScale().x * sprite->size.x, 2 * o / 960 * 540);
    }
}

// Uses a chooser of its own with two backgrounds, while build index 501 lies in the sixth hundred,
// so the list has no entry for that world.
TEST(Background, AWorldWithoutItsOwnShowsTheFirstAndKeepsTheOthers) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, json::object()), 501));
    engine::Scene& scene = level.engine.activeScene();
    BackGround* chooser = nullptr;
    engine::GameObject *first = nullptr, *second = nullptr;
    {
        engine::Scene::Batch batch(scene);
        engine::GameObject* holder = scene.createObject("Two Backgrounds");
        first = scene.createObject("First", &holder->transform());
        second = scene.createObject("Second", &holder->transform());
        // Starts inactive, so finding it active afterwards proves that the chooser switched it on.
        first->setActive(false);
        chooser = holder->addComponent<BackGround>();
        // The list is filled before the steps below let the chooser act on it.
        chooser->backGround = {first, second};
    }
    level.backend.step(2);
    EXPECT_TRUE(first->activeSelf());
    // Unlike in the test above, the background not chosen survives, and the list keeps both
    // entries.
    EXPECT_FALSE(second->isDestroyed());
    EXPECT_EQ(chooser->backGround.size(), 2u);
}

// An anchor and the world position expected for the pinned object.
struct AnchorCase {
    WyxAnchorMultiResolution::ScreenAnchor anchor;
    float x, y;
};

// Screen 540 × 960, camera size 33 at (0, 0): 0.06875 units per pixel, half view 18.5625 × 33.
// Insets 40 × 20 pixels are 2.75 × 1.375 units; a further offset of (1, -1).
TEST(Anchor, PinsToItsCornerEdgeOrCentreOfTheView) {
    using A = WyxAnchorMultiResolution::ScreenAnchor;
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(6, 5, json::object())));
    // The expected positions below are worked out for a camera size of 33, so the test stops here
    // if the fit gives another.
    ASSERT_FLOAT_EQ(level.engine.mainCamera()->orthographicSize, 33);
    engine::Scene& scene = level.engine.activeScene();
    // Insets push inwards from the edge an anchor names, and right or up from the centre; the
    // offset (1, -1) is then added unchanged. TopLeft gives x = -18.5625 + 2.75 + 1 = -14.8125 and
    // y = 33 - 1.375 - 1 = 30.625. BottomRight gives x = 16.8125 and y = -32.625. CenterLeft takes
    // its x from the left edge and its y from the centre, 1.375 - 1 = 0.375.
    for (const AnchorCase& c : {AnchorCase{A::TopLeft, -18.5625f + 2.75f + 1, 33 - 1.375f - 1},
                                AnchorCase{A::Center, 2.75f + 1, 1.375f - 1},
                                AnchorCase{A::BottomRight, 18.5625f - 2.75f + 1, -33 + 1.375f - 1},
                                AnchorCase{A::CenterLeft, -18.5625f + 2.75f + 1, 1.375f - 1},
                                AnchorCase{A::TopCenter, 2.75f + 1, 33 - 1.375f - 1}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // Declared outside the block because it is read after the batch has closed. Pins of
        // earlier rounds stay in the scene, but the checks look at the new one.
        WyxAnchorMultiResolution* pin = nullptr;
        {
            engine::Scene::Batch batch(scene);
            pin = scene.createObject("Pinned")->addComponent<WyxAnchorMultiResolution>();
            pin->anchor = c.anchor;
            pin->pixelInsetX = 40;
            pin->pixelInsetY = 20;
            pin->xTransform = 1;
            pin->yTransform = -1;
        }
        level.backend.step();
        // Units per pixel: half the view's height, 33, over half the screen's height, 480, which
        // is 0.06875.
        EXPECT_FLOAT_EQ(pin->pixelFactor, 33.0f / 480);
        EXPECT_NEAR(pin->transform().position().x, c.x, 1e-4);
        EXPECT_NEAR(pin->transform().position().y, c.y, 1e-4);
    }
}

// Uses a bare engine instead of a loaded level, so the scene has no main camera.
TEST(Anchor, WithoutACameraSaysSoAndStaysPut) {
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    engine::Scene& scene = engine.activeScene();
    WyxAnchorMultiResolution* pin = scene.createObject("Pinned")->addComponent<WyxAnchorMultiResolution>();
    // A place away from the origin, so that staying put can be told from being reset to zero. The
    // pin has no parent, so its local and world positions agree.
    pin->transform().setLocalPosition({3, 4, 0});
    pin->anchor = WyxAnchorMultiResolution::ScreenAnchor::TopRight;
    backend.step();
    EXPECT_TRUE(engine.log().contains("Main Camera not found."));
    EXPECT_TRUE(engine.log().contains("If you do not want to use the camera, check the script comments for more info."));
    EXPECT_EQ(pin->transform().position(), (engine::Vec3{3, 4, 0}));
}

}  // namespace
