// The same level in every window shape: the board wholly on screen and clear of the bars, the same
// play at every size, nothing of the board drawn past its frame, and a top bar whose parts keep to
// their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/backend/sdl/Renderer.h"
#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

using nlohmann::json;
const std::filesystem::path source = CHAINFALL_SOURCE_DIR;

struct Window {
    int width, height;
};
const Window windows[] = {{540, 960}, {1080, 2400}, {1536, 2048}, {1000, 600}, {340, 1000}, {300, 1900}, {90, 120}};

// A file that goes when the statement that made it ends (a play reads its level as it starts).
struct TempFile {
    // Owns the file at this path. boardFile builds the object in place for its caller, so the
    // destructor runs once, at the end of the caller's statement; a copy would remove the file too
    // early.
    std::filesystem::path path;
    ~TempFile() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    operator const std::filesystem::path&() const { return path; }
};

// A level file of the given board, with colour goals so that the goal row shows.
TempFile boardFile(const std::string& type, int width, int height, const json& rules = json::object()) {
    json level = {
        {"VynGameManager",
         {{"boardType", type}, {"boardWidth", width}, {"boardHeight", height}, {"NumOfActiveType", 4}, {"newPieceMode", "FallByGravity"}}},
        {"pieceTypes", {{{"class", "VynNormalPiece"}, {"scorePerPiece", 10}}}},
        {"panelTypes", {{{"class", "VynBasicPanel"}, {"hasNoSkin", true}}}},
        {"VynWinningConditions", {{"getTypesGame", true}, {"numToGet", {9, 9, 9, 9}}}},
    };
    // merge_patch adds new keys and replaces equal ones whole, arrays included, so the colour
    // goals above stay unless rules names them.
    level["VynWinningConditions"].merge_patch(rules);
    // Named by the process too: test runs of other checkouts share the folder.
    const auto path = std::filesystem::temp_directory_path() /
                      ("chainfall-fit-" + std::to_string(::getpid()) + "-" + type + "-" + std::to_string(width) + "x" +
                       std::to_string(height) + (rules.empty() ? "" : "-turning") + ".json");
    // The unnamed stream closes at the end of this statement, so the whole text is written out
    // before a play opens the file.
    std::ofstream(path) << level.dump();
    return {path};
}

// Loads one level into a window of a given size and runs a script on it, all in the constructor.
// Check errors first; after that the scene can be examined or the simulator run further.
struct Play {
    tools::Simulator sim{5};
    std::string errors;

    Play(Window w, const std::filesystem::path& level, const std::string& script) {
        // Set before the load, so the level already starts in a window of this size.
        sim.engine().setWindowSize(w.width, w.height);
        for (const auto& problem : sim.load(level)) errors += problem + "\n";
        std::istringstream in(script);
        std::ostringstream out, err;
        // A level that reported problems is not played, and errors holds them one to a line.
        // Otherwise errors takes what a failing script wrote to err.
        if (errors.empty() && sim.run(tools::parseSimScript(in), out, err) != 0) errors = err.str();
    }
    engine::Engine& engine() { return sim.engine(); }
    engine::Rect rectOf(const std::string& name) {
        engine::GameObject* o = engine().activeScene().find(name);
        // An absent object gives a default Rect. An object that is found must carry a
        // RectTransform.
        return o ? o->getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    }
};

