// The look of the in-level screen and the menus: panels, buttons and counter tiles painted at the
// size of their rectangle (so corners stay round at any size), stars, marks, clouds and icons.
// Pictures meant to be tinted by an Image's colour are painted white.
#include <functional>
#include <string>

#include "content/ArtParts.h"

namespace content::art {

namespace {

// Half the picture's extent in shape units, after keepRound (the shorter side spans ±1).
Vec2 halfOf(const Canvas& c) {
    // With keepRound the shorter side is 2 units long, so a 200 by 100 picture has pixels of 0.02
    // units and gives {2, 1}. Painters place edges from this result, which keeps insets and corner
    // radii equal in size on both axes.
    return {static_cast<float>(c.width()) * c.pixel() / 2, static_cast<float>(c.height()) * c.pixel() / 2};
}

// Shapes are distance functions, negative inside and growing outwards, so the depth below the
// outline is -panel(p). The layers go down in order: shadow first, then the body over it.
void paintPanel(Canvas& c) {
    const Vec2 h = halfOf(c);
    const float corner = 0.22f;
    // At h = {2, 1} the box reaches {1.95, 0.95} and keeps its 0.22 corner. The 0.05 inset leaves
    // a margin in which the shadow can show.
    const Shape panel = [h, corner](Vec2 p) { return box(p, {h.x - 0.05f, h.y - 0.05f}, corner); };
    // Sampling the shape at p.y + 0.03 moves it down by 0.03: the panel's lower edge at -0.95
    // appears at -0.98.
    c.glow([&](Vec2 p) { return panel({p.x, p.y + 0.03f}); }, {0, 0, 0, 0.45f}, 0.06f);
    c.fill(panel, [&](Vec2 p) {
        // The rim weight is 1 on the outline and fades to 0 at a depth of 0.035.
        const float edge = 1 - smoothstep(0.0f, 0.035f, -panel(p));
        // Runs from 0 at the bottom edge to 1 at the top, so the body lightens upwards.
        const float t = clamp01(0.5f + 0.5f * p.y / h.y);
        return mix(Color{0.82f + 0.12f * t, 0.84f + 0.12f * t, 0.9f + 0.1f * t, 1}, Color{1, 1, 1, 1}, edge);
    });
}

// Stacks four layers whose order matters: shadow, darker lip, face, then gloss. Painting the lip
// after the face would cover the face's lower edge.
void paintButton(Canvas& c) {
    const Vec2 h = halfOf(c);
    // The radius equals the half height left after the 0.06 inset, so the short ends become full
    // half circles. At h = {2, 1} the box is {1.94, 0.94} with radius 0.94.
    const float r = std::min(h.x, h.y) - 0.06f;
    const Shape pill = [h, r](Vec2 p) { return box(p, {h.x - 0.06f, h.y - 0.06f}, r); };
    c.glow([&](Vec2 p) { return pill({p.x, p.y + 0.06f}); }, {0, 0, 0, 0.4f}, 0.08f);
    // A darker lip below gives the button its depth.
    c.fill([&](Vec2 p) { return pill({p.x, p.y + 0.05f}); }, Color{0.62f, 0.62f, 0.66f, 1});
    // Adding 0.02 to a distance shrinks the shape by that much on its whole outline, and the shift
    // lifts it by 0.03. With h.y = 1 the face ends at -0.89 while the lip reaches -0.99, so 0.1 of
    // the lip stays visible below.
    c.fill([&](Vec2 p) { return pill({p.x, p.y - 0.03f}) + 0.02f; }, [&](Vec2 p) {
        const float t = clamp01(0.5f + 0.5f * p.y / h.y);
        return Color{0.86f + 0.14f * t, 0.86f + 0.14f * t, 0.88f + 0.12f * t, 1};
    });
    // The second operand is negative where p.y is above 0.1, which limits the gloss to the upper
    // part of a face shrunk by 0.1.
    c.fill([&](Vec2 p) { return intersect(pill({p.x, p.y - 0.03f}) + 0.1f, -p.y + 0.1f); }, Color{1, 1, 1, 0.45f});
}

// Flat counterpart of the panel: no shadow, and a rim 0.05 deep.
void paintTile(Canvas& c) {
    const Vec2 h = halfOf(c);
    const Shape tile = [h](Vec2 p) { return box(p, {h.x - 0.04f, h.y - 0.04f}, 0.25f); };
    c.fill(tile, [&](Vec2 p) {
        const float edge = 1 - smoothstep(0.0f, 0.05f, -tile(p));
        // The stronger of two lightenings wins: the white rim, or a tint that grows from 0 at mid
        // height to 0.2 at the top. Below the middle the clamp makes the tint 0.
        return mix(Color{0.9f, 0.9f, 0.95f, 1}, Color{1, 1, 1, 1}, std::max(edge, clamp01(p.y / h.y) * 0.2f));
    });
}

void paintCheck(Canvas& c) {
    const Shape disc = [](Vec2 p) { return circle(p, 0.9f); };
    c.fill(disc, [&](Vec2 p) {
        // The brightness factor follows the height, from 0.73 at the disc's bottom to 1.27 at its
        // top, before the dark green rim is mixed in.
        return mix(shade(Color::rgba8(70, 200, 100), 1 + 0.3f * p.y), Color::rgba8(30, 120, 50), 1 - smoothstep(0.0f, 0.1f, -disc(p)));
    });
    // Both strokes share the point {-0.1, -0.32}, so their thick ends overlap and the tick has no
    // gap at its bend.
    c.fill([](Vec2 p) { return unite(segment(p, {-0.42f, 0.02f}, {-0.1f, -0.32f}, 0.12f), segment(p, {-0.1f, -0.32f}, {0.45f, 0.36f}, 0.12f)); },
           Color{1, 1, 1, 1});
}

void paintStar(Canvas& c, bool earned) {
    // Subtracting 0.04 from the distance grows the star by that amount and softens its points.
    const Shape s = [](Vec2 p) { return star(p - Vec2{0, -0.06f}, 0.95f, 5, 0.5f) - 0.04f; };
    if (earned) {
        c.glow(s, Color::rgba8(255, 220, 90, 130), 0.15f);
        c.fill(s, [&](Vec2 p) {
            return mix(shade(Color::rgba8(255, 200, 40), 1 + 0.3f * p.y), Color::rgba8(190, 110, 10), 1 - smoothstep(0.0f, 0.08f, -s(p)));
        });
        // Intersecting with the star shrunk by 0.1 keeps the gloss off the rim, even where the
        // ellipse reaches past an arm.
        c.fill([&](Vec2 p) { return intersect(s(p) + 0.1f, ellipse(p - Vec2{-0.2f, 0.3f}, {0.3f, 0.14f})); }, Color{1, 1, 1, 0.5f});
    } else {
        c.fill(s, Color{0.1f, 0.1f, 0.2f, 0.45f});
        // Folding the distance around -0.04 turns the solid star into a line: the result is
        // negative for depths between 0 and 0.08, so the outline lies wholly inside the filled
        // shape.
        c.fill([&](Vec2 p) { return std::fabs(s(p) + 0.04f) - 0.04f; }, Color{1, 1, 1, 0.5f});
    }
}

// Unlike the panels, the cloud stretches with its rectangle: its parts are laid out in coordinates
// that run from -1 to 1 on both axes.
void paintCloud(Canvas& c) {
    const Vec2 h = halfOf(c);
    const Shape cloud = [h](Vec2 p) {
        p = {p.x / h.x, p.y / h.y};
        float d = box(p - Vec2{0, -0.35f}, {0.82f, 0.3f}, 0.3f);
        for (Vec2 at : {Vec2{-0.45f, -0.05f}, Vec2{0.05f, 0.2f}, Vec2{0.5f, -0.05f}})
            d = unite(d, circle(p - at, 0.45f));
        // Brings the normalised distance back to shape units by the shorter half. On a wide
        // picture this understates sideways distances, so the glow spreads further left and right
        // than up and down.
        return d * std::min(h.x, h.y);
    };
    c.glow(cloud, Color{0.4f, 0.45f, 0.6f, 0.3f}, 0.1f);
    c.fill(cloud, [&](Vec2 p) { return shade(Color{0.95f, 0.97f, 1, 1}, 1 - 0.08f * clamp01(-p.y / h.y)); });
}

// Icons: white on transparent, drawn in a square.
void icon(Canvas& c, const Shape& s) {
    // The dark, slightly lowered shadow goes under the white shape so that the icon keeps an edge
    // on a light background.
    c.glow([&](Vec2 p) { return s({p.x, p.y + 0.06f}); }, {0, 0, 0, 0.35f}, 0.08f);
    c.fill(s, Color{1, 1, 1, 1});
}

// The bars span 0.16 to 0.44 on either side of the centre, which leaves a gap of 0.32 between
// them.
float pauseIcon(Vec2 p) { return unite(box(p - Vec2{-0.3f, 0}, {0.14f, 0.6f}, 0.06f), box(p - Vec2{0.3f, 0}, {0.14f, 0.6f}, 0.06f)); }
// The point is rotated, not the shape. Taking 0.06 off the distance afterwards grows the triangle
// and rounds its corners.
float playIcon(Vec2 p) { return polygon(rotate(p - Vec2{0.08f, 0}, 90), 0.68f, 3) - 0.06f; }
float closeIcon(Vec2 p) {
    return unite(segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f), segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.13f));
}
float retryIcon(Vec2 p) {
    // A ring open at the top right, with an arrowhead where it ends.
    const float arc = intersect(ring(p, 0.52f, 0.12f), p.x > 0 && p.y > 0 ? std::min(p.x, p.y) : -1.0f);
    // The ring's lower open end lies on the x axis at 0.52, so the arrowhead is centred just above
    // it.
    return unite(arc, polygon(p - Vec2{0.52f, 0.12f}, 0.3f, 3));
}
float homeIcon(Vec2 p) {
    const float roof = polygon(p - Vec2{0, 0.28f}, 0.62f, 3) - 0.04f;
    // The doorway spans -0.66 to -0.22 while the walls end at -0.64, so the cut passes through the
    // bottom edge and leaves no strip under the door.
    const float walls = cut(box(p - Vec2{0, -0.3f}, {0.44f, 0.34f}, 0.04f), box(p - Vec2{0, -0.44f}, {0.13f, 0.22f}));
    return unite(roof, walls);
}
float nextIcon(Vec2 p) {
    // The 0.04 is taken off the united distance, so both triangles grow and soften alike.
    return unite(polygon(rotate(p - Vec2{-0.18f, 0}, 90), 0.48f, 3), polygon(rotate(p - Vec2{0.3f, 0}, 90), 0.48f, 3)) - 0.04f;
}
float musicIcon(Vec2 p) {
    float d = unite(ellipse(rotate(p - Vec2{-0.32f, -0.45f}, 20), {0.2f, 0.15f}), ellipse(rotate(p - Vec2{0.36f, -0.32f}, 20), {0.2f, 0.15f}));
    // The stems start at the height of their note heads, -0.45 and -0.32, and end within the
    // slanted beam added below.
    d = unite(d, box(p - Vec2{-0.16f, 0.05f}, {0.055f, 0.5f}));
    d = unite(d, box(p - Vec2{0.52f, 0.18f}, {0.055f, 0.5f}));
    d = unite(d, segment(p, {-0.16f, 0.52f}, {0.52f, 0.66f}, 0.09f));
    return d;
}
float soundIcon(Vec2 p) {
    float d = unite(box(p - Vec2{-0.42f, 0}, {0.16f, 0.2f}, 0.03f), polygon(rotate(p - Vec2{-0.12f, 0}, -90), 0.5f, 3) - 0.02f);
    // Subtracting p.x keeps the part of the ring to the right of 0.2. The wider ring starts at
    // 0.34, which makes the two arcs look like spreading waves.
    d = unite(d, intersect(ring(p - Vec2{0.05f, 0}, 0.42f, 0.06f), 0.2f - p.x));
    d = unite(d, intersect(ring(p - Vec2{0.05f, 0}, 0.64f, 0.06f), 0.34f - p.x));
    return intersect(d, std::fabs(p.y) - 0.72f);
}
float timeIcon(Vec2 p) {
    float d = ring(p, 0.58f, 0.1f);
    d = unite(d, segment(p, {0, 0}, {0, 0.36f}, 0.08f));
    d = unite(d, segment(p, {0, 0}, {0.28f, -0.1f}, 0.08f));
    return unite(d, box(p - Vec2{0, 0.74f}, {0.16f, 0.07f}, 0.03f));
}
float movesIcon(Vec2 p) {
    // A finger's trail: three dots joined into a bent chain.
    float d = 1e9f;
    // The loop joins neighbouring points, so three points need two segments. The dots are larger
    // than the line and hide its joints.
    const Vec2 points[3] = {{-0.5f, -0.4f}, {0.0f, 0.1f}, {0.5f, -0.2f}};
    for (int i = 0; i < 2; ++i) d = unite(d, segment(p, points[i], points[i + 1], 0.07f));
    for (Vec2 at : points) d = unite(d, circle(p - at, 0.2f));
    return d;
}
// Draws the closed outline as strokes of 0.06, then answers separately for points in the interior,
// which the strokes alone would leave hollow.
float boosterIcon(Vec2 p) {
    // A lightning bolt.
    const Vec2 bolt[6] = {{0.12f, 0.75f}, {-0.38f, -0.05f}, {0.02f, -0.05f}, {-0.14f, -0.75f}, {0.38f, 0.12f}, {-0.02f, 0.12f}};
    float d = 1e9f;
    // The modulo joins the last corner back to the first: i = 5 gives the segment from bolt[5] to
    // bolt[0].
    for (int i = 0; i < 6; ++i) d = unite(d, segment(p, bolt[i], bolt[(i + 1) % 6], 0.06f));
    // Filled: inside the two triangles of the bolt.
    auto inTriangle = [](Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
        // The cross product's sign tells on which side of the line from u to v the point w lies.
        auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
        const float s1 = side(a, b, q), s2 = side(b, c, q), s3 = side(c, a, q);
        // Accepting all signs positive or all negative makes the test independent of the order in
        // which a triangle's corners are given.
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    };
    if (inTriangle(p, bolt[0], bolt[1], bolt[2]) || inTriangle(p, bolt[0], bolt[2], bolt[5]) ||
        inTriangle(p, bolt[3], bolt[4], bolt[5]) || inTriangle(p, bolt[3], bolt[5], bolt[2]))
        return -0.01f;
    // Points outside the triangles keep the distance to the strokes; points inside them got a
    // constant -0.01, which means inside but is not a measured depth.
    return d;
}

