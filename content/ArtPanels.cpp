// The panels, one picture per remaining durability: frost that cracks, locks with more chains the
// stronger they are, rocks and crates that break up, ground in layers, holes and portals. Every
// kind has a square and a hexagon cut.
#include <functional>
#include <string>

#include "content/Art.h"
#include "content/ArtParts.h"
#include "engine/Templates.h"

namespace content::art {

namespace {

using Painter = std::function<void(Canvas&, int durability, bool hexagon)>;

// One row of the look table. The skins field is how many pictures the kind has, so registerPanels
// calls paint with durabilities 0 to skins - 1, and a painter's branch for a higher durability is
// not reached until the count is raised. The class name is a view that owns nothing; the rows use
// string literals, which outlive the table.
struct PanelLook {
    std::string_view className;
    int skins;
    Painter paint;
};

// The inset lowers the half extents or the circumradius, and the square's corner radius along with
// them, so nested outlines stay alike. An inset of 0.04 gives half extents of 0.91 and corners of
// 0.12; at 0.28 the corner would turn negative, so the floor of 0.02 takes over.
float cellShape(Vec2 p, bool hexagon, float inset = 0) {
    return hexagon ? hexagonFlat(p, 0.98f - inset) : box(p, {0.95f - inset, 0.95f - inset}, std::max(0.16f - inset, 0.02f));
}

// A fixed scatter in [-1, 1]², the same on every paint.
Vec2 scatter(int i) {
    // The fraction of a sine times a large number jumps about from one index to the next, yet
    // depends on the index alone. It starts in [0, 1) and is then stretched; index 0 gives
    // fraction 0 twice, hence the corner (-1, -1).
    const float a = std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f;
    const float b = std::sin(static_cast<float>(i) * 78.233f) * 12345.6789f;
    return {(a - std::floor(a)) * 2 - 1, (b - std::floor(b)) * 2 - 1};
}

// Fills one stroke per pair of neighbouring points, width being the half width that segment takes.
// Testing i + 1 against the size, rather than i against size - 1, keeps the unsigned count from
// wrapping on an empty path; a path of no points or one draws nothing.
void crack(Canvas& c, const std::vector<Vec2>& path, float width, Color colour) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i], b = path[i + 1];
        c.fill([a, b, width](Vec2 p) { return segment(p, a, b, width); }, colour);
    }
}

