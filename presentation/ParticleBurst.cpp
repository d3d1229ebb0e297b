/*
 * Plays a burst of sprites, each placed from its age alone. awake() creates the sprites once as
 * hidden children; onEnable() restarts the burst and fixes each particle's start, direction and
 * birth; update() advances the shared time and lets place() work out every sprite from it. Lengths
 * are kept in board cells until place() scales them.
 */
#include "presentation/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace {

constexpr float degrees = 3.14159265358979f / 180.0f;

// A hash in [0, 1): particles never draw from the game's random source, which would change play.
float noise(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Only the top 24 bits are used, because a float holds them exactly and the result stays below
    // 1; all 32 bits could round up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

engine::Color mix(engine::Color a, engine::Color b, float t) {
    return {engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t), engine::lerp(a.a, b.a, t)};
}

// The palette colour of the piece record at the cell under `position`, if any.
const engine::Color* cellColour(const std::vector<engine::Color>& palette, engine::Vec3 position) {
    VynGameManager* gm = VynUtils::gm;
    if (!gm || palette.empty()) return nullptr;
    const float reach = 0.25f * gm->size;
    const engine::Color* found = nullptr;
    gm->forEachCell([&](VynBoard& cell) {
        const engine::Vec3 d = cell.position - position;
        // The burst must lie within a quarter cell of a cell's position on both axes. After the
        // first match the remaining cells are passed over.
        if (found || std::fabs(d.x) > reach || std::fabs(d.y) > reach || !cell.piece()) return;
        const int k = cell.piece()->slotNum;
        if (k >= 0 && k < static_cast<int>(palette.size())) found = &palette[static_cast<size_t>(k)];
    });
    return found;
}

// The stretch of the line through `origin` along `axis` that lies over the board, in cells from
// `origin`; false without a board or when the line misses it.
bool boardChord(engine::Vec3 origin, engine::Vec2 axis, float& from, float& to) {
    VynGameManager* gm = VynUtils::gm;
    // The negated test also refuses a NaN size, before the divisions by it below.
    if (!gm || !(gm->size > 0)) return false;
    bool any = false;
    engine::Vec2 lo{}, hi{};
    gm->forEachCell([&](VynBoard& cell) {
        const engine::Vec2 p{cell.position.x, cell.position.y};
        lo = any ? engine::Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : p;
        hi = any ? engine::Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : p;
        any = true;
    });
    if (!any) return false;
    // Half a cell on each side takes the box from the outermost cell positions to the edges of
    // those cells.
    const float half = 0.5f * gm->size;
    from = -1e9f;
    to = 1e9f;
    const float o[2] = {origin.x, origin.y}, d[2] = {axis.x, axis.y};
    const float min[2] = {lo.x - half, lo.y - half}, max[2] = {hi.x + half, hi.y + half};
    // Each axis narrows the stretch to the part between its two edges. With cells of size 1 at x 0
    // to 7 the box runs from -0.5 to 7.5, so a horizontal line from x 2 gives -2.5 to 5.5.
    for (int k = 0; k < 2; ++k) {
        // A line parallel to these edges is not limited by them, only inside or outside. The
        // tolerance is needed because the float cosine of 90 degrees is not exactly 0.
        if (std::fabs(d[k]) < 1e-6f) {
            if (o[k] < min[k] || o[k] > max[k]) return false;
            continue;
        }
        float a = (min[k] - o[k]) / d[k], b = (max[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
    }
    if (!(to > from)) return false;
    from /= gm->size;
    to /= gm->size;
    return true;
}

}  // namespace

void ParticleBurst::awake() { build(); }

void ParticleBurst::build() {
    // A negative count would become a huge size once converted; it gives an empty burst instead.
    particles_.resize(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < particles_.size(); ++i) {
        engine::GameObject* o = scene().createObject(gameObject().name() + ".p", &transform());
        auto* r = o->addComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = sortingOrder;
        r->color.a = 0;
        particles_[i].renderer = r;
    }
}

void ParticleBurst::onEnable() {
    // The play count feeds the noise, so replaying the same object scatters its particles
    // differently.
    ++plays_;
    time_ = 0;
    cell_ = VynUtils::gm ? VynUtils::gm->size : 1.0f;
    tint_ = startColor;
    fade_ = endColor;
    if (const engine::Color* c = cellColour(cellPalette, transform().position())) {
        // The piece gives only red, green and blue; the fade keeps the alphas of startColor and
        // endColor.
        tint_ = {c->r, c->g, c->b, startColor.a};
        fade_ = {c->r, c->g, c->b, endColor.a};
    }
    const engine::Vec2 axis{std::cos(angle * degrees), std::sin(angle * degrees)};
    float from = -radius, to = radius;
    width_ = width;
    // A stretch from -2.5 to 5.5 gives a width of 8 cells, and a Point burst is then shifted 1.5
    // cells along the axis to its middle.
    if (acrossBoard && boardChord(transform().position(), axis, from, to)) width_ = to - from;
    const uint32_t id = static_cast<uint32_t>(gameObject().id());
    const float n = static_cast<float>(std::max<size_t>(particles_.size(), 1));
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        const uint32_t k = static_cast<uint32_t>(i);
        // The same channel returns the same number for a particle, so each independent property
        // needs a channel of its own.
        auto rnd = [&](uint32_t channel) { return noise(id + plays_ * 7919u, k, channel); };
        // Even steps around the cone, shaken a little, read better than pure chance.
        const float step = spread >= 360 ? (static_cast<float>(i) + rnd(0)) / n : rnd(0);
        // A cone is centred on `angle`: a spread of 60 reaches 30 degrees to either side. A full
        // circle of 8 particles gives each its own slice of 45 degrees.
        const float a = (angle + (step - (spread >= 360 ? 0.0f : 0.5f)) * spread) * degrees;
        p.direction = {std::cos(a), std::sin(a)};
        switch (shape) {
            case Shape::Point:
                p.start = p.direction * (radius * rnd(1));
                // A particle that spans the board is centred on the board's stretch, not on the cell.
                if (acrossBoard) p.start = p.start + axis * (0.5f * (from + to));
                break;
            case Shape::Ring: p.start = p.direction * radius; break;
            case Shape::Line: {
                p.start = axis * engine::lerp(from, to, rnd(1));
                // Sparks of a line fly off to either side of it.
                const float side = (rnd(2) < 0.5f ? 1.0f : -1.0f) * (90 + (rnd(3) - 0.5f) * spread) * degrees +
                                   angle * degrees;
                // With `angle` 0 and a spread of 40 the spark leaves at 70 to 110 degrees, or at
                // -110 to -70.
                p.direction = {std::cos(side), std::sin(side)};
                break;
            }
        }
        p.birth = duration * rnd(4);
        p.speed = engine::lerp(speedMin, speedMax, rnd(5));
        p.turn = spin * (rnd(6) < 0.5f ? -1.0f : 1.0f);
        // Dividing by `degrees` turns the radians of atan2 into degrees, the unit of the random
        // turn as well.
        p.startTurn = alignToDirection ? std::atan2(p.direction.y, p.direction.x) / degrees : 360 * rnd(7);
        // A negative age hides the sprite, so nothing from an earlier play shows before the
        // particle is born.
        place(p, -1);
    }
}