float lockIcon(Vec2 p) {
    // Negating the height above 0.12 keeps the upper half of the ring as the shackle.
    const float shackle = intersect(ring(p - Vec2{0, 0.12f}, 0.34f, 0.1f), -(p.y - 0.12f));
    const float body = box(p - Vec2{0, -0.3f}, {0.52f, 0.4f}, 0.1f);
    // The keyhole is cut out of the body, not painted, so the background shows through it.
    const float keyhole = unite(circle(p - Vec2{0, -0.22f}, 0.1f), box(p - Vec2{0, -0.38f}, {0.045f, 0.14f}));
    return unite(cut(body, keyhole), cut(shackle, body));
}
// A square board: a frame around a two-by-two grid of cells.
float squareBoardIcon(Vec2 p) {
    // The frame is 0.14 thick. The cells reach from 0.06 to 0.46, leaving 0.12 between them and
    // 0.14 to the frame.
    float d = cut(box(p, {0.74f, 0.74f}, 0.12f), box(p, {0.6f, 0.6f}, 0.06f));
    for (Vec2 at : {Vec2{-0.26f, 0.26f}, Vec2{0.26f, 0.26f}, Vec2{-0.26f, -0.26f}, Vec2{0.26f, -0.26f}})
        d = unite(d, box(p - at, {0.2f, 0.2f}, 0.05f));
    return d;
}
// A hexagonal board: a hexagon's outline around a hexagonal cell.
float hexagonBoardIcon(Vec2 p) {
    const float outline = cut(hexagonFlat(p, 0.8f), hexagonFlat(p, 0.64f));
    return unite(outline, hexagonFlat(p, 0.36f));
}
// A thin rounded frame, what marks the armed booster.
float frameIcon(Vec2 p) { return cut(box(p, {0.94f, 0.94f}, 0.2f), box(p, {0.84f, 0.84f}, 0.14f)); }
// An empty check box: its frame.
float boxIcon(Vec2 p) { return cut(box(p, {0.8f, 0.8f}, 0.2f), box(p, {0.6f, 0.6f}, 0.1f)); }
// A phone shaking: its body, and a short stroke either side.
float vibrateIcon(Vec2 p) {
    // The screen sits 0.04 above the middle, so the rim is 0.14 at the top and 0.22 at the bottom.
    const float phone = cut(box(p, {0.3f, 0.56f}, 0.1f), box(p - Vec2{0, 0.04f}, {0.18f, 0.38f}, 0.03f));
    float strokes = 1e9f;
    for (float x : {-0.52f, 0.52f}) strokes = unite(strokes, segment(p, {x, -0.24f}, {x, 0.24f}, 0.07f));
    // The outer strokes are half as tall as the inner ones, so the shaking seems to fade outwards.
    for (float x : {-0.72f, 0.72f}) strokes = unite(strokes, segment(p, {x, -0.12f}, {x, 0.12f}, 0.06f));
    return unite(phone, strokes);
}
float gamesIcon(Vec2 p) {
    float d = 1e9f;
    for (Vec2 at : {Vec2{-0.3f, 0.3f}, Vec2{0.3f, 0.3f}, Vec2{-0.3f, -0.3f}, Vec2{0.3f, -0.3f}})
        d = unite(d, box(p - at, {0.22f, 0.22f}, 0.08f));
    return d;
}
float policyIcon(Vec2 p) {
    // A page with its corner folded and three lines of text.
    const float page = cut(box(p, {0.46f, 0.62f}, 0.06f), circle(p - Vec2{0.46f, 0.62f}, 0.3f));
    float lines = 1e9f;
    for (float y : {0.18f, -0.06f, -0.3f}) lines = unite(lines, box(p - Vec2{-0.02f, y}, {0.28f, 0.045f}));
    // The text lines are holes in the page, since a one-colour icon cannot show them as a second
    // colour.
    return cut(page, lines);
}
float backIcon(Vec2 p) {
    // The shaft and both barbs start at {-0.5, 0}, which closes the arrow's tip.
    return unite(segment(p, {-0.5f, 0}, {0.5f, 0}, 0.12f),
                 unite(segment(p, {-0.5f, 0}, {-0.1f, 0.42f}, 0.12f), segment(p, {-0.5f, 0}, {-0.1f, -0.42f}, 0.12f)));
}
float rateIcon(Vec2 p) { return star(p - Vec2{0, -0.04f}, 0.75f, 5, 0.5f) - 0.04f; }
float shopIcon(Vec2 p) {
    // A bag with its handle.
    const float bag = box(p - Vec2{0, -0.18f}, {0.5f, 0.44f}, 0.12f);
    // Keeps the half of the ring above its own centre at 0.26.
    const float handle = intersect(ring(p - Vec2{0, 0.26f}, 0.26f, 0.08f), 0.26f - p.y);
    return unite(bag, cut(handle, bag));
}
float shovelIcon(Vec2 p) {
    // A spade's blade on a slanted handle with a grip across its end.
    const float blade = box(p - Vec2{-0.3f, -0.3f}, {0.26f, 0.3f}, 0.14f);
    const float handle = segment(p, {-0.2f, -0.15f}, {0.42f, 0.5f}, 0.08f);
    // The grip crosses the handle nearly at a right angle, and its middle {0.43, 0.5} lies at the
    // handle's end.
    const float grip = segment(p, {0.26f, 0.66f}, {0.6f, 0.34f}, 0.08f);
    return unite(blade, unite(handle, grip));
}
float plusIcon(Vec2 p) {
    return unite(segment(p, {-0.55f, 0}, {0.55f, 0}, 0.16f), segment(p, {0, -0.55f}, {0, 0.55f}, 0.16f));
}
float giftIcon(Vec2 p) {
    // A wrapped box with a ribbon across it and a bow on its lid.
    const float parcel = unite(box(p - Vec2{0, -0.28f}, {0.5f, 0.36f}, 0.05f), box(p - Vec2{0, 0.16f}, {0.6f, 0.12f}, 0.04f));
    const float ribbon = box(p - Vec2{0, -0.1f}, {0.07f, 0.6f});
    const float bow = unite(ellipse(rotate(p - Vec2{-0.2f, 0.44f}, -30), {0.2f, 0.12f}),
                            ellipse(rotate(p - Vec2{0.2f, 0.44f}, 30), {0.2f, 0.12f}));
    // The bow joins after the ribbon is cut, otherwise the ribbon's slot would split it too.
    return unite(cut(parcel, ribbon), bow);
}