void paintFrost(Canvas& c, int d, bool hex) {
    const float thick = d >= 2 ? 0.74f : d == 1 ? 0.6f : 0.46f;
    const Shape cell = [hex](Vec2 p) { return cellShape(p, hex); };
    c.fill(cell, [&](Vec2 p) {
        // The distance is negative inside, so -cell(p) is the depth below the outline. The edge is
        // 1 at the outline and 0 from a depth of 0.16; at 0.08 it is 0.5, which mixes in 40% of
        // the white.
        const float edge = 1 - smoothstep(0.0f, 0.16f, -cell(p));
        const Color ice = mix(Color::rgba8(150, 210, 250), Color::rgba8(235, 250, 255), clamp01(0.5f + 0.4f * p.y));
        return mix(withAlpha(ice, thick + 0.1f * p.y), Color{1, 1, 1, 0.92f}, edge * 0.8f);
    });
    // A shine across the ice.
    c.fill([&](Vec2 p) { return intersect(cell(p) + 0.08f, std::fabs(rotate(p, 35).x + 0.28f) - 0.09f); },
           Color{1, 1, 1, 0.32f});
    // The absolute value makes a band of half width 0.035 around a slanted line, and adding 0.08
    // to the cell's distance keeps the band that far inside the outline.
    c.fill([&](Vec2 p) { return intersect(cell(p) + 0.08f, std::fabs(rotate(p, 35).x + 0.02f) - 0.035f); },
           Color{1, 1, 1, 0.25f});
    if (d >= 2) {
        for (int i = 0; i < 26; ++i) {
            const Vec2 at = scatter(i) * 0.8f;
            c.fill([at](Vec2 p) { return circle(p - at, 0.025f); }, Color{1, 1, 1, 0.55f});
        }
        // Each stroke runs through o in both directions, so three of them, 60 degrees apart, make
        // a star of six arms.
        for (int k = 0; k < 3; ++k) {
            const Vec2 dir = rotate({0.2f, 0}, 60.0f * static_cast<float>(k));
            const Vec2 o{-0.55f, 0.55f};
            c.fill([o, dir](Vec2 p) { return segment(p, o - dir, o + dir, 0.025f); }, Color{1, 1, 1, 0.9f});
        }
        // Full-strength ice has no cracks; what follows is for durability 1 and 0.
        return;
    }
    const Color line{1, 1, 1, 0.95f}, shadow = Color::rgba8(60, 110, 160, 150);
    // The three paths meet at (0.22, 0.18), so moving that point means changing it in each of
    // them, and in the two further paths that start there at durability 0.
    std::vector<std::vector<Vec2>> cracks = {{{0.9f, 0.7f}, {0.5f, 0.45f}, {0.22f, 0.18f}},
                                             {{0.22f, 0.18f}, {-0.1f, 0.3f}, {-0.5f, 0.2f}},
                                             {{0.22f, 0.18f}, {0.3f, -0.25f}, {0.15f, -0.8f}}};
    if (d == 0) {
        cracks.push_back({{0.22f, 0.18f}, {-0.3f, -0.2f}, {-0.85f, -0.45f}});
        // The last two paths branch off at bends of the second and third cracks, (-0.1, 0.3) and
        // (0.3, -0.25), which brings the total to seven.
        cracks.push_back({{0.22f, 0.18f}, {0.6f, -0.1f}, {0.9f, -0.35f}});
        cracks.push_back({{-0.1f, 0.3f}, {-0.2f, 0.75f}});
        cracks.push_back({{0.3f, -0.25f}, {-0.1f, -0.55f}});
    }
    for (auto& path : cracks) {
        std::vector<Vec2> below;
        for (Vec2 v : path) below.push_back(v + Vec2{0.015f, -0.02f});
        // The shifted, slightly wider shadow goes down before its white line; in the other order
        // it would dull the line.
        crack(c, below, 0.02f, shadow);
        crack(c, path, 0.018f, line);
    }
}

// A chain of links from a to b: rings seen face-on alternate with links seen edge-on.
void paintChain(Canvas& c, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len = length(ab), angle = std::atan2(ab.y, ab.x) * 180 / pi;
    // About one link per 0.22 units, and at least three. A corner-to-corner chain of paintLocked
    // is about 2.43 long and gets 11 links, the level one at 1.84 gets 8.
    const int links = std::max(3, static_cast<int>(len / 0.22f));
    const Color steel = Color::rgba8(186, 192, 210), dark = Color::rgba8(60, 64, 80);
    for (int i = 0; i < links; ++i) {
        // The half step puts each link in the middle of its share of the length, so the first and
        // last sit half a share in from the ends.
        const Vec2 at = a + ab * ((static_cast<float>(i) + 0.5f) / static_cast<float>(links));
        const bool face = i % 2 == 0;
        const Shape link = [at, angle, face](Vec2 p) {
            const Vec2 q = rotate(p - at, -angle);
            // Taking the absolute value of the ellipse's distance hollows it into a loop whose
            // wall is 0.032 to either side of the outline; the edge-on link stays a solid bar.
            return face ? std::fabs(ellipse(q, {0.15f, 0.09f})) - 0.032f : box(q, {0.15f, 0.03f}, 0.03f);
        };
        // The dark outline is the same link grown by 0.025. It is painted link by link, not for
        // the whole chain first, so each link's outline also separates it from the one before.
        c.fill([&](Vec2 p) { return link(p) - 0.025f; }, withAlpha(dark, 0.9f));
        c.fill(link, [steel](Vec2 p) { return shade(steel, 1 + 0.25f * (p.y - p.x) * 0.5f); });
    }
}

