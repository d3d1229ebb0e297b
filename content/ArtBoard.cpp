// What surrounds the pieces: the checkerboard and hexagon tiles, the frame behind the board, the
// chain's markers and lines, the per-cell score pop-up and a background for every world.
#include <algorithm>
#include <array>
#include <string>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "content/Art.h"
#include "content/ArtParts.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "presentation/SwipeTint.h"
#include "presentation/TextShadow.h"
#include "presentation/VynHUDPopUp.h"

namespace content::art {

namespace {

// The light of a tile's inner bevel by height: lit along the top, in shadow along the bottom.
float bevel(float y) { return engine::lerp(-0.25f, 0.18f, smoothstep(-0.6f, 0.6f, y)); }

void paintSquareTile(Canvas& c, Color tint) {
    const Shape tile = [](Vec2 p) { return box(p, {0.955f, 0.955f}, 0.14f); };
    c.fill(tile, [&](Vec2 p) {
        const float edge = 1 - smoothstep(0.0f, 0.09f, -tile(p));
        Color col = shade(tint, 1 + 0.06f * p.y);
        // A soft inner bevel: lighter along the top edge, darker along the bottom one.
        return shade(col, 1 + edge * bevel(p.y));
    });
}

void paintHexTile(Canvas& c, Color tint) {
    const Shape tile = [](Vec2 p) { return polygon({p.y, p.x}, 0.9f, 6) - 0.07f; };
    c.fill(tile, [&](Vec2 p) {
        const float edge = 1 - smoothstep(0.0f, 0.08f, -tile(p));
        return shade(shade(tint, 1 + 0.06f * p.y), 1 + edge * bevel(p.y));
    });
}

// A rounded panel as large as the picture, corners sized by its shorter side.
// The panel's inset from the sprite's edge, in shape units (the shorter side spans 2).
constexpr float frameInset = 0.04f;

void paintFrame(Canvas& c) {
    c.keepRound();
    const Vec2 half{static_cast<float>(c.width()) * c.pixel() / 2, static_cast<float>(c.height()) * c.pixel() / 2};
    const float inset = frameInset;
    const Shape panel = [half, inset](Vec2 p) { return box(p, {half.x - inset, half.y - inset}, 0.09f); };
    c.glow([&](Vec2 p) { return panel({p.x, p.y + 0.012f}); }, {0, 0, 0.02f, 0.5f}, 0.04f);
    c.fill(panel, [&](Vec2 p) {
        const float edge = 1 - smoothstep(0.0f, 0.025f, -panel(p));
        return mix(Color::rgba8(18, 22, 48, 200), Color::rgba8(150, 170, 240, 230), edge);
    });
}

// The ring hugs the piece: the marker is drawn larger than a cell, and neighbouring rings must
// leave a gap where the chain's line shows between them (on hexagon boards as well).
void paintMarker(Canvas& c) {
    c.keepRound();
    constexpr float r = 0.7f;
    c.fill([](Vec2 p) { return circle(p, r); }, Color{1, 1, 1, 0.18f});
    c.glow([](Vec2 p) { return ring(p, r, 0.05f); }, Color{1, 1, 1, 0.6f}, 0.08f);
    c.fill([](Vec2 p) { return ring(p, r, 0.055f); }, Color{1, 1, 1, 1});
}

// The line is painted at its shown length: a rounded bar along y with a bright core.
void paintLine(Canvas& c) {
    c.keepRound();
    const float reach = std::max(static_cast<float>(c.height()) / std::max(static_cast<float>(c.width()), 1.0f), 1.0f);
    const Shape bar = [reach](Vec2 p) { return segment(p, {0, -(reach - 0.6f)}, {0, reach - 0.6f}, 0.45f); };
    c.glow(bar, Color{1, 1, 1, 0.55f}, 0.3f);
    c.fill(bar, Color{1, 1, 1, 0.95f});
    c.fill([&](Vec2 p) { return bar(p) + 0.25f; }, Color{1, 1, 1, 1});
}

// --- Backgrounds: a gradient sky and a motif per world, painted at a third of the size asked
// and smoothed up (they are soft by design, and large).

struct World {
    Color top, bottom, accent, far, near;
    int motif;
};

const std::array<World, worldCount>& worlds() {
    using C = Color;
    static const std::array<World, worldCount> table = {{
        {C::rgba8(120, 196, 255), C::rgba8(210, 240, 255), C::rgba8(255, 250, 210), C::rgba8(120, 200, 120), C::rgba8(70, 160, 90), 0},
        {C::rgba8(30, 110, 190), C::rgba8(10, 40, 90), C::rgba8(170, 230, 255), C::rgba8(30, 120, 180), C::rgba8(16, 80, 140), 1},
        {C::rgba8(255, 190, 110), C::rgba8(255, 230, 170), C::rgba8(255, 250, 200), C::rgba8(230, 160, 90), C::rgba8(200, 120, 60), 2},
        {C::rgba8(40, 90, 70), C::rgba8(150, 200, 150), C::rgba8(230, 255, 200), C::rgba8(40, 110, 70), C::rgba8(20, 70, 45), 3},
        {C::rgba8(150, 210, 240), C::rgba8(235, 248, 255), C::rgba8(255, 255, 255), C::rgba8(170, 200, 230), C::rgba8(120, 160, 210), 4},
        {C::rgba8(40, 10, 20), C::rgba8(150, 40, 30), C::rgba8(255, 150, 60), C::rgba8(80, 25, 30), C::rgba8(40, 12, 18), 5},
        {C::rgba8(255, 180, 220), C::rgba8(255, 230, 240), C::rgba8(255, 255, 255), C::rgba8(255, 150, 200), C::rgba8(240, 120, 180), 6},
        {C::rgba8(10, 14, 50), C::rgba8(40, 50, 110), C::rgba8(255, 250, 220), C::rgba8(30, 40, 90), C::rgba8(16, 22, 60), 7},
        {C::rgba8(250, 160, 90), C::rgba8(255, 220, 160), C::rgba8(230, 90, 40), C::rgba8(190, 110, 60), C::rgba8(140, 70, 40), 8},
        {C::rgba8(40, 20, 70), C::rgba8(110, 60, 150), C::rgba8(190, 150, 255), C::rgba8(90, 50, 140), C::rgba8(60, 30, 100), 9},
        {C::rgba8(90, 170, 250), C::rgba8(200, 230, 255), C::rgba8(255, 255, 255), C::rgba8(220, 235, 255), C::rgba8(255, 255, 255), 10},
        {C::rgba8(30, 120, 100), C::rgba8(130, 210, 160), C::rgba8(250, 240, 120), C::rgba8(30, 130, 80), C::rgba8(16, 90, 60), 11},
        {C::rgba8(6, 4, 20), C::rgba8(40, 20, 70), C::rgba8(255, 180, 120), C::rgba8(120, 80, 200), C::rgba8(60, 30, 110), 12},
        {C::rgba8(70, 40, 120), C::rgba8(255, 140, 90), C::rgba8(255, 220, 120), C::rgba8(120, 60, 120), C::rgba8(60, 30, 80), 13},
        {C::rgba8(120, 70, 20), C::rgba8(250, 200, 110), C::rgba8(255, 240, 180), C::rgba8(200, 140, 60), C::rgba8(150, 96, 36), 14},
    }};
    return table;
}

float hash(float x, float y) {
    const float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    return h - std::floor(h);
}

// Height of a rolling skyline at x: a sum of slow waves.
float hills(float x, float base, float amp, float freq, float phase) {
    return base + amp * (0.6f * std::sin(freq * x + phase) + 0.4f * std::sin(2.3f * freq * x + 1.7f * phase));
}

// Height of a jagged range: a triangle wave with uneven peaks.
float peaks(float x, float base, float amp, float freq, float phase) {
    const float t = freq * x + phase;
    const float tri = 1 - 2 * std::fabs(t - std::floor(t) - 0.5f) * 2;
    return base + amp * (0.6f + 0.4f * std::sin(std::floor(t) * 2.7f)) * std::max(tri, -0.2f);
}

// A feature per grid cell: strength 0 … 1 of a round dot of radius r (cells of size g).
float dots(Vec2 p, float g, float r, float chance, float seed) {
    const float cx = std::floor(p.x / g), cy = std::floor(p.y / g);
    if (hash(cx + seed, cy) > chance) return 0;
    const Vec2 centre{(cx + 0.2f + 0.6f * hash(cx, cy + seed)) * g, (cy + 0.2f + 0.6f * hash(cy + seed, cx)) * g};
    const float rr = r * (0.5f + 0.5f * hash(cx * 3 + seed, cy * 5));
    return 1 - smoothstep(rr * 0.6f, rr, length(p - centre));
}

Color paintWorld(const World& w, Vec2 p, float top) {
    const float t = clamp01((top - p.y) / (2 * top));  // 0 at the top, 1 at the bottom
    Color col = mix(w.top, w.bottom, t);
    auto layer = [&col](float height, float y, Color c, float soft = 0.01f) {
        const float a = smoothstep(height + soft, height - soft, y);
        col = mix(col, c, a * c.a);
    };
    auto glowAt = [&col](Vec2 p, Vec2 at, float r, Color c) {
        col = mix(col, c, c.a * (1 - smoothstep(0.0f, r, length(p - at))));
    };
    const float x = p.x, y = p.y;
    switch (w.motif) {
        case 0:  // meadow
            glowAt(p, {0.5f, top * 0.7f}, 0.9f, withAlpha(w.accent, 0.8f));
            layer(hills(x, -top * 0.35f, 0.12f, 2.2f, 0.5f), y, w.far);
            layer(hills(x, -top * 0.6f, 0.1f, 3.1f, 2.0f), y, w.near);
            break;
        case 1:  // ocean: light from above, waves, bubbles
            glowAt(p, {-0.3f, top}, 1.2f, withAlpha(w.accent, 0.45f));
            col = mix(col, w.accent, 0.5f * dots(p, 0.16f, 0.05f, 0.25f, 3));
            layer(hills(x, -top * 0.55f, 0.05f, 7.0f, 1), y, w.far);
            layer(hills(x, -top * 0.75f, 0.06f, 5.0f, 4), y, w.near);
            break;
        case 2:  // desert
            glowAt(p, {-0.35f, top * 0.55f}, 0.55f, withAlpha(w.accent, 0.95f));
            layer(hills(x, -top * 0.3f, 0.1f, 1.8f, 1.0f), y, w.far);
            layer(hills(x, -top * 0.55f, 0.14f, 1.3f, 3.0f), y, w.near);
            break;
        case 3:  // forest: rows of pines
            glowAt(p, {0, top * 0.8f}, 1.2f, withAlpha(w.accent, 0.4f));
            layer(peaks(x, -top * 0.25f, 0.3f, 5.0f, 0.2f), y, w.far);
            layer(peaks(x, -top * 0.5f, 0.4f, 3.5f, 0.7f), y, w.near);
            break;
        case 4:  // glacier
            col = mix(col, w.accent, 0.8f * dots(p, 0.12f, 0.02f, 0.4f, 9));
            layer(peaks(x, -top * 0.15f, 0.5f, 0.9f, 0.3f), y, w.far);
            layer(peaks(x, -top * 0.45f, 0.35f, 1.4f, 0.8f), y, w.near);
            break;
        case 5:  // volcano with embers
            glowAt(p, {0.1f, -top * 0.1f}, 1.0f, withAlpha(w.accent, 0.6f));
            col = mix(col, w.accent, 0.9f * dots(p, 0.14f, 0.02f, 0.3f, 5));
            layer(peaks(x, -top * 0.2f, 0.6f, 0.6f, 0.15f), y, w.far);
            layer(hills(x, -top * 0.6f, 0.08f, 3, 1), y, w.near);
            break;
        case 6:  // candy bubbles
            col = mix(col, w.accent, 0.55f * dots(p, 0.3f, 0.13f, 0.5f, 1));
            col = mix(col, w.far, 0.35f * dots(p, 0.45f, 0.2f, 0.4f, 7));
            layer(hills(x, -top * 0.6f, 0.08f, 4, 2), y, w.near);
            break;
        case 7:  // night: stars, moon
            col = mix(col, w.accent, dots(p, 0.09f, 0.012f, 0.45f, 2));
            glowAt(p, {0.45f, top * 0.65f}, 0.5f, withAlpha(w.accent, 0.3f));
            col = mix(col, w.accent, 1 - smoothstep(0.14f, 0.15f, length(p - Vec2{0.45f, top * 0.65f})));
            layer(hills(x, -top * 0.45f, 0.1f, 2.5f, 1), y, w.far);
            layer(hills(x, -top * 0.7f, 0.08f, 3.5f, 3), y, w.near);
            break;
        case 8:  // autumn with leaves
            col = mix(col, w.accent, 0.7f * dots(rotate(p, 30), 0.22f, 0.04f, 0.35f, 4));
            layer(hills(x, -top * 0.4f, 0.1f, 2, 0), y, w.far);
            layer(hills(x, -top * 0.65f, 0.1f, 2.8f, 2), y, w.near);
            break;
        case 9:  // crystal cave: shards from above and below
            glowAt(p, {0, 0}, 1.4f, withAlpha(w.accent, 0.3f));
            layer(peaks(x, -top * 0.55f, 0.45f, 2.5f, 0.3f), y, w.far);
            layer(-peaks(x, -top * 0.7f, 0.4f, 2.0f, 0.6f), -y, w.near);
            break;
        case 10:  // sky islands: clouds
            col = mix(col, w.near, 0.8f * dots(p, 0.5f, 0.3f, 0.45f, 6));
            col = mix(col, w.far, 0.6f * dots(p + Vec2{0.25f, 0.1f}, 0.35f, 0.2f, 0.5f, 8));
            break;
        case 11:  // jungle
            glowAt(p, {-0.4f, top * 0.8f}, 1.0f, withAlpha(w.accent, 0.35f));
            layer(hills(x, -top * 0.3f, 0.2f, 4, 1), y, w.far);
            layer(hills(x, -top * 0.55f, 0.15f, 6, 2), y, w.near);
            break;
        case 12:  // space: stars and a ringed planet
            col = mix(col, Color{1, 1, 1, 1}, dots(p, 0.08f, 0.01f, 0.5f, 12));
            col = mix(col, w.far, 0.5f * (1 - smoothstep(0.0f, 1.2f, length(p - Vec2{-0.6f, -0.3f}))));
            col = mix(col, w.accent, 1 - smoothstep(0.3f, 0.31f, length(p - Vec2{0.4f, top * 0.55f})));
            col = mix(col, withAlpha(w.accent, 1), 0.8f * (1 - smoothstep(0.015f, 0.025f,
                std::fabs(ellipse(rotate(p - Vec2{0.4f, top * 0.55f}, 20), {0.55f, 0.12f})))));
            break;
        case 13:  // sunset over the sea
            glowAt(p, {0, -top * 0.2f}, 0.9f, withAlpha(w.accent, 0.9f));
            col = mix(col, w.accent, 1 - smoothstep(0.25f, 0.26f, length(p - Vec2{0, -top * 0.2f})));
            if (y < -top * 0.3f) col = mix(w.far, w.near, clamp01((-top * 0.3f - y) / (top * 0.7f)));
            if (y < -top * 0.3f && std::fabs(x) < 0.35f) col = mix(col, w.accent, 0.35f * (std::sin(y * 60) > 0.3f ? 1.0f : 0.0f));
            break;
        default: {  // palace: arches and sparkles
            col = mix(col, w.accent, 0.8f * dots(p, 0.15f, 0.02f, 0.35f, 14));
            const float arch = std::fmod(x + 10.0f, 0.5f) - 0.25f;
            const float top2 = -top * 0.2f + std::sqrt(std::max(0.0f, 0.04f - arch * arch)) - 0.2f;
            layer(std::fabs(arch) > 0.2f ? -top * 0.05f : top2, y, w.far);
            layer(hills(x, -top * 0.7f, 0.03f, 3, 0), y, w.near);
            break;
        }
    }
    return col;
}

// Painted at a third of its size on screen and smoothed up as it is drawn: a soft backdrop
// needs no more, and it is the largest picture of the game.
constexpr float backgroundDetail = 1.0f / 3;

void paintBackground(engine::Bitmap& b, int world) {
    Canvas c(b);
    c.keepRound();
    const float top = static_cast<float>(b.height) * c.pixel() / 2;
    const World& w = worlds()[static_cast<size_t>(world) % worlds().size()];
    c.wash([&](Vec2 p) { return paintWorld(w, p, top); });
}

}  // namespace

Vec2 boardFrameSize(Vec2 panel) {
    // The inset is a share of the shorter side, on both axes.
    const float shorter = std::min(panel.x, panel.y) / (1 - frameInset);
    const float inset = frameInset * shorter;
    return {panel.x + inset, panel.y + inset};
}

void registerBoard(Tables& tables) {
    addSprite(tables, squareTile, [](engine::Bitmap& b) {
        Canvas c(b);
        c.keepRound();
        paintSquareTile(c, Color::rgba8(82, 96, 150, 235));
    });
    addSprite(tables, altSquareTile, [](engine::Bitmap& b) {
        Canvas c(b);
        c.keepRound();
        paintSquareTile(c, Color::rgba8(64, 76, 126, 235));
    });
    addSprite(tables, hexTile, [](engine::Bitmap& b) {
        Canvas c(b);
        c.keepRound();
        paintHexTile(c, Color::rgba8(78, 92, 146, 235));
    });
    addSprite(tables, altHexTile, [](engine::Bitmap& b) {
        Canvas c(b);
        c.keepRound();
        paintHexTile(c, Color::rgba8(64, 76, 126, 235));
    });
    for (const std::string* id : {&squareTile, &altSquareTile, &hexTile, &altHexTile}) addSpriteTemplate(tables, *id, *id);

    // The frame is as large as the board and of a new size in nearly every level; it is soft
    // shading with a thin rim, which half the detail keeps.
    addSprite(
        tables, boardFrameSprite,
        [](engine::Bitmap& b) {
            Canvas c(b);
            paintFrame(c);
        },
        0.5f);
    for (int w = 0; w < worldCount; ++w)
        addSprite(tables, backgroundSprite(w), [w](engine::Bitmap& b) { paintBackground(b, w); }, backgroundDetail);

    const std::vector<Color> chainColours(palette().begin(), palette().end());
    addSprite(tables, swipeMarker, [](engine::Bitmap& b) {
        Canvas c(b);
        paintMarker(c);
    });
    addSprite(tables, swipeLine, [](engine::Bitmap& b) {
        Canvas c(b);
        paintLine(c);
    });
    auto& templates = tables.templates;
    if (!templates.has(swipeMarker))
        templates.add(swipeMarker, [chainColours](engine::GameObject& o) {
            o.addComponent<engine::SpriteRenderer>()->sprite = swipeMarker;
            auto* tint = o.addComponent<SwipeTint>();
            tint->palette = chainColours;
            tint->alpha = 0.95f;
        });
    if (!templates.has(swipeLine))
        templates.add(swipeLine, [chainColours](engine::GameObject& o) {
            // Nearly a third of a cell wide; the line's length is set when it is stretched.
            const float cell = VynUtils::gm ? VynUtils::gm->size : 1.0f;
            auto* r = o.addComponent<engine::SpriteRenderer>();
            r->sprite = swipeLine;
            r->size = {0.3f * cell, std::max(1.0f, 0.35f * cell)};
            auto* tint = o.addComponent<SwipeTint>();
            tint->palette = chainColours;
            tint->alpha = 0.85f;
        });
    if (!templates.has(scorePopUp))
        templates.add(scorePopUp, [](engine::GameObject& o) {
            auto* text = o.addComponent<engine::TextRenderer>();
            text->fontSize = 0.6f;
            text->color = Color::rgba8(255, 248, 210);
            o.addComponent<VynHUDPopUp>();
            engine::GameObject* back = o.scene().createObject("shadow", &o.transform());
            back->transform().setLocalPosition({0.035f, -0.035f, 0});
            auto* shadow = back->addComponent<engine::TextRenderer>();
            shadow->fontSize = 0.6f;
            shadow->color = Color::rgba8(40, 20, 60, 200);
            shadow->sortingOrder = 9;
            back->addComponent<TextShadow>();
        });
}

}  // namespace content::art
