// Fitting the board to the screen: the aspect class of the screen sets the camera size.
#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "board/VynGameManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/UIManager.h"
#include "rules/VynWinningConditions.h"

namespace {

// r = height / width: the first class whose bound r exceeds applies.
struct AspectClass {
    double above;
    std::string_view logged;
    float squareCamOr, hexCamOr;
    std::string_view ratio;
    float banner, boosters;  // 0: left alone
};
constexpr std::array<AspectClass, 13> aspectClasses{{
    {2.301, "9:21", 43, 42, "9/21", 0, 0},
    {2.201, "9:20", 41, 39, "9/20", 0, 0},
    {2.101, "9:19", 39, 37, "9/19", 0, 0},
    {1.901, "9:18", 37, 36, "9/18", 0, 0},
    {1.801, "9:17", 35, 33, "9/17", 0, 0},
    {1.701, "9:16", 33, 32, "9/16", 0, 0},
    {1.601, "3:5", 31, 32, "3/5", 0, 0},
    {1.501, "10:16", 32, 33, "10/16", 0, 0},
    {1.401, "2:3", 32, 32, "2/3", 0.9f, 1.1f},
    {1.301, "3:4", 33, 33, "3/4", 0.75f, 0.9f},
    {1.201, "1.201", 33, 33, "3/4", 0.75f, 0.9f},
    {1.101, "1.101", 33, 35, "3/4", 0.75f, 0.9f},
    {0.901, "0.901", 33, 35, "3/4", 0.7f, 0.8f},
}};

// Offsets for a side of 12, 11, 10 and any other.
using BySide = std::array<float, 4>;
struct HexClass {
    std::string_view ratio;
    BySide base;
    BySide quarterTall, quarterWide, quarterSquare;
    BySide eighthTall, eighthWide, eighthSquare;
};
constexpr std::array<HexClass, 10> hexClasses{{
    {"3/4", {3, 2, -1, -1}, {4, 1, -2, -1}, {1, -1, -3, -1}, {5, 2, -2, -4}, {9, 6, 3, 0}, {9, 6, 3, 0}, {11, 9, 5, 1}},
    {"2/3", {3, 2, 1, 0}, {7, 4, 1, -1}, {4, 1, -2, -4}, {8, 5, 1, -1}, {15, 11, 6, 3}, {15, 11, 6, 3}, {16, 12, 9, 5}},
    {"10/16", {3, 2, 1, 0}, {9, 6, 3, 0}, {6, 4, 2, 0}, {9, 6, 3, 0}, {17, 13, 9, 5}, {17, 13, 9, 5}, {19, 15, 11, 7}},
    {"3/5", {5, 2, 1, 0}, {11, 7, 4, 1}, {11, 7, 4, 1}, {11, 7, 4, 1}, {19, 15, 11, 6}, {19, 15, 11, 6}, {22, 17, 13, 8}},
    {"9/16", {7, 4, 1, 0}, {14, 10, 6, 3}, {10, 6, 3, 0}, {14, 10, 6, 3}, {24, 19, 14, 9}, {24, 19, 14, 9}, {26, 21, 16, 11}},
    {"9/17", {8, 4, 1, 0}, {15, 11, 7, 3}, {11, 7, 3, 0}, {15, 11, 7, 4}, {25, 20, 15, 10}, {25, 20, 15, 10}, {28, 23, 18, 12}},
    {"9/18", {7, 4, 1, 0}, {15, 11, 7, 3}, {11, 7, 3, 0}, {15, 11, 7, 3}, {25, 20, 15, 10}, {25, 20, 15, 10}, {28, 23, 18, 12}},
    {"9/19", {9, 5, 1, 0}, {16, 12, 8, 4}, {12, 7, 3, 0}, {16, 12, 8, 4}, {29, 23, 17, 12}, {29, 23, 17, 12}, {30, 25, 20, 14}},
    {"9/20", {9, 5, 1, 0}, {16, 12, 8, 4}, {12, 7, 3, 0}, {16, 12, 8, 4}, {29, 23, 17, 12}, {29, 23, 17, 12}, {30, 25, 20, 14}},
    {"9/21", {9, 4, 1, 0}, {18, 13, 8, 3}, {13, 8, 3, 0}, {18, 13, 8, 3}, {30, 23, 17, 11}, {30, 23, 17, 11}, {32, 26, 20, 14}},
}};

float bySide(const BySide& offsets, int side) {
    switch (side) {
        case 12: return offsets[0];
        case 11: return offsets[1];
        case 10: return offsets[2];
        default: return offsets[3];
    }
}

// The first of the tests, in order, that the board passes gives its offset; none gives 0.
float firstMatch(int width, int height, std::initializer_list<std::pair<int, float>> bySideTested) {
    for (const auto& [side, offset] : bySideTested)
        if (height == side || width == side) return offset;
    return 0;
}

void scaleRect(engine::Scene& scene, std::string_view name, float s) {
    if (s <= 0) return;
    if (engine::GameObject* o = scene.find(name))
        if (o->getComponent<engine::RectTransform>()) o->transform().setLocalScale({s, s, 1});
}


}  // namespace

void VynWinningConditions::CheckScreen() {
    VynGameManager* g = gm();
    engine::Camera* cam = camera();
    engine::Engine& e = engine();
    fittedWidth_ = e.screenWidth();
    fittedHeight_ = e.screenHeight();
    const float r = static_cast<float>(e.screenHeight()) / static_cast<float>(e.screenWidth());
    std::ostringstream text;
    text << "Aspect Ratio:" << std::setprecision(7) << r;
    e.log().info(text.str());
    if (!g || !cam) return;
    for (const AspectClass& c : aspectClasses) {
        if (!(static_cast<double>(r) > c.above)) continue;
        e.log().info(c.logged);
        scaleRect(scene(), "Banner UP", c.banner);
        scaleRect(scene(), "Boosters", c.boosters);
        cam->orthographicSize = g->boardType == VynBoardType::Hexagon ? hexagonSize(*g, c.hexCamOr, c.ratio)
                                                                      : squareSize(*g, c.squareCamOr);
        break;
    }
    growToHoldBoard(*g, *cam);
}