void paintLocked(Canvas& c, int d, bool hex) {
    c.fill([hex](Vec2 p) { return cellShape(p, hex); }, Color::rgba8(40, 44, 70, 40));
    paintChain(c, {-0.86f, 0.86f}, {0.86f, -0.86f});
    if (d >= 1) paintChain(c, {-0.86f, -0.86f}, {0.86f, 0.86f});
    if (d >= 2) paintChain(c, {-0.92f, 0.05f}, {0.92f, 0.05f});
    // The strongest lock is 15% larger. Sizes and offsets below are multiplied by s together, so
    // shackle, body and keyhole keep their places relative to each other.
    const float s = d >= 2 ? 1.15f : 1.0f;
    const Color gold = Color::rgba8(246, 190, 50);
    // The second distance is negative above 0.06 * s and leaves the upper part of the ring as the
    // shackle. Its ends reach below the body's top edge at 0.1 * s, so the body, painted later,
    // covers them.
    c.fill([s](Vec2 p) { return intersect(ring(p - Vec2{0, 0.1f} * s, 0.17f * s, 0.05f * s), 0.06f * s - p.y); },
           Color::rgba8(190, 196, 214));
    const Shape body = [s](Vec2 p) { return box(p - Vec2{0, -0.12f * s}, Vec2{0.27f, 0.22f} * s, 0.06f * s); };
    // Sampling the shape 0.05 higher than p moves the shadow down by 0.05. The other panel and
    // piece shadows use the same shift.
    c.glow([&](Vec2 p) { return body({p.x, p.y + 0.05f}); }, {0, 0, 0, 0.35f}, 0.08f);
    c.fill(body, [&](Vec2 p) {
        return mix(shade(gold, 1 + 0.5f * (p.y + 0.1f)), shade(gold, 0.55f), 1 - smoothstep(0.0f, 0.04f, -body(p)));
    });
    c.fill([s](Vec2 p) { return unite(circle(p - Vec2{0, -0.08f} * s, 0.05f * s), box(p - Vec2{0, -0.17f} * s, Vec2{0.022f, 0.07f} * s)); },
           Color::rgba8(70, 40, 10));
}

float boulder(Vec2 p, float r) {
    const float a = std::atan2(p.y, p.x);
    // The multiples of the angle are whole numbers, so the outline closes without a step where
    // atan2 jumps from 180 to -180 degrees. The waves add up to at most 15%, so a radius of 0.82
    // stays below 0.95.
    const float rr = r * (1 + 0.07f * std::sin(3 * a + 1) + 0.05f * std::sin(5 * a + 2) + 0.03f * std::sin(7 * a));
    return length(p) - rr;
}