void ParticleBurst::update() {
    time_ += static_cast<float>(engine().clock().deltaTime());
    for (Particle& p : particles_) place(p, time_ - p.birth);
    // A particle not yet born has a negative age and passes too, so frames keep coming through
    // gaps until the last one has died.
    if (std::any_of(particles_.begin(), particles_.end(),
                    [this](const Particle& p) { return time_ - p.birth <= startLifetime; }))
        engine().requestFrames();
}

void ParticleBurst::place(Particle& p, float age) {
    engine::SpriteRenderer* r = p.renderer;
    if (!r) return;
    // The lifetime test also protects the division below.
    if (age < 0 || age > startLifetime || startLifetime <= 0) {
        r->color.a = 0;
        return;
    }
    const float u = age / startLifetime;
    // Distance travelled with drag: the speed falls off exponentially.
    const float travelled = drag > 0 ? p.speed * (1 - std::exp(-drag * age)) / drag : p.speed * age;
    // With drag 2 and speed 4 the travel approaches 2 cells but never passes it; gravity is added
    // separately and is not slowed by drag.
    const engine::Vec2 at = p.start + p.direction * travelled + engine::Vec2{0, -0.5f * gravity * age * age};
    engine::Transform& t = r->transform();
    t.setLocalPosition({at.x * cell_, at.y * cell_, 0});
    t.setLocalRotationZ(p.startTurn + p.turn * age);
    const float s = engine::lerp(startSize, endSize, u) * cell_;
    // A positive width stays fixed for the whole life; otherwise the width follows the changing
    // height through `aspect`.
    r->size = {width_ > 0 ? width_ * cell_ : s * aspect, s};
    r->color = mix(tint_, fade_, u);
}