void VynWinningConditions::update() {
    // A window that changes shape gets the fit of its new shape.
    if (engine().screenWidth() != fittedWidth_ || engine().screenHeight() != fittedHeight_) CheckScreen();
}

float VynWinningConditions::squareSize(const VynGameManager& g, float camOr) const {
    const int w = g.boardWidth, h = g.boardHeight;
    float size = camOr + firstMatch(w, w, {{12, 10.5f}, {11, 7}, {10, 3.5f}});
    // Height is tested before width at each side: a 10 × 12 board gets the room of a 12.
    if (hasQuarterTurn()) size = camOr + firstMatch(w, h, {{12, 10.7f}, {11, 7.5f}, {10, 3.5f}});
    if (hasEighthTurn()) size = camOr + firstMatch(w, h, {{12, 28}, {11, 23}, {10, 18}, {9, 13}});
    return size;
}

float VynWinningConditions::hexagonSize(const VynGameManager& g, float camOr, std::string_view ratio) const {
    for (const HexClass& c : hexClasses) {
        if (c.ratio != ratio) continue;
        const int w = g.boardWidth, h = g.boardHeight;
        const int longer = std::max(w, h);
        const auto byShape = [&](const BySide& tall, const BySide& wide, const BySide& square) {
            if (h > w) return bySide(tall, longer);
            if (w > h) return bySide(wide, longer);
            return bySide(square, longer);
        };
        float size = camOr + bySide(c.base, w);
        if (hasQuarterTurn()) size = camOr + byShape(c.quarterTall, c.quarterWide, c.quarterSquare);
        if (hasEighthTurn()) size = camOr + byShape(c.eighthTall, c.eighthWide, c.eighthSquare);
        return size;
    }
    return camera() ? camera()->orthographicSize : camOr;
}

void VynWinningConditions::SetCameraSquare(float camOr) {
    if (VynGameManager* g = gm(); g && camera()) camera()->orthographicSize = squareSize(*g, camOr);
}

void VynWinningConditions::SetCameraHexagon(float camOr, const std::string& ratio) {
    if (VynGameManager* g = gm(); g && camera()) camera()->orthographicSize = hexagonSize(*g, camOr, ratio);
}

bool VynWinningConditions::hasGoalCounters() const {
    return clearShaded || clearRock || clearLock || clearIce || clearBlock || getTypesGame || isTreasureGame ||
           boomTarget;
}

// The tables give the room of the boards they know; a board larger or longer than those (or a
// screen shape they were not made for) gets a camera that grows until all its cells, as far as the
// level turns them, lie below the top bar and its goal counters, above the booster bar and inside the
// screen's sides.
void VynWinningConditions::growToHoldBoard(const VynGameManager& g, engine::Camera& cam) {
    const float W = static_cast<float>(engine().screenWidth()), H = static_cast<float>(engine().screenHeight());
    // The cells; the frame's narrow margin around them may touch the edges.
    const bool hex = g.boardType == VynBoardType::Hexagon;
    const engine::Vec2 cells{(hex ? g.boardWidth * 0.865f + 0.135f : static_cast<float>(g.boardWidth)) * g.size,
                             (hex ? g.boardHeight + 0.5f : static_cast<float>(g.boardHeight)) * g.size};
    float halfW = cells.x / 2, halfH = cells.y / 2;
    if (hasQuarterTurn()) halfW = halfH = std::max(halfW, halfH);
    if (hasEighthTurn()) {
        const float diagonal = (cells.x + cells.y) / (2 * std::sqrt(2.0f));
        halfW = std::max(halfW, diagonal);
        halfH = std::max(halfH, diagonal);
    }
    const engine::Vec3 centre = g.transform().position(), eye = cam.transform().position();
    const float dx = std::fabs(centre.x - eye.x), dy = centre.y - eye.y;

    // Screen pixels, y down: the lowest edge of what covers the top, the highest of the bar below.
    float top = 0, bottom = H;
    const auto below = [this, &top](std::string_view name) {
        if (auto* rect = findRect(name)) top = std::max(top, rect->screenRect().y + rect->screenRect().h);
    };
    below("Banner UP");
    if (hasGoalCounters()) below("Targets");
    if (auto* bar = findRect("Boosters")) bottom = H - bar->screenRect().h;
    const float gap = 0.005f * H;  // between the board and the bars
    top += gap;
    bottom -= gap;

    // With o the camera's size, a world unit is H / (2 o) pixels and the camera's centre is the
    // screen's: each edge of the board gives the least o that keeps it in.
    float size = cam.orthographicSize;
    if (H / 2 - top > 0) size = std::max(size, (dy + halfH) * H / (H - 2 * top));
    if (bottom - H / 2 > 0) size = std::max(size, (halfH - dy) * H / (2 * bottom - H));
    size = std::max(size, (dx + halfW) * H / W);
    if (std::isfinite(size) && size > cam.orthographicSize) cam.orthographicSize = size;
}

engine::RectTransform* VynWinningConditions::findRect(std::string_view name) const {
    engine::GameObject* o = scene().find(name);
    return o && o->activeInHierarchy() ? o->getComponent<engine::RectTransform>() : nullptr;
}
