// The pieces: for each colour its own hue and its own silhouette (a player who cannot tell the hues
// apart still tells the shapes apart), the line pieces, bombs, the two board specials, the wildcard
// and the four treasures. All are lit from the top left, with a dark rim, a bevel and a gloss.
#include <string>

#include "content/Art.h"
#include "content/ArtParts.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Templates.h"

namespace content::art {

namespace {

// Points towards the light, up and to the left, at very nearly unit length, so its dot product
// with an outline normal runs from about -1 to 1 and can be used directly as a brightness factor.
const Vec2 light{-0.55f, 0.835f};

// A gem-like body: drop shadow, vertical light, bevel lit from the top left, dark rim, gloss. The
// middle of the body shows `base` exactly.
void paintBody(Canvas& c, const Shape& s, Color base, bool gloss = true) {
    c.glow([&](Vec2 p) { return s({p.x, p.y + 0.08f}); }, {0, 0, 0.05f, 0.32f}, 0.12f);
    // The order matters here: the shadow first, the shaded body over it, the gloss last.
    const Color rim = shade(base, 0.5f);
    c.fill(s, [&](Vec2 p) {
        const float d = s(p);
        // At y = 0 the factor is 1, which keeps the base colour unchanged in the middle; above it
        // gets lighter, below darker.
        Color col = shade(base, 1 + 0.22f * p.y);
        const float bevel = 1 - smoothstep(0.0f, 0.24f, -d);
        // Deeper than 0.24 the bevel is 0, and the test spares those pixels the extra work of
        // finding a normal. At the outline the factor goes from about 1.38 facing the light to
        // 0.62 facing away.
        if (bevel > 0) col = shade(col, 1 + 0.38f * dot(normal(s, p, 0.01f), light) * bevel);
        return mix(col, rim, 0.9f * (1 - smoothstep(0.0f, 0.07f, -d)));
    });
    if (!gloss) return;
    // The highlight is a tilted ellipse kept 0.12 inside the outline. Its alpha is 0.12 up to y =
    // 0.3 and climbs to 0.62 at y = 0.55.
    c.fill([&](Vec2 p) { return intersect(ellipse(rotate(p - Vec2{-0.27f, 0.43f}, 28), {0.33f, 0.15f}), s(p) + 0.12f); },
           [](Vec2 p) { return Color{1, 1, 1, 0.12f + 0.5f * clamp01((p.y - 0.3f) / 0.25f)}; });
}

void paintColour(Canvas& c, int colour) {
    // The colour indexes the palette without a check, so it must be from 0 to colourCount - 1,
    // even though the silhouette has a default for other numbers.
    paintBody(c, [colour](Vec2 p) { return colourShape(colour, p); }, palette()[static_cast<size_t>(colour)]);
}

// A white arrow band across the piece: the line power.
void paintLineBand(Canvas& c, Color base, bool vertical) {
    // The band is described once, lying along x, and the vertical one turns the point instead: (0,
    // 0.66) becomes (0.66, 0), so the right arrowhead appears at the top.
    auto turn = [vertical](Vec2 p) { return vertical ? Vec2{p.y, -p.x} : p; };
    const Shape band = [turn](Vec2 p) {
        p = turn(p);
        const float bar = box(p, {0.56f, 0.1f}, 0.08f);
        // The triangle points up by itself. Turning the point by 90 degrees makes it point right,
        // with its tip at 0.66 + 0.26 = 0.92.
        const float right = polygon(rotate(p - Vec2{0.66f, 0}, 90), 0.26f, 3);
        const float left = polygon(rotate(p - Vec2{-0.66f, 0}, -90), 0.26f, 3);
        return unite(bar, unite(left, right));
    };
    c.glow(band, {1, 1, 1, 0.55f}, 0.16f);
    // The dark copy, 0.05 larger, gives the white band an outline that stands out from a pale
    // piece; it has to lie beneath the band.
    c.fill([&](Vec2 p) { return band(p) - 0.05f; }, withAlpha(shade(base, 0.45f), 0.9f));
    // The highlight uses the turned point too, so it runs along one long side of the band in
    // either direction, at full strength from 0.2 off the axis.
    c.fill(band, [turn](Vec2 p) { return shade(Color{0.93f, 0.96f, 1, 1}, 1 + 0.5f * clamp01(turn(p).y * 5)); });
}

void paintBomb(Canvas& c, int colour) {
    const Color base = palette()[static_cast<size_t>(colour)];
    const Shape body = [](Vec2 p) { return circle(p - Vec2{0, -0.1f}, 0.74f); };
    // Fuse and cap behind the body's top right.
    c.fill([](Vec2 p) { return segment(p, {0.3f, 0.52f}, {0.55f, 0.8f}, 0.05f); }, Color::rgba8(196, 160, 110));
    c.fill([](Vec2 p) { return box(rotate(p - Vec2{0.3f, 0.5f}, 40), {0.16f, 0.1f}, 0.03f); }, Color::rgba8(70, 74, 90));
    // Painted after the fuse and cap so that it hides their lower ends.
    paintBody(c, body, Color::rgba8(48, 52, 70));
    c.glow([](Vec2 p) { return circle(p - Vec2{0.6f, 0.84f}, 0.06f); }, Color::rgba8(255, 210, 90, 230), 0.16f);
    c.fill([](Vec2 p) { return star(p - Vec2{0.6f, 0.84f}, 0.16f, 4, 0.3f); }, Color::rgba8(255, 250, 210));
    // The colour's emblem, so that the bomb still reads by shape and hue.
    c.fill([](Vec2 p) { return circle(p - Vec2{0, -0.1f}, 0.5f); }, withAlpha(base, 0.28f));
    // The point is scaled up by 2.3 to shrink the shape, and the result divided by 2.3 to bring it
    // back to true distances. Without the division the bevel and rim would come out 2.3 times too
    // narrow. A silhouette of 0.9 becomes about 0.39 and fits the tinted disc of 0.5.
    paintBody(c, [colour](Vec2 p) { return colourShape(colour, (p - Vec2{0, -0.1f}) * 2.3f) / 2.3f; }, base, false);
}

void paintFive(Canvas& c) {
    const Shape orb = [](Vec2 p) { return circle(p, 0.86f); };
    c.glow(orb, {1, 1, 1, 0.3f}, 0.14f);
    c.fill(orb, [&](Vec2 p) {
        const float a = std::atan2(p.y, p.x) * 180 / pi + 360;
        // Adding 360 makes the angle positive, and the floor then gives eight sectors of 45
        // degrees with one flat hue each. The sectors are numbered from 4, so the hues passed on
        // start at 195 and run past 360.
        const float facet = std::floor(a / 45);
        Color col = hsv(facet * 45 + 15, 0.72f, 0.96f);
        const float r = length(p) / 0.86f;
        // Brightness falls with the square of the radius, from 1.25 in the middle to 0.8 at the
        // edge before the vertical light is added, which makes the flat sectors look like a ball.
        col = shade(col, 1.25f - 0.45f * r * r + 0.2f * p.y);
        return mix(col, Color::rgba8(40, 36, 80), 0.85f * (1 - smoothstep(0.0f, 0.07f, -orb(p))));
    });
    const Shape core = [](Vec2 p) { return star(p, 0.46f, 6, 0.45f); };
    c.glow(core, {1, 1, 1, 0.8f}, 0.2f);
    c.fill(core, Color{1, 1, 1, 1});
    c.fill([&](Vec2 p) { return intersect(ellipse(rotate(p - Vec2{-0.3f, 0.45f}, 28), {0.3f, 0.13f}), orb(p) + 0.1f); },
           Color{1, 1, 1, 0.45f});
}

void paintSix(Canvas& c) {
    c.glow([](Vec2 p) { return circle(p, 0.7f); }, Color::rgba8(255, 200, 60, 150), 0.3f);
    // The eight-pointed body goes over a wide golden glow, and the bright core and thin ring are
    // then laid on top of its shading.
    paintBody(c, [](Vec2 p) { return star(p, 0.97f, 8, 0.64f); }, Color::rgba8(255, 190, 40));
    const Shape core = [](Vec2 p) { return circle(p, 0.3f); };
    c.glow(core, Color::rgba8(255, 255, 230, 230), 0.16f);
    c.fill(core, [](Vec2 p) { return shade(Color::rgba8(255, 244, 190), 1 + 0.4f * clamp01(p.y * 3)); });
    c.fill([](Vec2 p) { return ring(p, 0.5f, 0.025f); }, Color::rgba8(255, 250, 220, 200));
}

void paintRainbow(Canvas& c) {
    const Shape disc = [](Vec2 p) { return circle(p, 0.84f); };
    c.glow([](Vec2 p) { return circle(p - Vec2{0, -0.08f}, 0.84f); }, {0, 0, 0.05f, 0.3f}, 0.12f);
    c.fill(disc, [&](Vec2 p) {
        const float r = length(p) / 0.84f;
        // The hue runs from 330 in the middle to 30 at the edge, passing 180 halfway out, so the
        // colours form rings.
        Color col = hsv(330 - 300 * r, 0.78f, 1);
        col = shade(col, 1 + 0.2f * p.y);
        return mix(col, Color::rgba8(60, 40, 90), 0.85f * (1 - smoothstep(0.0f, 0.07f, -disc(p))));
    });
    const Shape twinkle = [](Vec2 p) { return star(p, 0.36f, 4, 0.32f); };
    c.glow(twinkle, {1, 1, 1, 0.9f}, 0.16f);
    c.fill(twinkle, Color{1, 1, 1, 1});
    c.fill([&](Vec2 p) { return intersect(ellipse(rotate(p - Vec2{-0.3f, 0.45f}, 28), {0.3f, 0.13f}), disc(p) + 0.1f); },
           Color{1, 1, 1, 0.45f});
}

// A generic special of a colour: the colour's piece with a white spark in the middle.
void paintSpecial(Canvas& c, int colour) {
    // The whole piece is painted first, so shape and hue still show around the spark.
    paintColour(c, colour);
    const Shape spark = [](Vec2 p) { return star(p, 0.42f, 4, 0.35f); };
    c.glow(spark, {1, 1, 1, 0.8f}, 0.14f);
    c.fill(spark, Color{1, 1, 1, 1});
}

// Shared by the chest's fittings, the crown and the key.
const Color gold = Color::rgba8(250, 196, 52);

void paintChest(Canvas& c) {
    const Shape base = [](Vec2 p) { return box(p - Vec2{0, -0.36f}, {0.8f, 0.4f}, 0.08f); };
    // The large corner radius rounds the top of the lid, and the cut at y = 0.04 leaves it a flat
    // lower edge, exactly where the base ends.
    const Shape lid = [](Vec2 p) { return intersect(box(p - Vec2{0, 0.2f}, {0.8f, 0.44f}, 0.34f), 0.04f - p.y); };
    // One united shape gets a single rim around the whole chest; painting lid and base separately
    // would put a dark rim along the joint as well.
    paintBody(c, [&](Vec2 p) { return unite(base(p), lid(p)); }, Color::rgba8(150, 88, 40), false);
    c.fill([&](Vec2 p) { return lid(p) + 0.05f; },
           [](Vec2 p) { return shade(Color::rgba8(186, 114, 54), 1 + 0.3f * (p.y - 0.3f)); });
    // Gold bands and the lock.
    for (float x : {-0.5f, 0.5f})
        c.fill([x](Vec2 p) { return box(p - Vec2{x, -0.06f}, {0.08f, 0.7f}, 0.02f); }, gold);
    // Covers the joint between lid and base at y = 0.04; the lock is painted after it and so sits
    // in front.
    c.fill([](Vec2 p) { return box(p - Vec2{0, 0.04f}, {0.8f, 0.05f}, 0.02f); }, shade(gold, 0.85f));
    paintBody(c, [](Vec2 p) { return box(p - Vec2{0, -0.06f}, {0.17f, 0.2f}, 0.05f); }, gold, false);
    c.fill([](Vec2 p) { return unite(circle(p - Vec2{0, -0.02f}, 0.05f), box(p - Vec2{0, -0.11f}, {0.025f, 0.07f})); },
           Color::rgba8(60, 30, 10));
}

void paintCrown(Canvas& c) {
    const Shape crown = [](Vec2 p) {
        float d = box(p - Vec2{0, -0.3f}, {0.76f, 0.34f}, 0.06f);
        for (float x : {-0.56f, 0.0f, 0.56f}) {
            // The clip stops the outer triangles at 0.78 to either side. Unclipped, the one at
            // 0.56 would reach about 1.01, well past the crown's band.
            d = unite(d, intersect(polygon(p - Vec2{x, 0.12f}, 0.52f, 3), std::fabs(p.x) - 0.78f));
            // The balls sit on the tips: a triangle centred at 0.12 with radius 0.52 ends at 0.64.
            d = unite(d, circle(p - Vec2{x, 0.66f}, 0.1f));
        }
        return d;
    };
    paintBody(c, crown, gold);
    c.fill([](Vec2 p) { return box(p - Vec2{0, -0.38f}, {0.76f, 0.05f}); }, shade(gold, 0.8f));
    const Color jewels[3] = {Color::rgba8(230, 50, 70), Color::rgba8(50, 120, 240), Color::rgba8(60, 190, 90)};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{-0.45f + 0.45f * static_cast<float>(i), -0.38f};
        paintBody(c, [at](Vec2 p) { return rhombus(p - at, {0.12f, 0.15f}); }, jewels[i], false);
    }
}

void paintJewel(Canvas& c) {
    // A tall rhombus with its top sliced off at y = 0.52. It is widest at y = 0.22, the height at
    // which the facets change and the horizontal line is drawn.
    const Shape gem = [](Vec2 p) { return intersect(rhombus(p - Vec2{0, 0.22f}, {0.88f, 1.15f}), p.y - 0.52f); };
    const Color base = Color::rgba8(80, 214, 236);
    c.glow([&](Vec2 p) { return gem({p.x, p.y + 0.08f}); }, {0, 0, 0.05f, 0.32f}, 0.12f);
    c.fill(gem, [&](Vec2 p) {
        // Facets: the table on top, crown facets beside it, pavilion facets below.
        float k;
        if (p.y > 0.22f)
            k = std::fabs(p.x) < 0.34f ? 1.25f : (p.x < 0 ? 1.1f : 0.9f);
        else
            k = p.x < -0.3f ? 1.15f : (p.x > 0.3f ? 0.75f : 0.95f - 0.2f * p.x);
        // Each facet has a nearly constant brightness k, so the borders between them stay sharp.
        // Below y = 0.22 the left is 1.15, the right 0.75, and the middle slopes from 1.01 to
        // 0.89.
        return mix(shade(base, k), shade(base, 0.45f), 0.9f * (1 - smoothstep(0.0f, 0.06f, -gem(p))));
    });
    for (float x : {-0.34f, 0.34f})
        c.fill([x](Vec2 p) { return segment(p, {x, 0.52f}, {x * 0.3f, -0.9f}, 0.012f); }, Color{1, 1, 1, 0.5f});
    c.fill([](Vec2 p) { return box(p - Vec2{0, 0.22f}, {0.86f, 0.012f}); }, Color{1, 1, 1, 0.5f});
    c.fill([](Vec2 p) { return star(p - Vec2{-0.42f, 0.38f}, 0.16f, 4, 0.3f); }, Color{1, 1, 1, 0.95f});
}

void paintKey(Canvas& c) {
    const Shape key = [](Vec2 p) {
        // The point is turned first, so the parts below can be laid out along x, with the bow on
        // the left and the teeth under the shaft.
        p = rotate(p, 40);
        // Cutting the smaller circle out of the larger one leaves the hole of the bow open, so
        // whatever lies behind the key shows through.
        const float bow = cut(circle(p - Vec2{-0.5f, 0}, 0.36f), circle(p - Vec2{-0.5f, 0}, 0.15f));
        float d = unite(bow, box(p - Vec2{0.2f, 0}, {0.5f, 0.09f}, 0.04f));
        d = unite(d, box(p - Vec2{0.56f, -0.16f}, {0.07f, 0.14f}, 0.02f));
        d = unite(d, box(p - Vec2{0.36f, -0.13f}, {0.06f, 0.1f}, 0.02f));
        return d;
    };
    paintBody(c, key, gold);
}

// Builds names such as "piece.bomb.3". Both pieceSkins and registerPieces go through it, which
// keeps the ids they use the same.
std::string id(const std::string& kind, int k) { return "piece." + kind + "." + std::to_string(k); }

}  // namespace

