/*
 * Draws simple shapes and short tones in code, so that a level has something to show and play
 * where it names no picture or sound. registerArt is the entry point for pictures: it first adds
 * the sprites, grey and white shapes painted pixel by pixel, then templates that pair a sprite
 * name with a colour and size. pieceSkins and panelSkins build the ids both for those templates
 * and for callers, and the position in each list is the colour or the durability. An id the engine
 * already has is left alone, so registerArt can run again and adds only what is new.
 */
#include "content/PlaceholderArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "presentation/ParticleBurst.h"
#include "presentation/VynHUDPopUp.h"
#include "presentation/VynLifespan.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Sprites.h"
#include "engine/Templates.h"

namespace content::placeholder {

namespace {

using engine::Bitmap;
using engine::Color;

// Has to equal the number of entries in colours; pieceSkins also counts up to it, so skins and
// tints stay paired by index.
constexpr int colourCount = 9;
constexpr int panelSkinCount = 5;
constexpr float pi = 3.14159265358979f;

const std::string squareSprite = "placeholder.square";
const std::string specialSprite = "placeholder.special";
const std::string hexSprite = "placeholder.hex";
const std::string dotSprite = "placeholder.dot";

// Hues far apart from each other, in colour order.
const Color colours[colourCount] = {
    Color::rgba8(230, 60, 60),  Color::rgba8(60, 120, 235), Color::rgba8(70, 190, 80),
    Color::rgba8(240, 200, 50), Color::rgba8(160, 80, 210), Color::rgba8(245, 140, 40),
    Color::rgba8(60, 200, 210), Color::rgba8(240, 120, 190), Color::rgba8(140, 100, 60),
};

// Packs alpha into the top byte, then red, green and blue. Each channel is clamped before
// rounding, so a value above 1 cannot spill into its neighbour: 0.75 becomes 191 and 1.7 becomes
// 255.
uint32_t argb(float a, float r, float g, float b) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Fills the pixels whose centre (in -1 … 1 coordinates) `inside` accepts; `shade` gives the grey.
void paintShape(Bitmap& b, const std::function<bool(float, float)>& inside, const std::function<float(float, float)>& shade) {
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Half a pixel is added to sample at the centre, which keeps shapes symmetric: at
            // width 4 the columns fall on -0.75, -0.25, 0.25 and 0.75.
            const float u = (x + 0.5f) / b.width * 2 - 1, v = (y + 0.5f) / b.height * 2 - 1;
            // A negative grey marks a pixel outside the shape and becomes fully transparent, so
            // shade must return 0 or more.
            const float g = inside(u, v) ? shade(u, v) : -1;
            b.at(x, y) = g < 0 ? 0 : argb(1, g, g, g);
        }
}

bool inSquare(float u, float v) { return std::abs(u) <= 0.92f && std::abs(v) <= 0.92f; }
// A flat-topped hexagon, as hexagon boards stack their columns.
bool inHex(float u, float v) { return std::abs(v) <= 0.866f && std::abs(u) * 0.866f + std::abs(v) * 0.5f <= 0.866f; }
// Darkens the band beyond 0.8, which inSquare cuts off at 0.92, so the square gets a visible
// border.
float rim(float u, float v) { return std::max(std::abs(u), std::abs(v)) > 0.8f ? 0.75f : 1.0f; }

void registerSprites(engine::Sprites& sprites) {
    if (!sprites.has(squareSprite)) sprites.add(squareSprite, [](Bitmap& b) { paintShape(b, inSquare, rim); });
    if (!sprites.has(specialSprite))
        sprites.add(specialSprite, [](Bitmap& b) {
            // A square with a white diamond: specials read apart from plain pieces of their colour.
            paintShape(b, inSquare, [](float u, float v) { return std::abs(u) + std::abs(v) < 0.55f ? 1.0f : 0.6f; });
        });
    if (!sprites.has(hexSprite)) sprites.add(hexSprite, [](Bitmap& b) { paintShape(b, inHex, [](float, float) { return 1.0f; }); });
    if (!sprites.has(dotSprite))
        sprites.add(dotSprite, [](Bitmap& b) { paintShape(b, [](float u, float v) { return u * u + v * v <= 1; }, [](float, float) { return 1.0f; }); });
}

// A lifetime of 0 builds a sprite alone; above 0 the object also gets the burst and lifespan
// components.
void addSpriteTemplate(engine::Templates& templates, const std::string& id, std::string sprite, Color colour,
                       engine::Vec2 size = {1, 1}, float lifetime = 0) {
    if (templates.has(id)) return;
    // The values are captured by copy, because the builder can run after this call has returned
    // and more than once.
    templates.add(id, [sprite = std::move(sprite), colour, size, lifetime](engine::GameObject& o) {
        auto* r = o.addComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->color = colour;
        r->size = size;
        if (lifetime > 0) {
            auto* burst = o.addComponent<ParticleBurst>();
            burst->count = 0;
            burst->duration = 0;
            burst->startLifetime = lifetime;
            o.addComponent<VynLifespan>();
        }
    });
}

// A panel kind's tint: the plain panel is a faint grey, other kinds a hue of their own.
Color panelColour(std::string_view className, int durability) {
    // Grows from 0.55 at durability 0 to 0.95 at 4, so a stronger panel is brighter.
    const float strength = 0.55f + 0.1f * static_cast<float>(durability);
    if (className == "VynBasicPanel") return {0.8f, 0.8f, 0.85f, 0.35f};
    // The hash picks a hue without a table of class names. It is the same throughout a run but may
    // differ between standard libraries, so nothing should store it.
    const size_t h = std::hash<std::string_view>{}(className);
    const float hue = static_cast<float>(h % 360) / 360.0f * 2 * pi;
    // Three cosines a third of a turn apart (2.094 radians), each scaled to between 0.2 and 1. A
    // hue of 0 gives red 1 and green and blue 0.4, so durability 4 yields about 0.95, 0.38 and
    // 0.38.
    return {strength * (0.6f + 0.4f * std::cos(hue)), strength * (0.6f + 0.4f * std::cos(hue - 2.094f)),
            strength * (0.6f + 0.4f * std::cos(hue + 2.094f)), 0.9f};
}

}  // namespace

