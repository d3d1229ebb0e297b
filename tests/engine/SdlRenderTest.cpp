#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprites.h"
#include "engine/Ui.h"
#include "engine/Input.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlBackend.h"

using namespace engine;

namespace {

// 200 × 200 pixels, a camera 5 units high each way from its centre: 20 pixels per world unit, the
// world origin at pixel (100, 100).
constexpr int side = 200;
const uint32_t background = 0x202040, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00;

// Each channel within `tolerance` of `want` (0xRRGGBB).
::testing::AssertionResult near(const Bitmap& b, int x, int y, uint32_t want, int tolerance = 8) {
    const uint32_t got = b.at(x, y) & 0xFFFFFF;
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got
                                                 << ", not " << want;
    return ::testing::AssertionSuccess();
}

struct Box {
    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
};

// The bounding box of pixels brighter than the background on every channel (white text on it).
Box inkBox(const Bitmap& b) {
    Box box;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const uint32_t p = b.at(x, y);
            if (((p >> 16) & 0xFF) > 0x90 && ((p >> 8) & 0xFF) > 0x90 && (p & 0xFF) > 0xA0) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
        }
    return box;
}

void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

Color rgb(uint32_t c) { return Color::rgba8((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

struct SdlRenderTest : ::testing::Test {
    static void SetUpTestSuite() { useDummyDrivers(); }

    Engine eng;
    Camera* camera = nullptr;

    SdlRenderTest() {
        camera = eng.activeScene().createObject("Camera")->addComponent<Camera>();
        camera->orthographicSize = 5;
        camera->background = rgb(background);
    }
    SpriteRenderer* sprite(const char* name, uint32_t color, Vec3 at, Vec2 size = {2, 2}, Transform* parent = nullptr) {
        auto* o = eng.activeScene().createObject(name, parent);
        o->transform().setLocalPosition(at);
        auto* s = o->addComponent<SpriteRenderer>();
        s->color = rgb(color);
        s->size = size;
        return s;
    }
    GameObject* canvas(float referenceHeight) {
        auto* o = eng.activeScene().createObject("Canvas");
        o->addComponent<Canvas>()->referenceHeight = referenceHeight;
        o->addComponent<RectTransform>();
        return o;
    }
    // A widget anchored (and pivoted) at `corner` of the canvas, `size` reference units.
    GameObject* widget(GameObject* parent, Vec2 corner, Vec2 size) {
        auto* o = eng.activeScene().createObject("Widget", &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchors(corner, corner);
        rt->pivot = corner;
        rt->sizeDelta = size;
        return o;
    }
    Bitmap shot() {
        eng.setScreenSize(side, side);
        return renderOffscreen(eng, side, side);
    }
};

TEST_F(SdlRenderTest, SpritesArePlacedScaledAndTurnedThroughTheRolledCamera) {
    // The camera rolls 30° counter-clockwise, so the world turns 30° clockwise on screen.
    camera->setRoll(30);
    // A plain square (no sprite name) 1 unit across, scaled by 2, at world (-3, 0): on screen at
    // (100 - 60 cos 30°, 100 - 60 sin 30°) = (48, 70), where it would be (40, 100) unrolled.
    sprite("Square", red, {-3, 0, 0}, {1, 1})->transform().setLocalScale({2, 2, 1});
    // A bar 6 × 0.6 units through the origin, turned 60° in the world (20° by itself on a parent
    // turned 40°): 30° counter-clockwise on screen, its right end 50 pixels out at (143, 75).
    auto* parent = eng.activeScene().createObject("Parent");
    parent->transform().setLocalRotationZ(40);
    auto* bar = sprite("Bar", blue, {0, 0, 0}, {6, 0.6f}, &parent->transform());
    bar->sprite = "no.such.sprite";  // unknown: a plain rectangle
    bar->transform().setLocalRotationZ(20);

    const Bitmap b = shot();
    ASSERT_EQ(b.width, side);
    EXPECT_TRUE(near(b, 48, 70, red));
    EXPECT_TRUE(near(b, 40, 108, background));  // inside the square's unrolled place
    EXPECT_TRUE(near(b, 143, 75, blue));
    EXPECT_TRUE(near(b, 57, 125, blue));        // its other end
    EXPECT_TRUE(near(b, 143, 125, background));  // where a turn the wrong way would put it
    EXPECT_TRUE(near(b, 100, 50, background));   // where adding the roll would put it
    // Drawn into a window of another size, the screen is laid out in it and given back.
    const Bitmap wide = renderOffscreen(eng, 400, 300);
    EXPECT_EQ(wide.width, 400);
    EXPECT_TRUE(near(wide, 5, 150, background)) << "the pillar beside the screen";
    EXPECT_EQ(eng.screenWidth(), side);
    EXPECT_EQ(eng.screenHeight(), side);
    EXPECT_TRUE(eng.log().contains("no sprite named \"no.such.sprite\""));
}

TEST_F(SdlRenderTest, AClipAreaHidesItsChildrenOutsideItAndNothingElse) {
    // A board 4 × 4 units at the origin, scaled by 0.5 from its holder: pixels 80 to 120 each way.
    auto* holder = eng.activeScene().createObject("Holder");
    holder->transform().setLocalScale({0.5f, 0.5f, 1});
    auto* board = eng.activeScene().createObject("Board", &holder->transform());
    board->addComponent<ClipArea>()->size = {4, 4};
    // A piece coming in over the board's top edge (pixels 60 to 100 high), and a child of it wholly
    // above (around pixel 40).
    auto* piece = sprite("Piece", red, {0, 2, 0}, {2, 4}, &board->transform());
    sprite("Marker", green, {0, 4, 0}, {2, 2}, &piece->transform());
    // Outside the board's tree: drawn whole.
    sprite("Effect", blue, {3, 3, 0}, {1, 1});

    Bitmap b = shot();
    EXPECT_TRUE(near(b, 100, 90, red)) << "the part over the board";
    EXPECT_TRUE(near(b, 100, 70, background)) << "the part above the board";
    EXPECT_TRUE(near(b, 100, 40, background)) << "the piece's child, above the board";
    EXPECT_TRUE(near(b, 160, 40, blue));

    board->getComponent<ClipArea>()->setEnabled(false);
    b = shot();
    EXPECT_TRUE(near(b, 100, 70, red)) << "a disabled area clips nothing";
    EXPECT_TRUE(near(b, 100, 40, green));
}

TEST(SdlRenderOrder, SortingOrderThenDepthThenCreationDecidesWhatIsOnTop) {
    struct Case {
        const char* what;
        int orderA;
        float zA;
        int orderB;
        float zB;
        uint32_t top;  // A is red and made first, B is green
    };
    const Case cases[] = {
        {"higher sorting order wins over creation", 1, 0, 0, 0, red},
        {"nearer wins over creation", 0, -1, 0, 0, red},
        {"sorting order wins over depth", 0, 0, 1, 5, green},
        {"the later made wins a tie", 0, 0, 0, 0, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine eng;
        eng.activeScene().createObject("Camera")->addComponent<Camera>()->background = rgb(background);
        for (auto [color, order, z] : {std::tuple{red, c.orderA, c.zA}, std::tuple{green, c.orderB, c.zB}}) {
            auto* o = eng.activeScene().createObject("Square");
            o->transform().setLocalPosition({0, 0, z});
            auto* s = o->addComponent<SpriteRenderer>();
            s->color = rgb(color);
            s->sortingOrder = order;
        }
        EXPECT_TRUE(near(renderOffscreen(eng, side, side), 100, 100, c.top));
    }
}

TEST_F(SdlRenderTest, CanvasesDrawOverTheWorldWithPaintedAndPlainImages) {
    sprite("Square", red, {-4, 4, 0});  // the top-left corner of the world, under the UI
    auto* ui = canvas(100);       // 2 pixels per reference unit on this screen
    widget(ui, {0, 1}, {15, 15})->addComponent<Image>()->color = rgb(yellow);  // 30 pixels
    auto* hidden = widget(ui, {0, 0}, {40, 40});
    hidden->addComponent<Image>()->color = rgb(green);
    hidden->setActive(false);
    // A painted sprite, 60 × 40 pixels in the bottom-right corner: blue top left, green right half,
    // white bottom left. It must be painted at the size it is shown.
    int paintedW = 0, paintedH = 0;
    eng.sprites().add("quarters", [&](Bitmap& bm) {
        paintedW = bm.width;
        paintedH = bm.height;
        for (int y = 0; y < bm.height; ++y)
            for (int x = 0; x < bm.width; ++x)
                bm.at(x, y) = x >= bm.width / 2 ? 0xFF00FF00 : y < bm.height / 2 ? 0xFF0000FF : 0xFFFFFFFF;
    });
    widget(ui, {1, 0}, {30, 20})->addComponent<Image>()->sprite = "quarters";

    const Bitmap b = shot();
    EXPECT_TRUE(near(b, 20, 20, yellow));
    EXPECT_TRUE(near(b, 35, 20, red));  // the world square shows past the image's edge
    EXPECT_TRUE(near(b, 20, 180, background));
    EXPECT_EQ(paintedW, 60);
    EXPECT_EQ(paintedH, 40);
    EXPECT_TRUE(near(b, 155, 170, blue));
    EXPECT_TRUE(near(b, 155, 190, 0xFFFFFF));
    EXPECT_TRUE(near(b, 185, 170, green));
    EXPECT_TRUE(near(b, 185, 190, green));
}

// A soft picture asks for less detail: it is painted smaller and stretched over the same place.
TEST_F(SdlRenderTest, ASpriteOfLessDetailIsPaintedSmallerAndFillsItsPlace) {
    int paintedW = 0, paintedH = 0;
    eng.sprites().add(
        "backdrop",
        [&](Bitmap& bm) {
            paintedW = bm.width;
            paintedH = bm.height;
            std::fill(bm.pixels.begin(), bm.pixels.end(), 0xFF00FF00);
        },
        0.25f);
    widget(canvas(100), {0.5f, 0.5f}, {40, 80})->addComponent<Image>()->sprite = "backdrop";  // 80 × 160 pixels
    const Bitmap b = shot();
    EXPECT_EQ(paintedW, 20);
    EXPECT_EQ(paintedH, 40);
    for (auto [x, y] : {std::pair{62, 22}, {100, 100}, {137, 177}}) EXPECT_TRUE(near(b, x, y, green)) << x << "," << y;
    EXPECT_TRUE(near(b, 55, 100, background)) << "and no further";
}

// A software renderer drawing into a square picture in memory, as a renderer's target.
struct SoftwareTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* target = nullptr;
    explicit SoftwareTarget(int side) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) target = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareTarget() {
        if (target) SDL_DestroyRenderer(target);
        if (surface) SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    // The colour at a pixel of what was drawn last, without its alpha.
    uint32_t pixel(int x, int y) const {
        uint32_t p = 0;
        SDL_Rect at{x, y, 1, 1};
        SDL_RenderReadPixels(target, &at, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xFFFFFF;
    }
};

TEST_F(SdlRenderTest, SpritesRepaintOnlyWhenTheLibraryChanges) {
    int paints = 0;
    uint32_t fill = 0xFF0000FF;
    auto painter = [&](Bitmap& bm) {
        ++paints;
        std::fill(bm.pixels.begin(), bm.pixels.end(), fill);
    };
    eng.sprites().add("tile", painter);
    sprite("Tile", 0xFFFFFF, {0, 0, 0})->sprite = "tile";

    SoftwareTarget software(side);
    ASSERT_NE(software.target, nullptr);
    SDL_Renderer* target = software.target;
    eng.setScreenSize(side, side);
    {
        Renderer renderer(target);
        for (int i = 0; i < 3; ++i) renderer.draw(eng);
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(software.pixel(100, 100), blue);
        fill = 0xFFFF0000;
        eng.sprites().add("tile", painter);  // same name, new picture
        renderer.draw(eng);
        EXPECT_EQ(paints, 2);
        EXPECT_EQ(software.pixel(100, 100), red);
    }
}

// What a scene alone showed is let go with the next scene's first picture, not kept through its
// first draws; a picture both show stays and is not painted again.
TEST(SdlRenderCache, ASceneThatEndsLetsGoOfThePicturesOnlyItShowed) {
    useDummyDrivers();
    Engine eng;
    std::map<std::string, int> paints;
    for (const char* name : {"shared", "first only", "second only"})
        eng.sprites().add(name, [&paints, name](Bitmap& bm) {
            ++paints[name];
            std::fill(bm.pixels.begin(), bm.pixels.end(), 0xFF0000FF);
        });
    const auto showing = [](std::vector<const char*> sprites) {
        return [sprites](Scene& scene) {
            scene.createObject("Camera")->addComponent<Camera>()->orthographicSize = 5;
            float x = -3;
            for (const char* name : sprites) {
                auto* o = scene.createObject(name);
                o->transform().setLocalPosition({x += 2, 0, 0});
                o->addComponent<SpriteRenderer>()->sprite = name;
            }
        };
    };
    eng.scenes().add("First", 1, showing({"shared", "first only"}));
    eng.scenes().add("Second", 2, showing({"shared", "second only"}));
    SoftwareTarget software(side);
    ASSERT_NE(software.target, nullptr);
    eng.setScreenSize(side, side);
    Renderer renderer(software.target);
    eng.scenes().load("First");
    eng.frame(1.0 / 60);
    renderer.draw(eng);
    EXPECT_EQ(renderer.kept().pictures, 2u);
    eng.scenes().load("Second");
    eng.frame(1.0 / 60);
    renderer.draw(eng);
    EXPECT_EQ(renderer.kept().pictures, 2u) << "the first scene's own picture is gone";
    EXPECT_EQ(paints["shared"], 1);
    EXPECT_EQ(paints["second only"], 1);
}

// A frame that looks like the one painted last is not painted again; any change of what shows,
// of where or how, is; a forced draw always paints.
TEST_F(SdlRenderTest, OnlyAChangedPictureIsPaintedAgain) {
    SpriteRenderer* tile = sprite("Tile", red, {0, 0, 0});
    auto* label = widget(canvas(200), {0, 0}, {100, 40})->addComponent<Label>();
    label->text = "12";
    label->fontSize = 30;

    SoftwareTarget software(side);
    ASSERT_NE(software.target, nullptr);
    SDL_Renderer* target = software.target;
    eng.setScreenSize(side, side);
    {
        Renderer renderer(target);
        EXPECT_TRUE(renderer.draw(eng)) << "the first frame";
        EXPECT_FALSE(renderer.draw(eng)) << "nothing changed";
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"moved", [&] { 
                 const Vec3 p = tile->transform().localPosition();
                 tile->transform().setLocalPosition({1, p.y, p.z});
              }},
            {"grown", [&] { tile->transform().setLocalScale({1.5f, 1.5f, 1}); }},
            {"turned", [&] { tile->transform().setLocalRotationZ(30); }},
            {"recoloured", [&] { tile->color = rgb(green); }},
            {"faded", [&] { tile->color.a = 0.5f; }},
            {"new text", [&] { label->text = "13"; }},
            {"hidden", [&] { tile->gameObject().setActive(false); }},
            {"background", [&] { camera->background = rgb(blue); }},
        };
        for (const auto& [what, change] : changes) {
            change();
            EXPECT_TRUE(renderer.draw(eng)) << what;
            EXPECT_FALSE(renderer.draw(eng)) << what << ", then nothing";
        }
        EXPECT_TRUE(renderer.draw(eng, true)) << "forced";
        EXPECT_EQ(software.pixel(100, 100), blue) << "the last picture painted is the one on the target";
    }
}

// A frame that changes a little is painted only where it changed, over the picture kept from the
// frame before: the result is, pixel for pixel, the frame painted whole.
TEST_F(SdlRenderTest, AFramePaintedWhereItChangedIsTheFramePaintedWhole) {
    SpriteRenderer* under = sprite("Under", red, {-1, 0, 0}, {4, 4});
    SpriteRenderer* over = sprite("Over", green, {1, 1, 0});
    over->sortingOrder = 1;
    SpriteRenderer* far = sprite("Far", yellow, {3, -3, 0});
    auto* label = widget(canvas(200), {0, 0}, {100, 40})->addComponent<Label>();
    label->text = "12";
    label->fontSize = 30;

    SoftwareTarget software(side);
    ASSERT_NE(software.target, nullptr);
    SDL_Renderer* target = software.target;
    eng.setScreenSize(side, side);
    SpriteRenderer* added = nullptr;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved over another", [&] { over->transform().setLocalPosition({-1, -1, 0}); }},
        {"turned", [&] { under->transform().setLocalRotationZ(30); }},
        {"grown", [&] { far->transform().setLocalScale({1.6f, 1.6f, 1}); }},
        {"faded", [&] { over->color.a = 0.4f; }},
        {"new text", [&] { label->text = "137"; }},
        {"one comes between", [&] {
             added = sprite("Added", blue, {0, 0, 0});
             added->sortingOrder = 1;
             const Vec3 p = added->transform().localPosition();
             added->transform().setLocalPosition({p.x, p.y, 1});  // behind Over, in front of Under
         }},
        {"hidden", [&] { under->gameObject().setActive(false); }},
        {"one goes", [&] { added->gameObject().setActive(false); }},
    };
    {
        Renderer renderer(target);
        ASSERT_TRUE(renderer.draw(eng));
        for (const auto& [what, change] : changes) {
            change();
            ASSERT_TRUE(renderer.draw(eng)) << what;
            Bitmap painted(side, side);
            ASSERT_EQ(SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_ARGB8888, painted.pixels.data(), side * 4), 0);
            const Bitmap whole = renderOffscreen(eng, side, side);
            int differ = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) differ += !near(painted, x, y, whole.at(x, y) & 0xFFFFFF, 2);
            EXPECT_EQ(differ, 0) << what;
        }
    }
}