void paintRock(Canvas& c, int d, bool) {
    // The rock grows from 0.7 at durability 0 to 0.82 at 3, and no further. The hexagon flag is
    // ignored: both cuts show the same rock.
    const float r = 0.7f + 0.04f * static_cast<float>(std::min(d, 3));
    const Shape rock = [r](Vec2 p) { return boulder(p - Vec2{0, -0.04f}, r); };
    c.glow([&](Vec2 p) { return rock({p.x, p.y + 0.1f}); }, {0, 0, 0, 0.4f}, 0.14f);
    const Color stone = Color::rgba8(138, 130, 122);
    c.fill(rock, [&](Vec2 p) {
        const float dd = rock(p);
        const Vec2 n = normal(rock, p, 0.01f);
        Color col = shade(stone, 1 + 0.25f * p.y + 0.3f * dot(n, {-0.55f, 0.83f}) * (1 - smoothstep(0.0f, 0.35f, -dd)));
        // Flat facets.
        const float facet = std::sin(6 * std::atan2(p.y, p.x) + 3 * length(p));
        // Using just the sign of the sine gives two flat tones, 1.06 and 0.94, with a hard border
        // between them instead of a gradual wave.
        col = shade(col, 1 + 0.06f * (facet > 0 ? 1.0f : -1.0f));
        return mix(col, shade(stone, 0.45f), 0.9f * (1 - smoothstep(0.0f, 0.06f, -dd)));
    });
    // The green patches are clipped to 0.03 inside the rock, so they follow its uneven top.
    // Durability 2 has neither these nor a crack.
    if (d >= 3)
        for (Vec2 at : {Vec2{-0.3f, 0.45f}, Vec2{0.1f, 0.58f}, Vec2{0.4f, 0.4f}})
            c.fill([&, at](Vec2 p) { return intersect(circle(p - at, 0.2f), rock(p) + 0.03f); },
                   Color::rgba8(96, 160, 72, 235));
    const Color dark = Color::rgba8(50, 46, 44, 230);
    if (d <= 1) crack(c, {{-0.2f, 0.62f}, {-0.05f, 0.25f}, {-0.22f, -0.05f}, {0.05f, -0.4f}}, 0.025f, dark);
    if (d == 0) {
        // Both further cracks end on bends of the first one, (-0.05, 0.25) and (-0.22, -0.05), so
        // that they read as one broken network.
        crack(c, {{0.62f, 0.2f}, {0.25f, 0.05f}, {-0.05f, 0.25f}}, 0.022f, dark);
        crack(c, {{-0.6f, -0.3f}, {-0.22f, -0.05f}}, 0.02f, dark);
    }
}

void paintBlock(Canvas& c, int d, bool hex) {
    const Shape crate = [hex](Vec2 p) { return cellShape(p, hex, 0.04f); };
    const Color wood = Color::rgba8(180, 120, 60), frame = Color::rgba8(132, 82, 38);
    c.glow([&](Vec2 p) { return crate({p.x, p.y + 0.06f}); }, {0, 0, 0, 0.35f}, 0.1f);
    c.fill(crate, [&](Vec2 p) {
        // Planks with dark gaps, a grain that wanders along them.
        const float gap = std::fabs(std::fmod(p.y + 2.0f, 0.4f) - 0.2f);
        Color col = shade(wood, 1 + 0.08f * std::sin(14 * p.x + 3 * std::sin(5 * p.y)) + 0.12f * p.y);
        // Plank joints lie at multiples of 0.4, where the gap value peaks at 0.2; above 0.185
        // means within 0.015 of a joint. The 2.0 added to y before fmod keeps its argument
        // positive, since fmod takes the sign of its argument and planks below the centre would
        // come out differently.
        return gap > 0.185f ? shade(wood, 0.55f) : col;
    });
    // Inside the crate but not deeper than 0.15: the negated second distance cuts away the middle
    // and leaves a frame.
    const Shape border = [&](Vec2 p) { return intersect(crate(p), -(crate(p) + 0.15f)); };
    c.fill(border, [&](Vec2 p) { return shade(frame, 1 + 0.15f * p.y); });
    c.fill([&](Vec2 p) { return intersect(segment(p, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.09f), crate(p) + 0.1f); },
           shade(frame, 1.05f));
    if (d >= 2) {
        const Color steel = Color::rgba8(170, 176, 190);
        c.fill([&](Vec2 p) { return intersect(box(p, {1, 0.09f}), crate(p)); }, steel);
        // The studs sit near the square's corners. In the hexagon these points lie beyond the
        // slanted sides, and the clip to the crate removes them.
        for (Vec2 at : {Vec2{-0.72f, 0.72f}, Vec2{0.72f, 0.72f}, Vec2{-0.72f, -0.72f}, Vec2{0.72f, -0.72f}})
            c.fill([&, at](Vec2 p) { return intersect(circle(p - at, 0.06f), crate(p) + 0.04f); }, steel);
    }
    if (d == 0) {
        const Color dark = Color::rgba8(50, 28, 10, 235);
        crack(c, {{-0.3f, 0.75f}, {-0.1f, 0.35f}, {-0.28f, 0.05f}, {0.05f, -0.3f}}, 0.025f, dark);
        crack(c, {{0.7f, -0.2f}, {0.35f, -0.05f}, {0.1f, -0.3f}}, 0.022f, dark);
    }
}

