#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
}

// A burst of sprite particles that plays once each time its object is enabled: `count` particles
// leave over `duration` seconds and each lives `startLifetime` seconds. Sizes, distances and speeds
// are in cells (the game manager's `size`), so one template fits every board. The particles are
// children made once, so a pooled copy plays again without allocating.
class ParticleBurst : public engine::Component {
public:
    enum class Shape { Point, Ring, Line };

    float duration = 0.1f;
    float startLifetime = 0.5f;
    int count = 8;
    std::string sprite;
    engine::Color startColor{1, 1, 1, 1};
    engine::Color endColor{1, 1, 1, 0};
    float startSize = 0.3f, endSize = 0.1f;
    float aspect = 1;  // particle width over height
    float width = 0;   // when set, every particle is this many cells wide whatever its size
    float speedMin = 1, speedMax = 2;
    float gravity = 0;  // cells per second², downwards
    float drag = 0;     // speed lost per second, as a fraction
    Shape shape = Shape::Point;
    float radius = 0;   // Point and Ring: particles start this far out; Line: half the line's length
    float angle = 0;    // degrees: the direction of emission, and the line of a Line
    float spread = 360; // degrees of the emission cone around `angle`
    float spin = 0;     // degrees per second, in a random sense
    bool alignToDirection = false;  // each particle turned along its direction of flight
    // A Line, and the width of the particles, reach across the board along `angle` through the cell
    // the burst plays on, in place of `radius` and `width` (which stay for a scene without a board).
    bool acrossBoard = false;
    int sortingOrder = 1;
    // When set, the start colour takes the hue of the piece colour at the cell the burst plays on.
    std::vector<engine::Color> cellPalette;

    // Seconds from the start of the burst until its last particle has gone.
    float totalTime() const { return duration + startLifetime; }

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    struct Particle {
        engine::SpriteRenderer* renderer = nullptr;
        engine::Vec2 start{}, direction{};
        float birth = 0, speed = 0, turn = 0, startTurn = 0;
    };
    void build();
    void place(Particle& p, float age);
    std::vector<Particle> particles_;
    engine::Color tint_{1, 1, 1, 1}, fade_{1, 1, 1, 0};
    float width_ = 0;  // this play's particle width, in cells
    float cell_ = 1;
    float time_ = 0;
    uint32_t plays_ = 0;
};