TEST_F(SdlRenderTest, LabelsFitTheirRectAlignedAndWorldTextCentresOnItsObject) {
    auto* ui = canvas(100);  // 2 pixels per unit: a 15-unit font is 30 pixels
    auto* label = widget(ui, {0.5f, 0.5f}, {60, 20})->addComponent<Label>();  // 120 × 40 pixels, centred
    label->color = rgb(0xFFFFFF);
    label->fontSize = 15;

    label->text = "H";
    Box h = inkBox(shot());
    ASSERT_FALSE(h.empty());
    // A capital's height is about 0.73 of the font size.
    EXPECT_NEAR(h.y1 - h.y0 + 1, 0.73 * 30, 3);
    EXPECT_NEAR((h.y0 + h.y1) / 2.0, 100, 3);

    label->text = "HHHHHHHHHHHHHHHH";  // about 350 pixels at 30: shrinks to fit
    Box fitted = inkBox(shot());
    ASSERT_FALSE(fitted.empty());
    EXPECT_GE(fitted.x0, 40);
    EXPECT_LE(fitted.x1, 160);
    EXPECT_GE(fitted.y0, 80);
    EXPECT_LE(fitted.y1, 120);
    EXPECT_GT(fitted.x1 - fitted.x0, 100);  // fitted, not shrunk to nothing

    label->text = "HH";  // about 45 pixels: room to align
    for (auto [align, what] : {std::pair{TextAlign::Left, "left"}, std::pair{TextAlign::Center, "centre"},
                               std::pair{TextAlign::Right, "right"}}) {
        SCOPED_TRACE(what);
        label->align = align;
        const Box box = inkBox(shot());
        ASSERT_FALSE(box.empty());
        const double want = align == TextAlign::Left ? 40 + (box.x1 - box.x0) / 2.0
                            : align == TextAlign::Right ? 160 - (box.x1 - box.x0) / 2.0
                                                        : 100;
        EXPECT_NEAR((box.x0 + box.x1) / 2.0, want, 4);
    }

    label->text.clear();
    auto* text = eng.activeScene().createObject("Text");
    text->transform().setLocalPosition({2, -2, 0});  // pixel (140, 140)
    auto* tr = text->addComponent<TextRenderer>();
    tr->text = "HH";
    tr->fontSize = 1;  // 20 pixels
    tr->color = rgb(0xFFFFFF);
    const Box box = inkBox(shot());
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR((box.x0 + box.x1) / 2.0, 140, 2);
    EXPECT_NEAR((box.y0 + box.y1) / 2.0, 140, 3);
}