void paintShaded(Canvas& c, int d, bool hex) {
    const float a = d >= 2 ? 0.9f : d == 1 ? 0.74f : 0.52f;
    const Color ground = Color::rgba8(170, 62, 186);
    const Shape cell = [hex](Vec2 p) { return cellShape(p, hex, 0.01f); };
    c.fill(cell, [&](Vec2 p) {
        const float stripe = 0.05f * std::sin(18 * (p.x + p.y));
        const float edge = 1 - smoothstep(0.0f, 0.1f, -cell(p));
        // Both colours carry the same alpha, so the lighter edge is as translucent as the middle.
        return mix(withAlpha(shade(ground, 1 + 0.18f * p.y + stripe), a), withAlpha(shade(ground, 1.4f), a), edge * 0.6f);
    });
    // One inner outline per durability above 0, at insets of 0.14 and 0.28.
    for (int layer = 1; layer <= std::min(d, 2); ++layer) {
        const float inset = 0.14f * static_cast<float>(layer);
        c.fill([hex, inset](Vec2 p) { return std::fabs(cellShape(p, hex, inset)) - 0.018f; }, Color{1, 0.85f, 1, 0.5f});
    }
}

void paintEmpty(Canvas& c, int, bool hex) {
    const Shape cell = [hex](Vec2 p) { return cellShape(p, hex, 0.02f); };
    c.fill(cell, [&](Vec2 p) {
        const float edge = 1 - smoothstep(0.0f, 0.2f, -cell(p));
        // Recessed: the top edge in shadow, the bottom edge catching a little light.
        const float lit = edge * clamp01(-p.y);
        // The light factor is 0 in the whole upper half and grows downwards, so the sides brighten
        // gradually towards the bottom.
        return mix(Color::rgba8(6, 8, 18, 230), Color::rgba8(70, 80, 120, 200), lit * 0.5f);
    });
}

void paintPortal(Canvas& c, int d, bool, Color deep, Color bright) {
    const Shape disc = [](Vec2 p) { return circle(p, 0.9f); };
    c.glow(disc, withAlpha(bright, 0.4f), 0.1f);
    c.fill(disc, [&](Vec2 p) {
        const float r = length(p), a = std::atan2(p.y, p.x);
        // Three times the angle makes three arms, and adding the radius bends them into spirals.
        // The factor must stay a whole number, or a seam would show along the negative x axis.
        const float v = 0.5f + 0.5f * std::sin(3 * a + 10 * r);
        Color col = mix(deep, bright, v * (0.4f + 0.6f * r));
        col = mix(col, Color{1, 1, 1, 1}, clamp01(1 - r / 0.3f) * 0.9f);
        return withAlpha(col, 1 - 0.5f * smoothstep(0.7f, 0.9f, r));
    });
    c.fill([](Vec2 p) { return ring(p, 0.86f, 0.04f); }, shade(bright, 1.3f));
    // Durability 0 shows one mark and 4 shows five, spaced evenly from the top; the cap matches
    // the five skins in the table.
    const int marks = std::min(d, 4) + 1;
    for (int i = 0; i < marks; ++i) {
        const Vec2 at = rotate({0, 0.66f}, 360.0f * static_cast<float>(i) / static_cast<float>(marks));
        c.fill([at](Vec2 p) { return circle(p - at, 0.07f); }, Color{1, 1, 1, 0.95f});
    }
}

void paintPlain(Canvas& c, int, bool hex) {
    c.fill([hex](Vec2 p) { return cellShape(p, hex, 0.03f); }, Color{1, 1, 1, 0.07f});
    c.fill([hex](Vec2 p) { return std::fabs(cellShape(p, hex, 0.04f)) - 0.02f; }, Color{1, 1, 1, 0.16f});
}