std::string sizeName(Window w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

TEST(WindowFit, EveryBoardTheLoaderAllowsLiesWhollyOnScreenBetweenTheBars) {
    struct Board {
        const char* type;
        int width, height;
        json rules = json::object();
    };
    const Board boards[] = {{"Square", 6, 6},   {"Square", 20, 20}, {"Hexagon", 20, 20}, {"Square", 12, 20},
                            {"Square", 1, 20},  {"Square", 20, 1},  {"Hexagon", 1, 20},  {"Hexagon", 20, 1},
                            {"Square", 11, 11, {{"rotateRight45", true}}}, {"Hexagon", 12, 9, {{"rotateCameraLeft", true}}}};
    for (const Board& b : boards)
        for (const Window w : windows) {
            SCOPED_TRACE(std::string(b.type) + " " + std::to_string(b.width) + "x" + std::to_string(b.height) + " in " + sizeName(w));
            Play play(w, boardFile(b.type, b.width, b.height, b.rules), "wait 0.3\n");
            ASSERT_EQ(play.errors, "");
            const float screenW = static_cast<float>(play.engine().screenWidth());
            const float screenH = static_cast<float>(play.engine().screenHeight());
            const engine::Rect banner = play.rectOf("Banner UP"), goals = play.rectOf("Targets"), bar = play.rectOf("Boosters");
            // Screen y grows downward, so the board's room begins at the lower edge of whichever
            // reaches further down, banner or goal row. With edges at 80 and 130 it begins at 130.
            const float top = std::max(banner.y + banner.h, goals.y + goals.h);
            const float bottom = screenH - bar.h;
            ASSERT_GT(goals.h, 0) << "the goal row shows";
            const engine::Camera* camera = play.engine().mainCamera();
            int outside = 0;
            play.sim.gameManager()->forEachCell([&](VynBoard& cell) {
                const engine::Vec2 at = camera->worldToScreen(cell.position);
                // Written as a negated range so that a NaN coordinate, for which each comparison
                // is false, counts as outside too.
                outside += !(at.x >= 0 && at.x <= screenW && at.y >= top && at.y <= bottom);
            });
            EXPECT_EQ(outside, 0) << "cell centres off the board's room";
        }
}

TEST(WindowFit, TheSameSwipesScoreTheSameInEveryWindow) {
    // Chains along the top row and the bottom row, where the bars are nearest, and down the side.
    const std::pair<const char*, const char*> plays[] = {
        {"levels/square-6x6.json", "swipe 0 5 1 5 2 5\nwait 2\nswipe 0 4 1 4 2 4\nwait 2\nswipe 0 0 0 1 0 2\nwait 2\n"},
        {"levels/hexagon-7x8.json", "swipe 0 0 1 0 2 0 3 0\nwait 2\nswipe 6 0 6 1 6 2\nwait 2\n"}};
    for (const auto& [level, script] : plays) {
        SCOPED_TRACE(level);
        // Marks that no window has been played yet; the first window's score then becomes the
        // value the others must match.
        long long first = -1;
        for (const Window w : windows) {
            SCOPED_TRACE(sizeName(w));
            Play play(w, source / level, script);
            ASSERT_EQ(play.errors, "");
            const long long score = play.sim.gameManager()->score;
            if (first < 0) first = score;
            EXPECT_EQ(score, first);
        }
        // Without this, swipes that score nothing anywhere would pass, since 0 equals 0 in every
        // window.
        EXPECT_GT(first, 0);
    }
}

// The board's frame on screen, as the corners of its clip area; none without one.
std::vector<engine::Vec2> frameCorners(engine::Engine& engine) {
    VynGameManager& gm = *VynUtils::gm;
    const auto* clip = gm.gameObject().getComponent<engine::ClipArea>();
    const engine::Camera* camera = engine.mainCamera();
    const auto layout = engine.screenLayout();
    std::vector<engine::Vec2> corners;
    if (!clip) return corners;
    // The signs go round the rectangle, which nearPolygon needs because it takes neighbouring
    // corners as edges. A clip area of 4 by 6 gives (-2,-3), (2,-3), (2,3), (-2,3) before the
    // transform.
    for (auto [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        const engine::Vec3 local{sx * clip->size.x / 2, sy * clip->size.y / 2, 0};
        const engine::Vec2 at = camera->worldToScreen(gm.transform().transformPoint(local));
        // worldToScreen counts from the corner of the laid-out screen; adding its left and top
        // gives window pixels, the coordinates of the offscreen pictures.
        corners.push_back({at.x + static_cast<float>(layout.left), at.y + static_cast<float>(layout.top)});
    }
    return corners;
}

// Inside the convex polygon, or within `margin` pixels of it.
bool nearPolygon(const std::vector<engine::Vec2>& p, float x, float y, float margin) {
    // With no clip area there is no frame, so every changed pixel is reported as outside.
    if (p.empty()) return false;
    // Summed over all edges, the cross products give twice the polygon's signed area wherever the
    // point lies, so the sign tells only which way the corners run. For a square with corners
    // (0,0), (4,0), (4,4), (0,4), both (1,1) and (10,1) sum to 32.
    float sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const engine::Vec2 a = p[i], b = p[(i + 1) % p.size()];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        sign += cross;
    }
    for (size_t i = 0; i < p.size(); ++i) {
        const engine::Vec2 a = p[i], b = p[(i + 1) % p.size()];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Distance from the edge's line, turned by the winding so that inside is positive. In that
        // square with a margin of 1.5, (5,1) is at -1 from the right edge and passes, while (6,1)
        // is at -2 and fails. Neighbouring corners must not coincide, or length is zero.
        const float distance = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / length * (sign >= 0 ? 1 : -1);
        if (distance < -margin) return false;
    }
    return true;
}

// Under the named object, or it.
bool within(const engine::GameObject& o, const std::vector<std::string>& names) {
    // Starts at the object itself and climbs to the root, so naming a parent covers its whole
    // subtree.
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (std::find(names.begin(), names.end(), t->gameObject().name()) != names.end()) return true;
    return false;
}

// Everything the world draws but the backdrop, the frame and the messages over the board: the
// difference between the picture drawn with it and without it.
std::vector<std::pair<int, int>> boardPixelsOutsideTheFrame(engine::Engine& engine) {
    const std::vector<std::string> notOfTheBoard{"Camera", "BoardFrame", "ComboText", "effect.noMoreMoves"};
    const auto layout = engine.screenLayout();
    // The order matters: this picture is taken while all is shown, the second after the board's
    // renderers are switched off. What other components draw is in both pictures and cancels out.
    const engine::Bitmap with = engine::renderOffscreen(engine, layout.windowWidth, layout.windowHeight);
    std::vector<engine::Component*> hidden;
    for (const auto& o : engine.activeScene().objects()) {
        if (o->isDestroyed() || within(*o, notOfTheBoard)) continue;
        // Only enabled renderers are switched off and remembered, so switching them back on does
        // not wake one that was already disabled.
        for (auto& c : o->components())
            if (c->enabled() && (dynamic_cast<engine::SpriteRenderer*>(c.get()) || dynamic_cast<engine::TextRenderer*>(c.get()))) {
                c->setEnabled(false);
                hidden.push_back(c.get());
            }
    }
    const engine::Bitmap without = engine::renderOffscreen(engine, layout.windowWidth, layout.windowHeight);
    // The caller goes on playing this scene, so the renderers must be back on before its next
    // step.
    for (engine::Component* c : hidden) c->setEnabled(true);
    const auto frame = frameCorners(engine);
    std::vector<std::pair<int, int>> outside;
    // Pixels are tested at their centres, hence the added 0.5, and may lie up to 1.5 pixels beyond
    // an edge of the frame.
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (with.at(x, y) != without.at(x, y) && !nearPolygon(frame, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1.5f))
                outside.emplace_back(x, y);
    return outside;
}

TEST(WindowFit, NothingOfTheBoardDrawsPastItsFrame) {
    struct Case {
        const char* level;
        Window window;
        const char* swipe;
    };
    // A chain at the top, where new pieces fall in from above the frame, and a turning board.
    const Case cases[] = {{"levels/square-6x6.json", {540, 960}, "swipe 0 5 1 5 2 5"},
                          {"levels/square-6x6.json", {1000, 600}, "swipe 0 5 1 5 2 5"},
                          {"levels/hexagon-7x8.json", {540, 960}, "swipe 0 0 1 0 2 0 3 0"},
                          {"levels/rules-turning-7x7.json", {540, 960}, "swipe 0 6 1 6 2 6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " in " + sizeName(c.window));
        // No wait follows the swipe, so the twelve steps below look at the board every 0.1 s
        // through the first 1.2 s after that command.
        Play play(c.window, source / c.level, "wait 0.5\n" + std::string(c.swipe) + "\n");
        ASSERT_EQ(play.errors, "");
        for (int step = 0; step < 12; ++step) {
            std::istringstream wait("wait 0.1\n");
            std::ostringstream out, err;
            ASSERT_EQ(play.sim.run(tools::parseSimScript(wait), out, err), 0);
            const auto outside = boardPixelsOutsideTheFrame(play.engine());
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(outside.empty()) << outside.size() << " pixels at " << (step + 1) * 0.1 << " s, first at "
                                         << outside.front().first << ", " << outside.front().second;
        }
    }
}

// A board with no chain on it, two colours in turn along its length.
std::filesystem::path stuckBoard(int width, int height) {
    // Colours run 1, 2, 1, 2 by index, so 3x3 becomes 1 2 1, 2 1 2, 1 2 1 and no two cells side by
    // side match. Its diagonals do match, so having no chain there rests on CrossType. An even
    // width with several rows would not do: 2x2 gives 1 2, 1 2, with equal colours in each column.
    json colours = json::array();
    for (int i = 0; i < width * height; ++i) colours.push_back(1 + i % 2);
    json level = {{"VynGameManager", {{"boardWidth", width}, {"boardHeight", height}, {"NumOfActiveType", 2}, {"squareSwipeMode", "CrossType"}}},
                  {"pieceTypes", {{{"class", "VynNormalPiece"}}}},
                  {"panelTypes", {{{"class", "VynBasicPanel"}, {"hasNoSkin", true}}}},
                  {"VynBoardLayout", {{"colorArray", colours}}}};
    const auto path = std::filesystem::temp_directory_path() /
                      ("chainfall-stuck-" + std::to_string(width) + "x" + std::to_string(height) + ".json");
    std::ofstream(path) << level.dump();
    return {path};
}

TEST(WindowFit, TheNoMoreMovesBannerKeepsInsideTheScreenOverAnyBoard) {
    for (const auto& [width, height] : {std::pair{20, 1}, {1, 20}, {3, 3}})
        for (const Window w : {Window{540, 960}, Window{1000, 600}, Window{300, 1900}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " in " + sizeName(w));
            Play play(w, stuckBoard(width, height), "wait 1.2\n");
            ASSERT_EQ(play.errors, "");
            engine::GameObject* banner = play.engine().activeScene().find("effect.noMoreMoves");
            ASSERT_NE(banner, nullptr);
            const auto* ribbon = banner->getComponent<engine::SpriteRenderer>();
            const engine::Camera* camera = play.engine().mainCamera();
            const engine::Vec3 centre = banner->transform().position();
            // Half the ribbon's width in world units, scale included. Both ends are projected
            // separately, so the width on screen comes out in pixels whatever the camera shows.
            const float half = ribbon->size.x * banner->transform().localScale().x / 2;
            const float left = camera->worldToScreen(centre - engine::Vec3{half, 0, 0}).x;
            const float right = camera->worldToScreen(centre + engine::Vec3{half, 0, 0}).x;
            const float screenW = static_cast<float>(play.engine().screenWidth());
            EXPECT_GE(left, 0);
            EXPECT_LE(right, screenW);
            // A banner shrunk to almost nothing would pass the two checks above; on a screen 540
            // pixels wide it must span at least 270.
            EXPECT_GE(right - left, 0.5f * screenW) << "wide enough to read";
        }
}

// The parts of the head of the screen stand apart, each inside the bar, and the goal counters inside
// the screen, side by side without overlapping.
TEST(WindowFit, TheTopBarsPartsKeepToTheirPlacesInEveryWindow) {
    const json rules = {{"isScoreGame", true}, {"clearRock", true}, {"boomTarget", true}, {"boomToGet", {1, 1, 1, 1, 1}}};
    for (const Window w : windows) {
        SCOPED_TRACE(sizeName(w));
        Play play(w, boardFile("Square", 7, 7, rules), "wait 0.3\n");
        ASSERT_EQ(play.errors, "");
        const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
            constexpr float slack = 0.5f;
            return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
                   inner.y + inner.h <= outer.y + outer.h + slack;
        };
        const auto apart = [](const engine::Rect& a, const engine::Rect& b) {
            // Two rectangles are apart when they are divided on either axis; touching counts, and
            // so does an overlap of up to half a pixel. If a ends at x = 10, b may begin at 9.6
            // but not at 9, unless they are divided in y.
            return a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f || a.y + a.h <= b.y + 0.5f || b.y + b.h <= a.y + 0.5f;
        };
        const engine::Rect banner = play.rectOf("Banner UP");
        const engine::Rect screen{0, 0, static_cast<float>(play.engine().screenWidth()), static_cast<float>(play.engine().screenHeight())};
        EXPECT_TRUE(inside(banner, screen));
        // The order counts: the loops below hold the first four apart from all that follow them,
        // except that the first two are not compared with each other.
        const std::vector<std::string> parts{"Limit Text", "Count Limit Left", "Score", "Score Target Group", "Level Text",
                                             "Board Shape", "Turning", "Pause Button"};
        std::vector<engine::Rect> placed;
        for (const auto& name : parts) {
            const engine::Rect r = play.rectOf(name);
            EXPECT_TRUE(inside(r, banner)) << name;
            placed.push_back(r);
        }
        // Level, shape, turning mark and pause button share the right end as a group; the rest stand apart.
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < placed.size(); ++j)
                if (!(i == 0 && j == 1)) {
                    EXPECT_TRUE(apart(placed[i], placed[j])) << parts[i] << " and " << parts[j];
                }
        EXPECT_TRUE(apart(play.rectOf("Level Text"), play.rectOf("Board Shape")));
        EXPECT_TRUE(apart(play.rectOf("Level Text"), play.rectOf("Pause Button")));

        std::vector<engine::Rect> counters;
        // Only direct children of Targets are taken, so a counter's own inner parts are not
        // compared with it; destroyed and inactive objects are left out.
        for (const auto& o : play.engine().activeScene().objects())
            if (!o->isDestroyed() && o->activeInHierarchy() && o->transform().parent() &&
                o->transform().parent()->gameObject().name() == "Targets")
                counters.push_back(o->getComponent<engine::RectTransform>()->screenRect());
        // The four entries of numToGet and the five of boomToGet each have a counter, with one
        // more besides.
        EXPECT_EQ(counters.size(), 1u + 4u + 5u);
        for (size_t i = 0; i < counters.size(); ++i) {
            EXPECT_TRUE(inside(counters[i], screen)) << "counter " << i;
            for (size_t j = i + 1; j < counters.size(); ++j) EXPECT_TRUE(apart(counters[i], counters[j])) << i << " and " << j;
        }
    }
}

}  // namespace