TEST_F(SdlRenderTest, PngsKeepEveryChannel) {
    Bitmap b(3, 2);
    const uint32_t pixels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0xFF123456, 0x00000000};
    std::copy(std::begin(pixels), std::end(pixels), b.pixels.begin());
    const std::string path = ::testing::TempDir() + "sdl_render_test.png";
    std::string error;
    ASSERT_TRUE(savePng(b, path, &error)) << error;

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    ASSERT_EQ(argb->w, 3);
    ASSERT_EQ(argb->h, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            const uint32_t want = b.at(x, y);
            // A fully clear pixel's colour is free.
            EXPECT_EQ(want >> 24 ? row[x] : row[x] & 0xFF000000, want) << x << ", " << y;
        }
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());
}

TEST_F(SdlRenderTest, BadInputDrawsNothingWrongAndNeverCrashes) {
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -3}, std::pair{100000, 10}}) EXPECT_EQ(renderOffscreen(eng, w, h).width, 0);
    std::string error;
    EXPECT_FALSE(savePng(Bitmap(), ::testing::TempDir() + "empty.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(savePng(Bitmap(2, 2), "/no/such/folder/shot.png", &error));

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    sprite("Square", red, {nan, 0, 0});
    sprite("Square", red, {0, 0, 0}, {inf, 1});
    sprite("Square", red, {0, 0, 0}, {1e9f, 1e9f});
    sprite("Square", red, {0, 0, 0}, {0, 0});
    // A painter that breaks its contract by resizing the bitmap.
    eng.sprites().add("rude", [](Bitmap& bm) { bm = Bitmap(1, 1); });
    sprite("Square", red, {0, 0, 0})->sprite = "rude";
    auto* text = eng.activeScene().createObject("Text")->addComponent<TextRenderer>();
    text->text = std::string("\xff\xfe broken \xc3", 11);
    text->fontSize = 1e8f;
    auto* ui = canvas(0);  // no reference height
    auto* label = widget(ui, {0, 0}, {nan, 10})->addComponent<Label>();
    label->text = "x";
    widget(ui, {1, 1}, {-50, -50})->addComponent<Image>();

    sprite("Square", green, {3, 3, 0}, {1, 1});
    const Bitmap b = shot();
    ASSERT_EQ(b.width, side);
    EXPECT_TRUE(near(b, 160, 40, green));  // the good sprite still draws
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event mouse(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(SdlBackendTest, MouseFingersKeysAndClosingReachTheEngine) {
    useDummyDrivers();
    Engine eng;
    SdlBackend backend(eng);
    std::string error;
    ASSERT_TRUE(backend.open({200, 400, "test"}, &error)) << error;
    ASSERT_EQ(eng.screenWidth(), 200);
    ASSERT_EQ(eng.screenHeight(), 400);
    // A button over the top-left 100 × 100 pixels.
    auto* ui = eng.activeScene().createObject("Canvas");
    ui->addComponent<Canvas>()->referenceHeight = 400;
    ui->addComponent<RectTransform>();
    auto* o = eng.activeScene().createObject("Button", &ui->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {100, 100};
    int clicks = 0;
    o->addComponent<Button>()->addListener([&] { ++clicks; });
    ASSERT_TRUE(backend.runFrame());

    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        int clicks;  // after the events
    };
    const Case cases[] = {
        {"a left click", {mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 50, 50), mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 50, 50)}, 1},
        {"a right click", {mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 50, 50), mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 50, 50)}, 0},
        {"mouse events made up from a touch",
         {mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 50, 50),
          mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 50, 50)},
         0},
        // Fingers come in fractions of the window: (0.25, 0.125) is pixel (50, 50).
        {"a tap", {finger(SDL_FINGERDOWN, 7, 0.25f, 0.125f), finger(SDL_FINGERUP, 7, 0.25f, 0.125f)}, 1},
        {"a tap off the button", {finger(SDL_FINGERDOWN, 7, 0.75f, 0.75f), finger(SDL_FINGERUP, 7, 0.75f, 0.75f)}, 0},
        {"a second finger while the first is down",
         {finger(SDL_FINGERDOWN, 1, 0.75f, 0.75f), finger(SDL_FINGERDOWN, 2, 0.25f, 0.125f),
          finger(SDL_FINGERUP, 2, 0.25f, 0.125f), finger(SDL_FINGERUP, 1, 0.75f, 0.75f)},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        for (const auto& e : c.events) push(e);
        ASSERT_TRUE(backend.runFrame());
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(eng.input().pointerHeld());
    }

    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        push(e);
        ASSERT_TRUE(backend.runFrame());
        EXPECT_TRUE(eng.input().keyPressed(Key::Escape)) << key;
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(backend.runFrame());
    EXPECT_FALSE(backend.runFrame());
}