// A world's card: a raised tile with a lighter band at its top for the title.
void paintCard(Canvas& c) {
    const Vec2 h = halfOf(c);
    const Shape card = [h](Vec2 p) { return box(p, {h.x - 0.06f, h.y - 0.06f}, 0.2f); };
    c.glow([&](Vec2 p) { return card({p.x, p.y + 0.05f}); }, {0, 0, 0, 0.45f}, 0.07f);
    c.fill(card, [&](Vec2 p) {
        const float edge = 1 - smoothstep(0.0f, 0.04f, -card(p));
        const float t = clamp01(0.5f + 0.5f * p.y / h.y);
        return mix(Color{0.72f + 0.2f * t, 0.72f + 0.2f * t, 0.76f + 0.2f * t, 1}, Color{1, 1, 1, 1}, edge * 0.8f);
    });
    // The band starts 0.42 below the top edge whatever the card's height. With h.y = 1 it covers
    // 0.58 to 0.88, as the card shrunk by 0.06 closes it at the top.
    c.fill([&](Vec2 p) { return intersect(card(p) + 0.06f, (h.y - 0.42f) - p.y); }, Color{1, 1, 1, 0.28f});
}

// The menus' backdrop: a soft vertical gradient with a few large faint circles.
void paintBackdrop(Canvas& c) {
    const Vec2 h = halfOf(c);
    // A constant -1 counts as inside everywhere, so the gradient reaches the picture's borders
    // without corners or margin.
    c.fill([](Vec2) { return -1.0f; }, [&](Vec2 p) {
        const float t = clamp01(0.5f + 0.5f * p.y / h.y);
        return Color{0.55f + 0.45f * t, 0.55f + 0.45f * t, 0.62f + 0.38f * t, 1};
    });
    const Vec2 spots[] = {{-0.7f, 0.55f}, {0.8f, 0.1f}, {-0.3f, -0.7f}, {0.5f, -0.95f}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        const Vec2 at{spots[i].x * h.x, spots[i].y * h.y};
        // Sizes repeat after three spots. With a shorter half of 1 the radii are 0.448, 0.608,
        // 0.768 and again 0.448.
        const float r = (0.28f + 0.1f * static_cast<float>(i % 3)) * std::min(h.x, h.y) * 1.6f;
        c.fill([at, r](Vec2 p) { return circle(p - at, r); }, Color{1, 1, 1, 0.07f});
    }
}