namespace {

// The silhouettes follow the palette's order, so case 0 has the first colour. Subtracting a
// constant from a distance grows the shape and rounds its corners, as for the star, triangle and
// hexagon; the small shifts balance shapes that are not symmetric from top to bottom.
float baseShape(int colour, Vec2 p) {
    switch (colour) {
        case 0: return circle(p, 0.86f);
        case 1: return rhombus(p, {0.8f, 0.96f});
        case 2: return box(p, {0.8f, 0.8f}, 0.24f);
        case 3: return star(p - Vec2{0, -0.08f}, 0.98f, 5, 0.52f) - 0.02f;
        case 4: return polygon(p - Vec2{0, -0.17f}, 0.95f, 3) - 0.08f;
        case 5: return polygon(p, 0.86f, 6) - 0.05f;
        case 6: return drop(p, {0, -0.3f}, 0.58f, 0.05f, 1.16f);
        case 7: return heart(p - Vec2{0, 0.04f}, 0.95f);
        default: {
            // Four discs around a central one, blended so that no crease shows where they meet.
            // This serves the last colour and any number without a case.
            float d = circle(p, 0.38f);
            for (Vec2 o : {Vec2{0.44f, 0}, Vec2{-0.44f, 0}, Vec2{0, 0.44f}, Vec2{0, -0.44f}})
                d = blend(d, circle(p - o, 0.44f), 0.12f);
            return d;
        }
    }
}

}  // namespace

