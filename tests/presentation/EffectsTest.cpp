/*
 * Spawns visual effects in headless levels and reads their particle sprites to check lifetime,
 * reuse, colour and reach. A copy is a small tree of effect, bursts and particles, which the tests
 * walk through transform children after advancing the clock, so that the particles have been set
 * up. With usingSpawnery a finished copy goes back to its pool and can be handed out again;
 * without it the copy is destroyed. One test runs without a level to compare random numbers, and
 * the last draws a chain by pointer and finds its markers by object name.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "LevelFixture.h"
#include "board/VynBoard.h"
#include "board/VynGamePiece.h"
#include "board/VynSwipeManager.h"
#include "content/Art.h"
#include "engine/Pool.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Templates.h"
#include "presentation/ParticleBurst.h"
#include "presentation/VynLifespan.h"

namespace presentationtest {
namespace {

// The particles of a copy that show now.
int visibleParticles(engine::GameObject& effect) {
    // Particles sit two levels below the effect. One without a sprite, or faded to an alpha of
    // 0.01 or less, does not count.
    int n = 0;
    for (auto* burst : effect.transform().children())
        for (auto* particle : burst->children())
            if (auto* r = particle->gameObject().getComponent<engine::SpriteRenderer>(); r && r->color.a > 0.01f) ++n;
    return n;
}

TEST(Effects, EveryEffectGoesAwayOnceItsLongestBurstHasPlayed) {
    for (bool pooling : {false, true}) {
        LevelFixture level;
        level.load(pooling ? R"({"VynGameManager": {"usingSpawnery": true}})" : "{}");
        for (const char* field : {"PieceDestroyEffect", "starAnim", "bombAnim", "horizontalAnim", "circleZoomAnim"}) {
            SCOPED_TRACE(std::string(field) + (pooling ? ", pooled" : ""));
            engine::GameObject* copy =
                VynUtils::spawnVisual(VynUtils::particlePoolName, content::art::effectTemplate(field), {});
            ASSERT_NE(copy, nullptr);
            // Taken while the copy is alive: without pooling the object is destroyed at the end,
            // and its raw pointer may no longer be used to ask about it.
            const engine::ObjectHandle handle = copy->handle();
            const float life = copy->getComponent<VynLifespan>()->lifetime();
            EXPECT_GT(life, 0.2f);
            // Bursts spread their births over their duration: something shows before the end.
            int shown = 0;
            // Stops short of the end of life. With a life of 0.98 s the loop runs while t < 0.93,
            // which is 19 steps or 0.95 s; the 0.1 s added afterwards then reaches 1.05 s, past
            // the end.
            for (double t = 0; t < life - 0.05; t += 0.05) {
                level.backend.advance(0.05);
                // Keeps the highest count, since particles fade and a reading near the end could
                // be zero.
                shown = std::max(shown, visibleParticles(*copy));
            }
            EXPECT_GT(shown, 0);
            EXPECT_TRUE(copy->activeInHierarchy());
            level.backend.advance(0.1);
            engine::Pool& pool = level.scene().pools().get(VynUtils::particlePoolName);
            // A pooled copy outlives its effect, so its pointer can still be read: it must be
            // inactive and the pool must count it as returned. An unpooled one is checked through
            // the handle alone.
            if (pooling) {
                EXPECT_FALSE(copy->activeSelf());
                EXPECT_FALSE(pool.isSpawned(*copy));
            } else {
                EXPECT_TRUE(handle.expired());
            }
        }
    }
}

TEST(Effects, APooledEffectPlaysAgainWhenItIsReused) {
    LevelFixture level;
    level.load(R"({"VynGameManager": {"usingSpawnery": true}})");
    const std::string id = content::art::effectTemplate("starAnim");
    engine::GameObject* first = VynUtils::spawnVisual(VynUtils::particlePoolName, id, {});
    // Outlasts the effect, so that the copy is back in the pool before the second spawn asks for
    // the same template.
    level.backend.advance(2);
    ASSERT_FALSE(first->activeSelf());
    engine::GameObject* again = VynUtils::spawnVisual(VynUtils::particlePoolName, id, {4, 0, 0});
    // The same address proves reuse; the particle count below proves that the reused copy plays
    // anew instead of staying in its finished state.
    EXPECT_EQ(again, first);
    level.backend.step();
    EXPECT_GT(visibleParticles(*again), 0);
}

TEST(Effects, ParticlesNeverDrawFromTheGamesRandomSource) {
    // Two runs from one seed: the one full of effects draws the same numbers afterwards.
    auto run = [](bool effects) {
        // Each run has its own engine and no level, so the effects are the one difference between
        // the two.
        engine::Engine engine;
        engine::HeadlessBackend backend(engine);
        content::art::registerArt(engine, {});
        engine.random().setSeed(99);
        if (effects)
            for (const char* field : {"PieceDestroyEffect", "rainbowAnim", "rockAnim"})
                engine.templates().instantiate(content::art::effectTemplate(field), engine.activeScene());
        // Half a second lets the bursts give birth to particles, the time when a draw from the
        // shared source would happen.
        backend.advance(0.5);
        // One number drawn by an effect would shift the sequence and change this result. The wide
        // range makes an accidental match unlikely.
        return engine.random().range(0, 1000000);
    };
    EXPECT_EQ(run(true), run(false));
}

TEST(Effects, TheDestroyFlashTakesTheColourOfThePieceAtItsCell) {
    LevelFixture level;
    level.load(R"({"VynGameManager": {"NumOfActiveType": 5}})");
    VynBoard& cell = *level.gm().iBoard(2, 3);
    // Read before the effect is spawned, as the colour the flash has to pick up from the cell at
    // its position.
    const int colour = cell.piece()->slotNum;
    engine::GameObject* copy = VynUtils::spawnVisual(VynUtils::particlePoolName,
                                                     content::art::effectTemplate("PieceDestroyEffect"), cell.position);
    level.backend.advance(0.05);
    const engine::Color expected = content::art::palette()[static_cast<size_t>(colour)];
    // The flash is the first particle of the effect's first burst, so this line depends on the
    // order of bursts in the template.
    auto* flash = copy->transform().children().front()->children().front()->gameObject().getComponent<engine::SpriteRenderer>();
    EXPECT_FLOAT_EQ(flash->color.r, expected.r);
    EXPECT_FLOAT_EQ(flash->color.g, expected.g);
    EXPECT_FLOAT_EQ(flash->color.b, expected.b);
}

TEST(Effects, LineBeamsReachAcrossTheBoardAndStopAtItsEdges) {
    for (const char* board : {"Square", "Hexagon"}) {
        LevelFixture level;
        level.load(std::string(R"({"VynGameManager": {"boardType": ")") + board + R"(", "boardWidth": 7, "boardHeight": 9}})");
        VynGameManager& gm = level.gm();
        // Cell positions are centres, so the board reaches half a cell beyond the outermost ones.
        const float half = 0.5f * gm.size;
        // Starts inside out, so the first cell visited replaces all four limits.
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        gm.forEachCell([&](VynBoard& c) {
            lo = {std::min(lo.x, c.position.x - half), std::min(lo.y, c.position.y - half)};
            hi = {std::max(hi.x, c.position.x + half), std::max(hi.y, c.position.y + half)};
        });
        // Both tests are needed: lying level with a side is not enough, since a point could do so
        // far outside the board. The tolerance is a thousandth of a cell.
        auto onEdge = [&](engine::Vec2 p) {
            const float eps = 1e-3f * gm.size;
            const bool inside = p.x > lo.x - eps && p.x < hi.x + eps && p.y > lo.y - eps && p.y < hi.y + eps;
            const bool edge = std::fabs(p.x - lo.x) < eps || std::fabs(p.x - hi.x) < eps || std::fabs(p.y - lo.y) < eps ||
                              std::fabs(p.y - hi.y) < eps;
            return inside && edge;
        };
        // Two opposite corners and the middle of the 7 by 9 board, so beams are tried both where
        // they start at an edge and where they run out to both sides.
        for (const char* field : {"horizontalAnim", "verticalAnim", "topRBottomLAnim", "topLBottomRAnim"})
            for (VynBoard* cell : {gm.iBoard(0, 0), gm.iBoard(6, 8), gm.iBoard(3, 4)}) {
                SCOPED_TRACE(std::string(board) + " " + field + " at [" + std::to_string(cell->arrayRef[0]) + ", " +
                             std::to_string(cell->arrayRef[1]) + "]");
                engine::GameObject* copy =
                    VynUtils::spawnVisual(VynUtils::particlePoolName, content::art::effectTemplate(field), cell->position);
                level.backend.advance(0.05);
                // The beam is the first burst's one particle, turned along its line.
                engine::Transform& beam = *copy->transform().children().front()->children().front();
                const float length = beam.gameObject().getComponent<engine::SpriteRenderer>()->size.x;
                // The sprite's length lies along its own x axis, so its half length turned by the
                // angle leads from the centre to one end. A length of 9 turned by 90 degrees gives
                // (0, 4.5).
                const float turn = beam.localEuler().z * 3.14159265f / 180;
                const engine::Vec2 axis{std::cos(turn) * 0.5f * length, std::sin(turn) * 0.5f * length};
                // The beam's own centre, which need not be the cell's. For a row of 7 cells of
                // size 1 with the effect in the first, the ends lie 0.5 before that cell and 6.5
                // after it, so the centre is 3 cells along.
                const engine::Vec2 centre{beam.position().x, beam.position().y};
                EXPECT_TRUE(onEdge(centre + axis)) << (centre + axis).x << ", " << (centre + axis).y;
                EXPECT_TRUE(onEdge(centre - axis)) << (centre - axis).x << ", " << (centre - axis).y;
                // Removed before the next cell's turn, so that copies do not pile up in the scene.
                level.scene().destroy(copy);
            }
    }
}

TEST(Effects, ChainMarkersAndLinesTakeTheChainsColour) {
    LevelFixture level;
    level.load(R"({"VynGameManager": {"NumOfActiveType": 1}})");  // one colour: any neighbours chain
    VynBoard& a = *level.gm().iBoard(0, 0);
    VynBoard& b = *level.gm().iBoard(1, 0);
    level.backend.press(a.piece()->thisPiece->transform().position());
    level.backend.slide(b.piece()->thisPiece->transform().position());
    // Fatal, because the colour and the count of tinted objects below make sense only for a chain
    // of two.
    ASSERT_EQ(VynSwipeManager::currentSwipeCount(), 2);
    const engine::Color expected = content::art::palette()[static_cast<size_t>(VynSwipeManager::swipeColor)];
    // Guards the loop below, which would pass without checking anything if no object had a
    // matching name.
    int tinted = 0;
    for (auto& o : level.scene().objects()) {
        if (o->name() != content::art::swipeMarker && o->name() != content::art::swipeLine) continue;
        const engine::Color got = o->getComponent<engine::SpriteRenderer>()->color;
        EXPECT_FLOAT_EQ(got.r, expected.r);
        EXPECT_FLOAT_EQ(got.b, expected.b);
        ++tinted;
    }
    EXPECT_EQ(tinted, 3);  // two markers and the line between them
    level.backend.release();
}

}  // namespace
}  // namespace presentationtest