// A kind without a look of its own: a tile of a hue taken from its name, brighter when stronger.
Painter tinted(std::string_view className) {
    // The hash is steady within one run, but the standard does not fix its values, so the hue can
    // differ between library implementations.
    const float hue = static_cast<float>(std::hash<std::string_view>{}(className) % 360);
    return [hue](Canvas& c, int d, bool hex) {
        const Color tint = hsv(hue, 0.55f, 0.55f + 0.1f * static_cast<float>(d), 0.85f);
        c.fill([hex](Vec2 p) { return cellShape(p, hex, 0.03f); }, [tint](Vec2 p) { return shade(tint, 1 + 0.2f * p.y); });
    };
}

// Built on the first call and not changed afterwards, so the pointers that lookOf hands out stay
// valid. Each count must reach the highest durability its painter tells apart: paintRock tests for
// 3, hence four skins.
const std::vector<PanelLook>& looks() {
    static const std::vector<PanelLook> table = {
        {"VynBasicPanel", 1, paintPlain},
        {"aPanelTemplate", 1, paintPlain},
        {"VynFrostPanel", 3, paintFrost},
        {"VynLockedPanel", 3, paintLocked},
        {"VynRockPanel", 4, paintRock},
        {"VynBlockPanel", 3, paintBlock},
        {"VynShadedPanel", 3, paintShaded},
        {"VynEmptyPanel", 1, paintEmpty},
        {"VynPortalA", 5,
         [](Canvas& c, int d, bool hex) {
             paintPortal(c, d, hex, Color::rgba8(30, 24, 110), Color::rgba8(110, 190, 255));
         }},
        {"VynPortalB", 5,
         [](Canvas& c, int d, bool hex) {
             paintPortal(c, d, hex, Color::rgba8(120, 40, 10), Color::rgba8(255, 196, 80));
         }},
    };
    return table;
}

// Null is an ordinary result: panelSkins then assumes three skins, and registerPanels takes the
// tinted tile.
const PanelLook* lookOf(std::string_view className) {
    for (const auto& look : looks())
        if (look.className == className) return &look;
    return nullptr;
}

// Durability 2 of the hexagonal rock is "panel.VynRockPanel.hex.2", the square one
// "panel.VynRockPanel.2".
std::string skinId(std::string_view className, bool hexagon, int d) {
    return "panel." + std::string(className) + (hexagon ? ".hex." : ".") + std::to_string(d);
}

}  // namespace

// The position in the result is the durability, and registerPanels relies on that when it passes
// the index to the painter.
std::vector<std::string> panelSkins(std::string_view className, bool hexagon) {
    const PanelLook* look = lookOf(className);
    const int count = look ? look->skins : 3;
    std::vector<std::string> ids;
    for (int d = 0; d < count; ++d) ids.push_back(skinId(className, hexagon, d));
    return ids;
}

void registerPanels(Tables& tables, const std::vector<std::string>& panelClasses) {
    for (const auto& className : panelClasses) {
        const PanelLook* look = lookOf(className);
        const Painter paint = look ? look->paint : tinted(className);
        for (bool hex : {false, true}) {
            const auto ids = panelSkins(className, hex);
            for (size_t d = 0; d < ids.size(); ++d) {
                // The painter, durability and cut are captured by value because the lambda
                // outlives this loop. The canvas writes to the bitmap in its destructor, at the
                // end of the lambda, and keepRound comes before any painting because it changes
                // the units the shapes are measured in.
                addSprite(tables, ids[d], [paint, d, hex](engine::Bitmap& b) {
                    Canvas c(b);
                    c.keepRound();
                    paint(c, static_cast<int>(d), hex);
                });
                addSpriteTemplate(tables, ids[d], ids[d]);
            }
        }
    }
}

}  // namespace content::art
