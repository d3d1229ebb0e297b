/*
 * Paints shapes into a bitmap from signed distances, negative inside the outline and positive
 * outside. A Canvas maps each pixel centre to coordinates with y up, asks the shape for its
 * distance there, turns that into coverage and blends the colour into a float buffer of its own.
 * The bitmap is written when the Canvas is destroyed, so it must outlive the Canvas and holds no
 * result before then. keepRound changes the scale of whatever is painted after it, so it belongs
 * before the first stroke.
 */
#include "content/ArtPaint.h"

namespace content::art {

// Up to 1 the factor darkens by multiplying; above 1 it mixes towards white. So 0.5 halves each
// channel, 1.3 goes 30 % of the way to white, and 2 or more is plain white. Alpha stays as it was.
Color shade(Color c, float k) {
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    return mix(c, {1, 1, 1, c.a}, clamp01(k - 1));
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Color hsv(float hue, float s, float v, float alpha) {
    hue = std::fmod(hue, 360.0f);
    if (hue < 0) hue += 360;
    // Hue 90 with s 0.7 and v 1 gives c = 0.7, x = 0.35 and m = 0.3, hence {0.65, 1, 0.3}.
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    // A tiny negative hue can round to exactly 360 after the wrap above; the modulo sends that
    // sixth sector back to red.
    switch (static_cast<int>(hue / 60) % 6) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, alpha};
}

float circle(Vec2 p, float r) { return length(p) - r; }

// b is the half size with the rounding included: the box is shrunk by corner and then grown back,
// so larger corners do not widen it.
float box(Vec2 p, Vec2 b, float corner) {
    const Vec2 q{std::fabs(p.x) - b.x + corner, std::fabs(p.y) - b.y + corner};
    return length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// r reaches to the corners, not to the sides, and one corner points along +y. The angle is folded
// into a single side's sector, so one edge is measured for them all.
float polygon(Vec2 p, float r, int sides) {
    const float an = pi / static_cast<float>(sides);
    const Vec2 acs{std::cos(an), std::sin(an)};
    float bn = std::fmod(std::atan2(p.x, p.y), 2 * an);
    if (bn < 0) bn += 2 * an;
    bn -= an;
    const float l = length(p);
    Vec2 q{l * std::cos(bn), l * std::fabs(std::sin(bn))};
    q = q - acs * r;
    q.y += std::clamp(-q.y, 0.0f, r * acs.y);
    return length(q) * (q.x < 0 ? -1.0f : 1.0f);
}

float star(Vec2 p, float r, int points, float inner) {
    // Folded into half a tip's sector: the tip on +y, the inner corner on the sector's edge.
    const float an = pi / static_cast<float>(points);
    float bn = std::fmod(std::atan2(p.x, p.y) + an, 2 * an);
    if (bn < 0) bn += 2 * an;
    bn -= an;
    const float l = length(p);
    const Vec2 q{l * std::fabs(std::sin(bn)), l * std::cos(bn)};
    const Vec2 tip{0, r}, corner{r * inner * std::sin(an), r * inner * std::cos(an)};
    const Vec2 e = corner - tip, w = q - tip;
    const float h = std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
    const float d = length(w - e * h);
    return e.x * w.y - e.y * w.x > 0 ? d : -d;
}

float heart(Vec2 p, float size) {
    // Fitted so that the heart spans about ±size across and is centred on the origin.
    p = {std::fabs(p.x) / size * 0.62f, p.y / size * 0.62f + 0.5f};
    auto dot2 = [](Vec2 v) { return dot(v, v); };
    float d;
    if (p.y + p.x > 1.0f) {
        d = std::sqrt(dot2(p - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
    } else {
        const float m = 0.5f * std::max(p.x + p.y, 0.0f);
        d = std::sqrt(std::min(dot2(p - Vec2{0.0f, 1.0f}), dot2(p - Vec2{m, m}))) * (p.x - p.y < 0 ? -1.0f : 1.0f);
    }
    // The distance was measured in the scaled space, so it is scaled back to the caller's units;
    // otherwise edge softness would change with size.
    return d * size / 0.62f;
}

float drop(Vec2 p, Vec2 bottom, float r1, float r2, float h) {
    p = p - bottom;
    p.x = std::fabs(p.x);
    // h must be at least the difference of the radii, or the root is taken of a negative number
    // and the result is NaN.
    const float b = (r1 - r2) / h, a = std::sqrt(1 - b * b);
    // The position along the slanted side decides which part is nearest: the bottom circle, the
    // top circle or the straight flank between them.
    const float k = dot(p, {-b, a});
    if (k < 0) return length(p) - r1;
    if (k > a * h) return length(p - Vec2{0, h}) - r2;
    return dot(p, {a, b}) - r1;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor covers a == b, where h becomes 0 and the segment turns into a
    // circle round a.
    const float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return length(pa - ba * h) - halfWidth;
}

float rhombus(Vec2 p, Vec2 b) {
    p = {std::fabs(p.x), std::fabs(p.y)};
    auto ndot = [](Vec2 u, Vec2 v) { return u.x * v.x - u.y * v.y; };
    const float h = std::clamp(ndot(b - p * 2, b) / dot(b, b), -1.0f, 1.0f);
    const float d = length(p - Vec2{b.x * (1 - h), b.y * (1 + h)} * 0.5f);
    return d * (p.x * b.y + p.y * b.x - b.x * b.y < 0 ? -1.0f : 1.0f);
}

float ring(Vec2 p, float r, float halfWidth) { return std::fabs(length(p) - r) - halfWidth; }

float ellipse(Vec2 p, Vec2 r) {
    const float k0 = length({p.x / r.x, p.y / r.y});
    const float k1 = length({p.x / (r.x * r.x), p.y / (r.y * r.y)});
    // An estimate that is exact on the outline and on the axes, not everywhere. At the centre k1
    // is 0, so the smaller radius stands in.
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
}

float hexagonFlat(Vec2 p, float r) { return polygon({p.y, p.x}, r, 6); }

Vec2 normal(const Shape& shape, Vec2 p, float step) {
    const float dx = shape({p.x + step, p.y}) - shape({p.x - step, p.y});
    const float dy = shape({p.x, p.y + step}) - shape({p.x, p.y - step});
    const float l = std::max(std::sqrt(dx * dx + dy * dy), 1e-9f);
    return {dx / l, dy / l};
}

Canvas::Canvas(engine::Bitmap& target)
    : target_(target), w_(target.width), h_(target.height), rgba_(static_cast<size_t>(w_) * h_ * 4, 0.0f) {
    sx_ = 2.0f / static_cast<float>(std::max(w_, 1));
    sy_ = 2.0f / static_cast<float>(std::max(h_, 1));
    // The larger step sets the edge softness, so a stretched picture is still smoothed along its
    // coarser axis.
    pixel_ = std::max(sx_, sy_);
}

void Canvas::keepRound() {
    const float s = 2.0f / static_cast<float>(std::max(std::min(w_, h_), 1));
    sx_ = sy_ = pixel_ = s;
}

Vec2 Canvas::point(int x, int y) const {
    return {(static_cast<float>(x) + 0.5f - 0.5f * static_cast<float>(w_)) * sx_,
            (0.5f * static_cast<float>(h_) - static_cast<float>(y) - 0.5f) * sy_};
}

void Canvas::over(int i, Color c, float alpha) {
    const float a = clamp01(c.a * alpha);
    if (a <= 0) return;
    float* px = &rgba_[static_cast<size_t>(i) * 4];
    // Colours are stored multiplied by their alpha, which lets overlapping translucent layers add
    // up correctly; the destructor divides it out again.
    px[0] = c.r * a + px[0] * (1 - a);
    px[1] = c.g * a + px[1] * (1 - a);
    px[2] = c.b * a + px[2] * (1 - a);
    px[3] = a + px[3] * (1 - a);
}

void Canvas::fill(const Shape& shape, const std::function<Color(Vec2)>& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Vec2 p = point(x, y);
            const float c = cover(shape(p), pixel_);
            if (c > 0) over(y * w_ + x, paint(p), c);
        }
}

void Canvas::fill(const Shape& shape, Color colour) {
    fill(shape, [colour](Vec2) { return colour; });
}

void Canvas::glow(const Shape& shape, Color colour, float softness) {
    const float s = std::max(softness, pixel_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float d = shape(point(x, y));
            // Full strength from half the softness inside the outline, falling to nothing one
            // softness outside it.
            const float c = 1 - smoothstep(-s * 0.5f, s, d);
            if (c > 0) over(y * w_ + x, colour, c);
        }
}

void Canvas::wash(const std::function<Color(Vec2)>& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) over(y * w_ + x, paint(point(x, y)), 1);
}

Canvas::~Canvas() {
    // Straight alpha for the renderer, which blends it over the frame.
    for (int i = 0; i < w_ * h_; ++i) {
        const float* px = &rgba_[static_cast<size_t>(i) * 4];
        const float a = px[3];
        auto byte = [](float v) { return static_cast<uint32_t>(clamp01(v) * 255 + 0.5f); };  // rounds as lround
        // Untouched pixels are cleared, whatever the bitmap held before, and skipping them avoids
        // dividing by a zero alpha.
        if (a <= 0) {
            target_.pixels[static_cast<size_t>(i)] = 0;
            continue;
        }
        target_.pixels[static_cast<size_t>(i)] =
            byte(a) << 24 | byte(px[0] / a) << 16 | byte(px[1] / a) << 8 | byte(px[2] / a);
    }
}

}  // namespace content::art
