// The board's effects: one particle template per field of the default animations. Each is a few
// bursts of tinted particles and goes away by itself once they have played (VynLifespan).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/VynGameManager.h"
#include "board/VynUtils.h"
#include "content/Art.h"
#include "content/ArtParts.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "presentation/ParticleBurst.h"
#include "presentation/VynLifespan.h"
#include "presentation/VynNoMoreMoves.h"

namespace content::art {

namespace {

// --- Particle pictures, white unless they have colours of their own (the bursts tint them).

void paintSpark(Canvas& c) {
    // The glow goes down first because later calls paint over earlier ones. With softness 0.6
    // round a circle of 0.2 it fades out at radius 0.8, short of the picture's edge.
    c.glow([](Vec2 p) { return circle(p, 0.2f); }, Color{1, 1, 1, 0.6f}, 0.6f);
    c.fill([](Vec2 p) { return star(p, 0.95f, 4, 0.18f); }, Color{1, 1, 1, 1});
}

void paintDot(Canvas& c) {
    c.wash([](Vec2 p) {
        const float r = length(p);
        // The clamp matters in the corners, where r passes 1: pow of a negative base with a
        // fractional exponent gives NaN. Opacity reaches zero exactly at r = 1.
        return Color{1, 1, 1, std::pow(clamp01(1 - r), 1.6f)};
    });
}

void paintRing(Canvas& c) {
    c.glow([](Vec2 p) { return ring(p, 0.82f, 0.03f); }, Color{1, 1, 1, 0.7f}, 0.16f);
    c.fill([](Vec2 p) { return ring(p, 0.82f, 0.04f); }, Color{1, 1, 1, 1});
}

void paintStar(Canvas& c) {
    c.glow([](Vec2 p) { return star(p, 0.9f, 5, 0.5f); }, Color{1, 1, 1, 0.5f}, 0.2f);
    c.fill([](Vec2 p) { return star(p, 0.9f, 5, 0.5f); }, Color{1, 1, 1, 1});
}

void paintShard(Canvas& c) {
    // Scaling x by 1.6 before the distance test squeezes the triangle sideways by the same factor,
    // leaving a narrow shard with its tip up.
    const Shape s = [](Vec2 p) { return polygon({p.x * 1.6f, p.y}, 0.9f, 3); };
    c.fill(s, [](Vec2 p) { return Color{1, 1, 1, 0.7f + 0.3f * clamp01(p.y)}; });
}

void paintChunk(Canvas& c) {
    // Subtracting 0.05 from the distance grows the pentagon by that much and rounds its corners,
    // so they reach 0.85 + 0.05 = 0.9.
    const Shape s = [](Vec2 p) { return polygon(rotate(p, 20), 0.85f, 5) - 0.05f; };
    c.fill(s, [&](Vec2 p) {
        // -s(p) is the depth inside the outline: the dark rim colour is full at the edge and gone
        // 0.12 further in.
        return mix(shade(Color::rgba8(140, 132, 122), 1 + 0.3f * p.y), Color::rgba8(60, 56, 52), 1 - smoothstep(0.0f, 0.12f, -s(p)));
    });
}

void paintSplinter(Canvas& c) {
    c.fill([](Vec2 p) { return box(p, {0.9f, 0.22f}, 0.1f); }, [](Vec2 p) {
        return shade(Color::rgba8(190, 128, 64), 1 + 0.4f * p.y);
    });
}

void paintLink(Canvas& c) {
    // Taking the absolute distance turns the solid ellipse into an outline, 0.16 to either side of
    // its edge.
    c.fill([](Vec2 p) { return std::fabs(ellipse(p, {0.85f, 0.5f})) - 0.16f; },
           [](Vec2 p) { return shade(Color::rgba8(190, 196, 214), 1 + 0.3f * p.y); });
}

void paintCoin(Canvas& c) {
    const Shape s = [](Vec2 p) { return circle(p, 0.9f); };
    c.fill(s, [&](Vec2 p) {
        return mix(shade(Color::rgba8(255, 204, 60), 1 + 0.35f * p.y), Color::rgba8(170, 110, 20), 1 - smoothstep(0.0f, 0.14f, -s(p)));
    });
    c.fill([](Vec2 p) { return star(p, 0.45f, 5, 0.5f); }, Color::rgba8(255, 240, 170));
}

void paintPuff(Canvas& c) {
    c.wash([](Vec2 p) {
        // The sine shifts the radius by up to 0.08 five times round the circle, which gives the
        // puff its lobes.
        const float r = length(p) + 0.08f * std::sin(5 * std::atan2(p.y, p.x));
        return Color{1, 1, 1, 0.8f * smoothstep(0.95f, 0.35f, r)};
    });
}

// A soft streak along x with a white-hot core: painted at its shown length.
void paintBeam(Canvas& c) {
    c.wash([](Vec2 p) {
        const float across = std::fabs(p.y);
        const float ends = smoothstep(1.0f, 0.8f, std::fabs(p.x));
        // On the axis the two terms add up to 0.8 + 0.6 = 1.4, and the clamp flattens that excess
        // into the solid core. The ends factor has to multiply before the clamp for the tips to
        // fade.
        const float a = ends * (0.8f * std::exp(-across * across * 6) + 0.6f * (1 - smoothstep(0.0f, 0.25f, across)));
        return Color{1, 1, 1, clamp01(a)};
    });
}

// The no-more-moves ribbon, painted at its shown size.
void paintBanner(Canvas& c) {
    c.keepRound();
    // Half the picture in canvas units, read after keepRound because that call changes the pixel
    // size. A 900 x 200 bitmap has pixels of 0.01 and so gives {4.5, 1}.
    const Vec2 half{static_cast<float>(c.width()) * c.pixel() / 2, static_cast<float>(c.height()) * c.pixel() / 2};
    const Shape ribbon = [half](Vec2 p) { return box(p, {half.x - 0.2f, half.y - 0.12f}, 0.35f); };
    // Canvas y points up, so adding 0.06 to it moves the shadow down below the ribbon.
    c.glow([&](Vec2 p) { return ribbon({p.x, p.y + 0.06f}); }, {0, 0, 0, 0.5f}, 0.15f);
    c.fill(ribbon, [&](Vec2 p) {
        const float edge = 1 - smoothstep(0.0f, 0.08f, -ribbon(p));
        return mix(shade(Color::rgba8(200, 40, 90), 1 + 0.25f * p.y), Color::rgba8(255, 210, 90), edge);
    });
}

// --- The effect templates.

using Setup = std::function<void(ParticleBurst&)>;

// The field name picks the template id, and each burst becomes a child object of its own. The view
// does not own its text, so it must refer to something that outlives the Effect, such as a string
// literal.
struct Effect {
    std::string_view field;
    std::vector<Setup> bursts;
};

// Returns a function that fills in a burst later, so it captures its arguments by value. Callers
// that want a variation run it first and then overwrite single fields; the other way round their
// changes would be lost.
Setup sparks(Color colour, int count, float speed, bool byCell) {
    return [=](ParticleBurst& b) {
        b.sprite = "fx.spark";
        b.count = count;
        b.duration = 0.02f;
        b.startLifetime = 0.45f;
        b.startColor = colour;
        // The end colour keeps the hue and drops just the alpha, so the particle fades out without
        // drifting towards black.
        b.endColor = withAlpha(colour, 0);
        b.startSize = 0.32f;
        b.endSize = 0.06f;
        b.speedMin = speed * 0.5f;
        b.speedMax = speed;
        b.drag = 3;
        b.spin = 200;
        if (byCell) b.cellPalette.assign(palette().begin(), palette().end());
    };
}

// The ring grows or shrinks depending on the two sizes: the bomb goes from 0.5 to 7, while the
// converting effect closes in from 1.4 to 0.4.
Setup ringWave(Color colour, float from, float to, float life, int count = 1, float over = 0) {
    return [=](ParticleBurst& b) {
        b.sprite = "fx.ring";
        b.count = count;
        b.duration = over;
        b.startLifetime = life;
        b.startColor = colour;
        b.endColor = withAlpha(colour, 0);
        b.startSize = from;
        b.endSize = to;
        b.speedMin = b.speedMax = 0;
    };
}

// The sprite name is kept as a bare pointer until the setup runs, so it has to be a literal or
// otherwise live as long as the template.
Setup debris(const char* sprite, Color colour, int count, float size) {
    return [=](ParticleBurst& b) {
        b.sprite = sprite;
        b.count = count;
        b.duration = 0.02f;
        b.startLifetime = 0.7f;
        b.startColor = colour;
        b.endColor = withAlpha(colour, 0);
        b.startSize = size;
        b.endSize = size * 0.7f;
        b.speedMin = 1.6f;
        b.speedMax = 3.4f;
        b.angle = 90;
        b.spread = 170;
        b.gravity = 9;
        b.spin = 420;
    };
}

Setup puffs(Color colour, int count, float size) {
    return [=](ParticleBurst& b) {
        b.sprite = "fx.puff";
        b.count = count;
        b.duration = 0.05f;
        b.startLifetime = 0.7f;
        b.startColor = colour;
        b.endColor = withAlpha(colour, 0);
        b.startSize = size;
        b.endSize = size * 2;
        b.speedMin = 0.4f;
        b.speedMax = 1.2f;
        b.drag = 2;
        b.spin = 60;
    };
}

// One still dot that shrinks and fades where it was set off.
Setup flash(Color colour, float fromSize, float toSize) {
    return [=](ParticleBurst& b) {
        b.sprite = "fx.dot";
        b.count = 1;
        b.duration = 0;
        b.startLifetime = 0.35f;
        // Replaces the alpha of the colour passed in, so a translucent argument still starts at
        // 0.9.
        b.startColor = withAlpha(colour, 0.9f);
        b.endColor = withAlpha(colour, 0);
        b.startSize = fromSize;
        b.endSize = toSize;
        b.speedMin = b.speedMax = 0;
    };
}

// How far a beam reaches each way, in cells, where it cannot measure the board it plays on.
float beamReach() {
    // Called from inside the setups, so the board is measured when an effect is created and not at
    // registration. A 9 x 7 board gives 10, one cell more than its longer side.
    VynGameManager* gm = VynUtils::gm;
    return gm ? static_cast<float>(std::max(gm->boardWidth, gm->boardHeight)) + 1 : 12;
}

// A beam across the board at `angle` degrees, with sparks flying off it; it stops at the board's
// edges, so that it does not run over the screen around the board.
std::vector<Setup> beam(float angle, Color colour) {
    return {[=](ParticleBurst& b) {
                b.sprite = "fx.beam";
                b.count = 1;
                b.duration = 0;
                b.startLifetime = 0.45f;
                b.startColor = colour;
                b.endColor = withAlpha(Color{1, 1, 1, 1}, 0);
                b.startSize = 0.9f;
                b.endSize = 0.15f;
                // The reach counts from the middle, hence the doubling: 20 cells on a 9 x 7 board.
                // That is longer than the board itself, and acrossBoard is set for both bursts of
                // the beam.
                b.width = 2 * beamReach();
                b.speedMin = b.speedMax = 0;
                b.angle = angle;
                b.spread = 0;
                b.alignToDirection = true;
                b.acrossBoard = true;
            },
            [=](ParticleBurst& b) {
                const float reach = beamReach();
                // Builds the spark setup and runs it at once on this burst, and the lines below
                // then replace its shape, angle and spread. The number of sparks grows with the
                // board: a reach of 10 gives 25.
                sparks(colour, static_cast<int>(reach * 2.5f), 2.5f, false)(b);
                b.shape = ParticleBurst::Shape::Line;
                b.radius = reach;
                b.angle = angle;
                b.spread = 50;
                b.acrossBoard = true;
            }};
}

std::vector<Effect> effects() {
    const Color white{1, 1, 1, 1}, gold = Color::rgba8(255, 210, 90), ice = Color::rgba8(190, 235, 255);
    std::vector<Effect> list = {
        {"PieceDestroyEffect",
         {[white](ParticleBurst& b) {
              // A flash of the piece's colour where it was.
              flash(white, 1.3f, 0.4f)(b);
              // flash leaves the cell palette alone, so it is added here to give the white flash
              // the piece's colour.
              b.cellPalette.assign(palette().begin(), palette().end());
          },
          [white](ParticleBurst& b) {
              sparks(white, 12, 4, true)(b);
              b.startSize = 0.45f;
          },
          ringWave(withAlpha(white, 0.85f), 0.6f, 1.6f, 0.3f),
          [](ParticleBurst& b) {
              // Sets just the fields it needs; colour, duration and drag stay at ParticleBurst's
              // own defaults.
              b.sprite = "fx.dot";
              b.count = 5;
              b.startLifetime = 0.55f;
              b.startSize = 0.18f;
              b.endSize = 0.03f;
              b.speedMin = 0.4f;
              b.speedMax = 1.3f;
              b.gravity = 2.5f;
          }}},
        {"horizontalAnim", beam(0, Color::rgba8(255, 240, 170))},
        {"verticalAnim", beam(90, Color::rgba8(255, 240, 170))},
        // Diagonals of a hexagon board: along the neighbours above right and above left.
        {"topRBottomLAnim", beam(30, Color::rgba8(255, 240, 170))},
        {"topLBottomRAnim", beam(150, Color::rgba8(255, 240, 170))},
        {"starAnim",
         {ringWave(gold, 0.4f, 3.4f, 0.45f),
          [gold](ParticleBurst& b) {
              // Must come before the sprite, since sparks sets "fx.spark" itself and would undo
              // the star.
              sparks(gold, 14, 6, false)(b);
              b.sprite = "fx.star";
              b.startLifetime = 0.65f;
              b.startSize = 0.4f;
          },
          puffs(Color{0.8f, 0.78f, 0.85f, 0.55f}, 6, 0.6f)}},
        {"bombAnim",
         {ringWave(white, 0.5f, 7, 0.7f), ringWave(withAlpha(gold, 0.8f), 0.3f, 4.5f, 0.6f),
          flash(white, 3.5f, 0.5f),
          sparks(gold, 30, 8, false)}},
        {"rockAnim", {debris("fx.chunk", white, 8, 0.24f), puffs(Color{0.7f, 0.68f, 0.64f, 0.5f}, 4, 0.4f)}},
        {"blockAnim", {debris("fx.splinter", white, 10, 0.22f), puffs(Color{0.75f, 0.6f, 0.45f, 0.45f}, 3, 0.4f)}},
        {"lockAnim", {debris("fx.link", white, 6, 0.24f), sparks(gold, 8, 2.5f, false)}},
        {"iceAnim", {debris("fx.shard", ice, 10, 0.22f), sparks(white, 6, 2, false)}},
        {"shadedAnim", {puffs(Color::rgba8(210, 120, 230, 200), 8, 0.35f), sparks(Color::rgba8(255, 200, 255), 6, 2, false)}},
        {"convertingAnim",
         {[gold](ParticleBurst& b) {
              sparks(gold, 14, 1.6f, false)(b);
              b.angle = 90;
              b.spread = 120;
              // The opposite sign to the gravity of the debris, so these sparks are drawn the
              // other way.
              b.gravity = -1.5f;
              b.startLifetime = 0.7f;
              b.duration = 0.2f;
          },
          ringWave(gold, 1.4f, 0.4f, 0.4f)}},
        {"treasureCollectedAnim",
         {[](ParticleBurst& b) {
              // Coins start as ordinary debris and are then thrown faster, in a narrower spread
              // and for longer: 3 to 5 instead of 1.6 to 3.4.
              debris("fx.coin", Color{1, 1, 1, 1}, 10, 0.3f)(b);
              b.speedMin = 3;
              b.speedMax = 5;
              b.spread = 110;
              b.startLifetime = 0.9f;
          },
          sparks(gold, 10, 3, false), ringWave(gold, 0.5f, 2.2f, 0.45f)}},
        {"circleZoomAnim", {ringWave(white, 0.5f, 6, 0.6f, 3, 0.4f), ringWave(withAlpha(gold, 0.7f), 0.3f, 4, 0.6f, 2, 0.3f)}},
    };
    // The colour clear: sparks of every hue.
    Effect rainbow{"rainbowAnim", {ringWave(white, 0.5f, 3, 0.5f)}};
    // A setup carries a single colour, so each hue gets its own burst: 0, 60 and so on to 300
    // degrees, five sparks each, 30 in all.
    for (int k = 0; k < 6; ++k) rainbow.bursts.push_back(sparks(hsv(60.0f * static_cast<float>(k), 0.7f, 1), 5, 5, false));
    list.push_back(std::move(rainbow));
    return list;
}

void addEffect(Tables& tables, const Effect& effect) {
    const std::string id = effectTemplate(effect.field);
    // An id that is already registered keeps its template, so whatever was added earlier takes
    // precedence over the effect here.
    if (tables.templates.has(id)) return;
    // The name and the setups are copied into the lambda because it runs long after the list from
    // effects() has been destroyed.
    tables.templates.add(id, [field = std::string(effect.field), bursts = effect.bursts](engine::GameObject& o) {
        for (const Setup& setup : bursts) setup(*o.scene().createObject(field, &o.transform())->addComponent<ParticleBurst>());
        o.addComponent<VynLifespan>();
    });
}

// The no-more-moves banner: a ribbon with its text, growing with a bounce, with sparkles.
void addBanner(Tables& tables) {
    const std::string id = effectTemplate("noMoreMoves");
    if (tables.templates.has(id)) return;
    tables.templates.add(id, [](engine::GameObject& o) {
        VynGameManager* gm = VynUtils::gm;
        const float cell = gm ? gm->size : 1.0f;
        // As wide as the board, but never past the screen nor too small to read over a narrow board.
        float across = gm ? static_cast<float>(gm->boardWidth) * cell : 8;
        engine::Engine& game = o.scene().engine();
        if (const engine::Camera* camera = game.mainCamera()) {
            // orthographicSize is half the visible height, so this is the visible width. Size 5 on
            // a 1080 x 1920 screen gives 10 * 0.5625 = 5.625. The max keeps a zero height from
            // dividing.
            const float view = 2 * camera->orthographicSize * static_cast<float>(game.screenWidth()) /
                               static_cast<float>(std::max(game.screenHeight(), 1));
            // With a view of 5.625, a board 9 units wide is cut to 5.625 and one 3 units wide is
            // raised to 3.375.
            across = std::clamp(across, 0.6f * view, view);
        }
        o.transform().setLocalScale({0.5f, 0.5f, 1});
        auto* ribbon = o.addComponent<engine::SpriteRenderer>();
        ribbon->sprite = "fx.banner";
        ribbon->size = {0.9f * across, 0.2f * across};
        // Ribbon 20, text 21 and sparkles 22: the numbers must keep this order or the ribbon would
        // cover its own text.
        ribbon->sortingOrder = 20;
        engine::GameObject* label = o.scene().createObject("text", &o.transform());
        auto* text = label->addComponent<engine::TextRenderer>();
        text->text = "No more moves";
        text->fontSize = 0.085f * across;
        text->color = Color::rgba8(255, 246, 220);
        text->sortingOrder = 21;
        auto* sparkle = o.scene().createObject("sparkle", &o.transform())->addComponent<ParticleBurst>();
        sparks(Color::rgba8(255, 230, 140), 16, 3, false)(*sparkle);
        // Replaces the 0.02 from sparks, so the sparkles are spread over the banner's showing
        // instead of coming in one puff.
        sparkle->duration = 1.4f;
        sparkle->startLifetime = 0.6f;
        sparkle->shape = ParticleBurst::Shape::Line;
        // Half of the ribbon's 0.9 * across, divided by the cell size because the radius is
        // counted in cells, as in beam.
        sparkle->radius = 0.45f * across / cell;
        sparkle->sortingOrder = 22;
        o.addComponent<VynNoMoreMoves>();
        o.addComponent<VynLifespan>();
    });
}

}  // namespace

void registerEffects(Tables& tables) {
    const std::pair<const char*, void (*)(Canvas&)> sprites[] = {
        {"fx.spark", paintSpark}, {"fx.dot", paintDot},         {"fx.ring", paintRing}, {"fx.star", paintStar},
        {"fx.shard", paintShard}, {"fx.chunk", paintChunk},     {"fx.splinter", paintSplinter},
        {"fx.link", paintLink},   {"fx.coin", paintCoin},       {"fx.puff", paintPuff}, {"fx.beam", paintBeam},
        {"fx.banner", paintBanner},
    };
    // The painter is copied into the lambda under its own name, since a structured binding cannot
    // be captured directly in C++17. The pixels reach the bitmap when the Canvas goes out of scope
    // at the end of that lambda.
    for (const auto& [name, paint] : sprites)
        addSprite(tables, name, [paint = paint](engine::Bitmap& b) {
            Canvas c(b);
            // The beam needs x to run from -1 to 1 over its full length. With round units a long
            // bitmap would go far past 1, and the end fade would leave a short stub in the middle.
            if (paint != paintBeam) c.keepRound();
            paint(c);
        });
    for (const Effect& e : effects()) addEffect(tables, e);
    addBanner(tables);
}

}  // namespace content::art