std::vector<std::string> pieceSkins(bool special) {
    std::vector<std::string> ids;
    for (int k = 0; k < colourCount; ++k) ids.push_back((special ? "piece.special." : "piece.colour.") + std::to_string(k));
    return ids;
}

std::vector<std::string> panelSkins(std::string_view className) {
    std::vector<std::string> ids;
    for (int d = 0; d < panelSkinCount; ++d) ids.push_back("panel." + std::string(className) + "." + std::to_string(d));
    return ids;
}

void registerArt(engine::Engine& engine, const std::vector<std::string>& panelClasses) {
    registerSprites(engine.sprites());
    auto& t = engine.templates();
    for (int k = 0; k < colourCount; ++k) {
        addSpriteTemplate(t, pieceSkins(false)[static_cast<size_t>(k)], squareSprite, colours[k]);
        addSpriteTemplate(t, pieceSkins(true)[static_cast<size_t>(k)], specialSprite, colours[k]);
    }
    for (const auto& name : panelClasses) {
        const auto ids = panelSkins(name);
        for (int d = 0; d < panelSkinCount; ++d)
            addSpriteTemplate(t, ids[static_cast<size_t>(d)], squareSprite, panelColour(name, d));
    }
    addSpriteTemplate(t, squareTile, squareSprite, Color::rgba8(52, 58, 84));
    addSpriteTemplate(t, altSquareTile, squareSprite, Color::rgba8(40, 45, 68));
    addSpriteTemplate(t, hexTile, hexSprite, Color::rgba8(48, 54, 78));
    // Carries text instead of a sprite, so it cannot go through addSpriteTemplate and checks the
    // id itself.
    if (!t.has(scorePopUp))
        t.add(scorePopUp, [](engine::GameObject& o) {
            o.addComponent<engine::TextRenderer>()->fontSize = 0.6f;
            o.addComponent<VynHUDPopUp>();
        });
    addSpriteTemplate(t, swipeMarker, dotSprite, {1, 1, 1, 0.5f}, {0.5f, 0.5f});
    addSpriteTemplate(t, swipeLine, squareSprite, {1, 1, 1, 0.7f}, {0.15f, 1});
    addSpriteTemplate(t, effect, dotSprite, {1, 1, 1, 0.6f}, {0.8f, 0.8f}, 0.3f);
}

engine::ClipRef effectClip(std::string_view name, int index) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::string(name);
    clip->sampleRate = 22050;
    // Six hundredths of a second, 1323 samples; multiplying before dividing keeps the result
    // exact.
    const int samples = clip->sampleRate * 6 / 100;
    // Climbs in semitones from 330 Hz and wraps after two octaves: index 12 gives 660 Hz, index 24
    // is 330 Hz again.
    const float frequency = 330.0f * std::pow(2.0f, static_cast<float>(index % 24) / 12.0f);
    clip->samples.resize(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(clip->sampleRate);
        // Falls in a straight line from 1 to almost 0, so the tone does not end in a click.
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(samples);
        clip->samples[static_cast<size_t>(i)] = 0.2f * fade * std::sin(2 * pi * frequency * t);
    }
    return clip;
}

}  // namespace content::placeholder