float colourShape(int colour, Vec2 p) {
    // Drawn a little larger than ±0.9, leaving room for the shadow.
    constexpr float grow = 1.07f;
    // Dividing the point enlarges the shape, and multiplying the result keeps it a distance: the
    // circle of 0.86 becomes one of about 0.92 with its rim width unchanged.
    return baseShape(colour, p * (1 / grow)) * grow;
}

const std::array<Color, colourCount>& palette() {
    // The order must match the cases of baseShape. A list shorter than colourCount would still
    // compile and leave the remaining colours at their defaults.
    static const std::array<Color, colourCount> colours = {
        Color::rgba8(232, 56, 66),   Color::rgba8(48, 118, 240), Color::rgba8(58, 188, 80),
        Color::rgba8(250, 204, 42),  Color::rgba8(150, 82, 224), Color::rgba8(250, 134, 34),
        Color::rgba8(36, 200, 222),  Color::rgba8(246, 104, 182), Color::rgba8(226, 230, 240),
    };
    return colours;
}

std::vector<std::string> pieceSkins(std::string_view className, bool special) {
    // The flag decides just for classes not named below; a known class name overrides it.
    std::string kind = special ? "special" : "colour";
    if (className == "VynHorizontalPiece") kind = "lineH";
    if (className == "VynVerticalPiece") kind = "lineV";
    if (className == "VynBombPiece") kind = "bomb";
    if (className == "VynSpecialFive") kind = "five";
    if (className == "VynSpecialSix") kind = "six";
    if (className == "VynRainbowPiece") kind = "rainbow";
    // Treasures have four pictures, one per kind, and the index is then a treasure and not a
    // colour. Each kind and count here must match what registerPieces adds.
    const int count = className == "VynTreasurePiece" ? 4 : colourCount;
    if (className == "VynTreasurePiece") kind = "treasure";
    std::vector<std::string> ids;
    for (int k = 0; k < count; ++k) ids.push_back(id(kind, k));
    return ids;
}

