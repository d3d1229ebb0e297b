#include <gtest/gtest.h>

#include <limits>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MainThreadExecutor.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/backend/headless/HeadlessBackend.h"

using namespace engine;

namespace {

constexpr double forever = std::numeric_limits<double>::infinity();

struct Waiter : Component {
    Routine waitFor(double seconds) { co_await waitSeconds(seconds); }
    bool quiet = true;
    int polls = 0;
    Routine poll(double seconds) {
        for (;; ++polls) co_await pollSeconds(seconds, [this] { return quiet; });
    }
    Routine everyFrame() {
        for (;;) co_await nextFrame();
    }
};

struct FramePacingTest : ::testing::Test {
    Engine eng;
    HeadlessBackend run{eng};
    GameObject* object = eng.activeScene().createObject("Thing");
    Waiter* waiter = object->addComponent<Waiter>();
    FramePacingTest() { run.step(2); }  // starts run, nothing is left to do
};

TEST_F(FramePacingTest, AStillGameWaitsForInputAlone) { EXPECT_EQ(eng.idleSeconds(), forever); }

// Game seconds become real ones through the time scale; a stopped clock never brings them due.
TEST_F(FramePacingTest, ATimedRoutineWakesTheGameWhenItFallsDue) {
    waiter->startRoutine("wait", waiter->waitFor(2));
    run.step();
    EXPECT_NEAR(eng.idleSeconds(), 2 - 1.0 / 60, 1e-6);
    eng.clock().setTimeScale(0.5f);
    EXPECT_NEAR(eng.idleSeconds(), 2 * (2 - 1.0 / 60), 1e-6);
    eng.clock().setTimeScale(0);
    EXPECT_EQ(eng.idleSeconds(), forever);
    eng.clock().setTimeScale(1);
    run.advance(2.1);
    EXPECT_EQ(eng.idleSeconds(), forever) << "the routine has ended";
}

// A page that slept through 40 s because nothing was due keeps that time: the routine due then
// wakes in the frame after the sleep. A stall beyond the allowed sleep is still cut short.
TEST_F(FramePacingTest, AFrameAfterAnAllowedSleepKeepsItsTimeAndCutsOnlyTheStallBeyond) {
    waiter->startRoutine("wait", waiter->waitFor(40));
    run.step();
    const double allowed = eng.idleSeconds();
    const double before = eng.clock().time();
    eng.frame(allowed + 0.001, allowed);
    EXPECT_FALSE(waiter->isRoutineRunning("wait"));
    EXPECT_NEAR(eng.clock().time() - before, allowed + 0.001, 1e-9);

    const double start = eng.clock().time();
    eng.frame(100, 30);
    EXPECT_NEAR(eng.clock().time() - start, 30 + Clock::maximumDelta, 1e-9);
    eng.frame(100);
    EXPECT_NEAR(eng.clock().time() - start, 30 + 2 * Clock::maximumDelta, 1e-9);
}

// A routine that only polls does not keep the game awake while its pass would change nothing; it
// still runs on time in the frames that run, and wakes the game again once it has work.
TEST_F(FramePacingTest, AQuietPollLetsTheGameSleepAndStillRunsOnTime) {
    waiter->startRoutine("poll", waiter->poll(0.2));
    waiter->startRoutine("wait", waiter->waitFor(5));
    run.step();
    EXPECT_NEAR(eng.idleSeconds(), 5 - 1.0 / 60, 1e-6) << "only the timed wait counts";
    run.advance(1);
    EXPECT_EQ(waiter->polls, 5) << "frames that run still take the poll's passes";
    waiter->quiet = false;
    EXPECT_LE(eng.idleSeconds(), 0.2);
    waiter->quiet = true;
    run.advance(5);
    EXPECT_EQ(eng.idleSeconds(), forever);
}

TEST_F(FramePacingTest, WhatMovesOnEveryFrameWantsTheNextOne) {
    {
        SCOPED_TRACE("a tween");
        const TweenId id = eng.tweens().move(*object, {1, 0, 0}, 1);
        run.step();
        EXPECT_EQ(eng.idleSeconds(), 0);
        eng.tweens().cancel(id);
        run.step();
        EXPECT_EQ(eng.idleSeconds(), forever);
    }
    {
        SCOPED_TRACE("a routine waiting for frames");
        waiter->startRoutine("frames", waiter->everyFrame());
        run.step();
        EXPECT_EQ(eng.idleSeconds(), 0);
        waiter->stopRoutine("frames");
        run.step(2);
        EXPECT_EQ(eng.idleSeconds(), forever);
    }
    {
        SCOPED_TRACE("a held pointer");
        eng.input().pointerDown({10, 10});
        run.step();
        EXPECT_EQ(eng.idleSeconds(), 0);
        eng.input().pointerUp({10, 10});
        run.step(2);
        EXPECT_EQ(eng.idleSeconds(), forever);
    }
    {
        SCOPED_TRACE("a timed animator state, until it ends");
        auto* animator = object->addComponent<Animator>();
        animator->states["Grow"] = {0.5, [](GameObject& o, float t) { o.transform().setLocalScale({t, t, 1}); }, ""};
        run.step();
        animator->play("Grow");
        run.step();
        EXPECT_EQ(eng.idleSeconds(), 0);
        run.advance(0.6);
        EXPECT_EQ(eng.idleSeconds(), forever);
    }
    {
        SCOPED_TRACE("posted work");
        eng.mainThread().post([] {});
        EXPECT_EQ(eng.idleSeconds(), 0);
        run.step();
        EXPECT_EQ(eng.idleSeconds(), forever);
    }
}

TEST_F(FramePacingTest, RequestsCountForTheFrameThatMakesThem) {
    eng.requestFrames();
    EXPECT_EQ(eng.idleSeconds(), 0);
    eng.wakeIn(0.25);
    run.step();
    EXPECT_EQ(eng.idleSeconds(), forever) << "a new frame forgets them";
    eng.frame(0);
    eng.wakeIn(0.25);
    eng.wakeIn(0.5);
    EXPECT_DOUBLE_EQ(eng.idleSeconds(), 0.25);
}

// A post from another thread tells the backend, which may be asleep.
TEST(MainThreadWake, EveryPostCallsTheWakeHook) {
    MainThreadExecutor executor;
    int wakes = 0;
    executor.setOnPost([&] { ++wakes; });
    executor.post([] {});
    executor.post([] {});
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(executor.drain(), 2u);
}

}  // namespace
