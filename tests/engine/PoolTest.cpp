/*
 * Runs a scene's object pools through their whole cycle: a copy is built from a named template,
 * handed out, taken back idle and handed out again. The fixture registers two templates and holds
 * one pool of the active scene, and the tests spawn and despawn through it, checking the counts of
 * spawned and idle copies along the way. Timed despawns and destruction take effect only as frames
 * run, so those tests step the engine before they look.
 */
#include "engine/Pool.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/Tween.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Counts its frames through a routine, which must stop while the copy is idle.
class Ticker : public engine::Component {
public:
    int ticks = 0;
    void start() override { startRoutine("tick", tick()); }

private:
    // Counts before it waits, so the count rises once as the routine starts and then once for each
    // frame it is resumed.
    engine::Routine tick() {
        for (;;) {
            ++ticks;
            co_await engine::nextFrame();
        }
    }
};

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        eng.templates().add("Piece", [](GameObject& o) {
            // A scale other than one lets a test tell a copy restored to its template from one
            // merely reset to defaults.
            o.transform().setLocalScale({2, 2, 1});
            o.addComponent<Ticker>();
        });
        eng.templates().add("Spark", [](GameObject&) {});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.frame(1.0 / 60);
    }

    // Must stay declared before the two references, which are initialised from it in this order.
    // The templates are added later, in the constructor body, so the pool exists before them and
    // needs them only at spawn.
    engine::Engine eng;
    engine::Scene& scene = eng.activeScene();
    engine::Pool& pool = scene.pools().get("Pieces");
};

TEST_F(PoolTest, ReusesADespawnedCopyAsTheTemplateBuiltIt) {
    GameObject* parent = scene.createObject("parent");
    GameObject* piece = pool.spawn("Piece", {1, 2, 0}, 30);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(piece->transform().rotationZ(), 30);
    // Lets the component start, so that there is a running routine for the despawn to stop.
    frames(2);
    auto* ticker = piece->getComponent<Ticker>();
    ASSERT_TRUE(ticker->isRoutineRunning("tick"));

    // Leaves a parent, a scale and a running tween on the copy. Despawning must clear the parent
    // and the tween at once; the scale is checked only after the next spawn.
    piece->transform().setParent(&parent->transform());
    piece->transform().setLocalScale({5, 5, 5});
    eng.tweens().move(*piece, {9, 9, 0}, 1);
    pool.despawn(*piece);
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(piece->transform().parent(), nullptr);
    EXPECT_FALSE(eng.tweens().isTweening(*piece));
    EXPECT_FALSE(ticker->isRoutineRunning("tick"));
    EXPECT_FALSE(pool.isSpawned(*piece));
    EXPECT_EQ(pool.idleCount(), 1u);
    pool.despawn(*piece);  // again: harmless
    EXPECT_EQ(pool.idleCount(), 1u);
    const int ticks = ticker->ticks;
    frames(5);
    EXPECT_EQ(ticker->ticks, ticks);

    GameObject* again = pool.spawn("Piece", {-4, 6, 0}, 90);
    EXPECT_EQ(again, piece);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(again->transform().rotationZ(), 90);
    EXPECT_EQ(again->transform().position(), (Vec3{-4, 6, 0}));
    EXPECT_TRUE(pool.isSpawned(*again));
    EXPECT_EQ(pool.spawnedCount(), 1u);
    EXPECT_EQ(pool.idleCount(), 0u);

    // With no idle copy left, a second spawn builds a new one.
    GameObject* second = pool.spawn("Piece", {}, 0);
    EXPECT_NE(second, piece);
    EXPECT_EQ(pool.spawnedCount(), 2u);
}

TEST_F(PoolTest, KeepsTemplatesApartAndRefusesUnknownOnes) {
    GameObject* piece = pool.spawn("Piece", {}, 0);
    pool.despawn(*piece);
    GameObject* spark = pool.spawn("Spark", {}, 0);
    ASSERT_NE(spark, nullptr);
    EXPECT_NE(spark, piece);
    EXPECT_EQ(spark->getComponent<Ticker>(), nullptr);
    EXPECT_EQ(pool.idleCount(), 1u);
    pool.despawn(*spark);
    // Both templates now have one idle copy, the spark returned last. A single last-in list for
    // both would give the spark here.
    EXPECT_EQ(pool.spawn("Piece", {}, 0), piece);
    EXPECT_EQ(pool.spawn("Spark", {}, 0), spark);

    EXPECT_EQ(pool.spawn("NoSuchThing", {}, 0), nullptr);
    EXPECT_TRUE(eng.log().contains("NoSuchThing"));
    EXPECT_EQ(pool.spawnedCount(), 2u);
}

TEST_F(PoolTest, DelayedDespawnWaitsGameSeconds) {
    GameObject* piece = pool.spawn("Piece", {}, 0);
    GameObject* doomed = pool.spawn("Piece", {}, 0);
    pool.despawn(*piece, 0.5);
    pool.despawn(*piece, 0.6);  // twice: harmless
    pool.despawn(*doomed, 0.5);
    scene.destroy(doomed);  // destroyed before its time: skipped
    // 24 frames are 0.4 s, short of the 0.5 s delay; the next 24 reach 0.8 s, past both requests
    // for the piece, which must still be listed idle only once.
    frames(24);
    EXPECT_TRUE(pool.isSpawned(*piece));
    EXPECT_EQ(pool.spawnedCount(), 1u);
    frames(24);
    EXPECT_FALSE(pool.isSpawned(*piece));
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(pool.spawnedCount(), 0u);
}

TEST_F(PoolTest, ForeignObjectsAreDestroyedWithAWarning) {
    engine::Pool& effects = scene.pools().get("Effects");
    GameObject* stranger = scene.createObject("stranger");
    GameObject* effect = effects.spawn("Spark", {}, 0);
    // Handles are taken first because the raw pointers dangle once the frame has carried out the
    // destruction.
    auto strangerHandle = stranger->handle();
    auto effectHandle = effect->handle();
    pool.despawn(*stranger);
    pool.despawn(*effect);
    EXPECT_TRUE(eng.log().contains("stranger"));
    frames(1);
    EXPECT_TRUE(strangerHandle.expired());
    EXPECT_TRUE(effectHandle.expired());
    // The pool that made the effect drops it from its count too, though another pool was asked to
    // despawn it.
    EXPECT_EQ(effects.spawnedCount(), 0u);
    EXPECT_EQ(pool.idleCount(), 0u);
}

TEST_F(PoolTest, DestroyedCopiesAreForgotten) {
    GameObject* idle = pool.spawn("Piece", {}, 0);
    GameObject* busy = pool.spawn("Piece", {}, 0);
    pool.despawn(*idle);
    scene.destroy(idle);
    scene.destroy(busy);
    frames(1);
    EXPECT_EQ(pool.idleCount(), 0u);
    EXPECT_EQ(pool.spawnedCount(), 0u);
    // Were the destroyed idle copy still listed, this spawn would hand out a dead object.
    GameObject* fresh = pool.spawn("Piece", {}, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(PoolTest, PoolsAreMadeOnFirstUse) {
    EXPECT_FALSE(scene.pools().has("Clouds"));
    engine::Pool& clouds = scene.pools().get("Clouds");
    EXPECT_TRUE(scene.pools().has("Clouds"));
    EXPECT_EQ(&scene.pools().get("Clouds"), &clouds);
    EXPECT_EQ(clouds.name(), "Clouds");
    // Making another pool leaves earlier ones in place, which the reference held by the fixture
    // relies on.
    EXPECT_EQ(&scene.pools().get("Pieces"), &pool);
}

}  // namespace