// Carries its own golds instead of white, so it goes through a painter of its own and not through
// the white icon path.
void paintCoin(Canvas& c) {
    const Shape s = [](Vec2 p) { return circle(p, 0.88f); };
    c.glow([&](Vec2 p) { return s({p.x, p.y + 0.06f}); }, {0, 0, 0, 0.35f}, 0.08f);
    c.fill(s, [&](Vec2 p) {
        return mix(shade(Color::rgba8(255, 206, 60), 1 + 0.3f * p.y), Color::rgba8(180, 110, 20), 1 - smoothstep(0.0f, 0.12f, -s(p)));
    });
    c.fill([](Vec2 p) { return ring(p, 0.6f, 0.05f); }, Color::rgba8(210, 140, 30));
    c.fill([](Vec2 p) { return star(p, 0.4f, 5, 0.5f); }, Color::rgba8(255, 244, 180));
}

}  // namespace

// Registers a painter under each sprite name. The wrapper makes a Canvas on the bitmap and calls
// keepRound before painting; halfOf and the fixed sizes above rely on that order.
void registerUi(Tables& tables) {
    // The painter is copied into the sprite's closure, so the closure does not depend on locals of
    // this function.
    auto add = [&tables](const std::string& name, std::function<void(Canvas&)> paint) {
        addSprite(tables, name, [paint](engine::Bitmap& b) {
            Canvas c(b);
            c.keepRound();
            paint(c);
        });
    };
    add("ui.panel", paintPanel);
    add("ui.button", paintButton);
    add("ui.tile", paintTile);
    add("ui.check", paintCheck);
    add("ui.star", [](Canvas& c) { paintStar(c, true); });
    add("ui.star.empty", [](Canvas& c) { paintStar(c, false); });
    add("ui.cloud", paintCloud);
    add("ui.icon.coin", paintCoin);
    add("ui.card", paintCard);
    add("ui.dot", [](Canvas& c) { c.fill([](Vec2 p) { return circle(p, 0.85f); }, Color{1, 1, 1, 1}); });
    add("ui.backdrop", paintBackdrop);
    // Plain function pointers suffice because the shapes hold no state. A new icon needs a
    // function from point to distance and a row here.
    const std::pair<const char*, float (*)(Vec2)> icons[] = {
        {"ui.icon.pause", pauseIcon}, {"ui.icon.play", playIcon},   {"ui.icon.close", closeIcon},
        {"ui.icon.retry", retryIcon}, {"ui.icon.home", homeIcon},   {"ui.icon.next", nextIcon},
        {"ui.icon.music", musicIcon}, {"ui.icon.sound", soundIcon}, {"ui.icon.time", timeIcon},
        {"ui.icon.moves", movesIcon}, {"ui.icon.booster", boosterIcon}, {"ui.icon.lock", lockIcon},
        {"ui.icon.games", gamesIcon}, {"ui.icon.policy", policyIcon}, {"ui.icon.back", backIcon},
        {"ui.icon.rate", rateIcon},   {"ui.icon.shop", shopIcon},   {"ui.icon.shovel", shovelIcon},
        {"ui.icon.plus", plusIcon},   {"ui.icon.gift", giftIcon},   {"ui.icon.square", squareBoardIcon},
        {"ui.icon.hexagon", hexagonBoardIcon}, {"ui.icon.vibrate", vibrateIcon}, {"ui.icon.box", boxIcon},
        {"ui.icon.frame", frameIcon},
    };
    // The initialised capture copies the pointer out of the structured binding, so the closure
    // does not refer to the loop variable.
    for (const auto& [name, shape] : icons) add(name, [shape = shape](Canvas& c) { icon(c, shape); });
}

}  // namespace content::art