// The one window the test has open.
SDL_Window* openWindow() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Started in a window of one shape, or resized to it, the game lays out the same screen, and a
// press at the screen's corner lands there.
TEST(SdlBackendTest, AWindowLaysOutTheSameScreenAtStartAndAfterAResize) {
    useDummyDrivers();
    const std::pair<int, int> shapes[] = {{400, 300}, {200, 400}, {100, 600}};
    const auto expected = [](int w, int h) {
        Engine reference;
        reference.setWindowSize(w, h);
        return reference.screenLayout();
    };
    const auto same = [](const Engine::ScreenLayout& a, const Engine::ScreenLayout& b) {
        return a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.left == b.left && a.top == b.top &&
               a.width == b.width && a.height == b.height;
    };
    for (const auto& [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Engine eng;
        SdlBackend backend(eng);
        ASSERT_TRUE(backend.open({w, h, "test"}));
        EXPECT_TRUE(same(eng.screenLayout(), expected(w, h))) << "at start";
        // A button over the screen's top-left 20 × 20 pixels.
        auto* ui = eng.activeScene().createObject("Canvas");
        ui->addComponent<Canvas>()->referenceHeight = static_cast<float>(eng.screenHeight());
        ui->addComponent<RectTransform>();
        auto* o = eng.activeScene().createObject("Button", &ui->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->sizeDelta = {20, 20};
        int clicks = 0;
        o->addComponent<Button>()->addListener([&] { ++clicks; });
        ASSERT_TRUE(backend.runFrame());
        const auto& layout = eng.screenLayout();
        push(mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, layout.left + 5, layout.top + 5));
        push(mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, layout.left + 5, layout.top + 5));
        ASSERT_TRUE(backend.runFrame());
        EXPECT_EQ(clicks, 1);

        for (const auto& [toW, toH] : shapes) {
            SDL_SetWindowSize(openWindow(), toW, toH);
            ASSERT_TRUE(backend.runFrame());
            EXPECT_TRUE(same(eng.screenLayout(), expected(toW, toH))) << "resized to " << toW << "x" << toH;
        }
    }
}

TEST(SdlBackendTest, WithoutASoundDeviceTheDummyDriverMixesAndOneWarningSaysSo) {
    useDummyDrivers();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine eng;
    {
        SdlBackend backend(eng);
        ASSERT_TRUE(backend.open({}));
        EXPECT_TRUE(backend.mixesAudio());
        EXPECT_TRUE(eng.audio().backendMixes);
        int warnings = 0;
        for (const auto& entry : eng.log().entries())
            if (entry.level == Log::Level::Warning) {
                ++warnings;
                EXPECT_NE(entry.text.find("audio: no sound device ("), std::string::npos) << entry.text;
                EXPECT_NE(entry.text.find("); using the dummy driver"), std::string::npos) << entry.text;
            }
        EXPECT_EQ(warnings, 1);
    }
    // Without the backend, the engine advances the voices again.
    EXPECT_FALSE(eng.audio().backendMixes);
    useDummyDrivers();
}

}  // namespace