void registerPieces(Tables& tables) {
    // Registers a sprite and a template under one name, so an id from pieceSkins finds either. The
    // painter is captured by value because it is used after this function has returned.
    auto add = [&tables](const std::string& name, std::function<void(Canvas&)> paint, const std::string& tag = {}) {
        addSprite(tables, name, [paint](engine::Bitmap& b) {
            Canvas c(b);
            c.keepRound();
            paint(c);
        });
        // An existing template of that name is kept, so a second registration does not replace it.
        if (tables.templates.has(name)) return;
        tables.templates.add(name, [name, tag](engine::GameObject& o) {
            o.addComponent<engine::SpriteRenderer>()->sprite = name;
            if (!tag.empty()) o.setTag(tag);
        });
    };
    for (int k = 0; k < colourCount; ++k) {
        const Color base = palette()[static_cast<size_t>(k)];
        add(id("colour", k), [k](Canvas& c) { paintColour(c, k); });
        add(id("lineH", k), [k, base](Canvas& c) {
            paintColour(c, k);
            paintLineBand(c, base, false);
        });
        add(id("lineV", k), [k, base](Canvas& c) {
            paintColour(c, k);
            paintLineBand(c, base, true);
        });
        add(id("bomb", k), [k](Canvas& c) { paintBomb(c, k); });
        // These three pictures are the same for each colour, yet are registered under every number
        // because pieceSkins lists one id per colour for them.
        add(id("five", k), paintFive);
        add(id("six", k), paintSix);
        add(id("rainbow", k), paintRainbow);
        add(id("special", k), [k](Canvas& c) { paintSpecial(c, k); });
    }
    // The level rules count a collected treasure by its visual's tag, "1" to "4".
    const std::function<void(Canvas&)> treasures[4] = {paintChest, paintCrown, paintJewel, paintKey};
    // The tag is one more than the index, so "piece.treasure.0", the chest, is tagged "1" and the
    // key "4".
    for (int k = 0; k < 4; ++k) add(id("treasure", k), treasures[k], std::to_string(k + 1));
}

}  // namespace content::art
