#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprites.h"

// The drawing kit of the generated art. Shapes are signed distance functions in shape units —
// (0, 0) the picture's centre, ±1 its half-width and half-height, y up — negative inside, so that
// every picture is painted afresh, antialiased, at whatever pixel size it is shown.
namespace content::art {

using engine::Color;
using engine::Vec2;
using Shape = std::function<float(Vec2)>;

constexpr float pi = 3.14159265358979f;

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
// Painting asks for millions of these: plain arithmetic, inlined (hypot's care for overflow is not
// needed at picture sizes).
inline float length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline Vec2 rotate(Vec2 p, float degrees) { return engine::rotated(p, degrees); }

inline Color mix(Color a, Color b, float t) {
    return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t), engine::lerp(a.a, b.a, t)};
}
Color shade(Color c, float k);     // k < 1 darker, > 1 lighter (towards white above 1)
Color withAlpha(Color c, float a);
Color hsv(float hueDegrees, float saturation, float value, float alpha = 1);

// Primitive shapes (r: radius, b: half extents).
float circle(Vec2 p, float r);
float box(Vec2 p, Vec2 b, float corner = 0);
// A regular polygon of circumradius r with a corner pointing up.
float polygon(Vec2 p, float r, int sides);
// A star with `points` tips at radius r; `inner` is the inner radius as a fraction of r.
float star(Vec2 p, float r, int points, float inner);
float heart(Vec2 p, float size);
// A drop: round bottom of radius r1 at `bottom`, narrowing to radius r2 at height h above it.
float drop(Vec2 p, Vec2 bottom, float r1, float r2, float h);
float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float rhombus(Vec2 p, Vec2 b);
float ring(Vec2 p, float r, float halfWidth);
float ellipse(Vec2 p, Vec2 r);  // approximate, good near the outline
// Flat-topped hexagon (corners left and right) of circumradius r.
float hexagonFlat(Vec2 p, float r);

inline float unite(float a, float b) { return std::min(a, b); }
// A union without a crease where the two shapes meet; k is the width of the blend.
inline float blend(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}
inline float cut(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }

// Coverage of a distance at `pixel` shape units per pixel: 1 inside, 0 outside, smooth over a pixel.
inline float cover(float d, float pixel) { return clamp01(0.5f - d / pixel); }

// A picture being painted: premultiplied colour per pixel, laid over the bitmap at the end.
class Canvas {
public:
    explicit Canvas(engine::Bitmap& target);
    ~Canvas();  // writes the picture into the bitmap
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    // Shape units per pixel along the shorter side.
    float pixel() const { return pixel_; }
    // Squeezes the shape units of the longer side so that shapes stay round (x spans ±aspect).
    void keepRound();

    // Lays `paint(p)` over the picture where `shape` covers it (optionally times `alpha(p)`).
    void fill(const Shape& shape, const std::function<Color(Vec2)>& paint);
    void fill(const Shape& shape, Color colour);
    // A soft shadow or glow: the shape blurred by `softness` shape units.
    void glow(const Shape& shape, Color colour, float softness);
    // Paints every pixel (for backgrounds): `paint(p)` laid over what is there.
    void wash(const std::function<Color(Vec2)>& paint);

    // The point of a pixel centre.
    Vec2 point(int x, int y) const;

private:
    void over(int i, Color c, float alpha);
    engine::Bitmap& target_;
    int w_, h_;
    float sx_, sy_, pixel_;
    std::vector<float> rgba_;
};

// The unit normal of a shape's outline near p (its distance gradient).
Vec2 normal(const Shape& shape, Vec2 p, float step);

}  // namespace content::art
