/*
 * Checks tweens by running them and reading back transforms, captured values and counters. A
 * shared fixture passes time in two ways: whole engine frames of a sixtieth of a second, or direct
 * updates of the tweener by a chosen number of seconds. A test starts a tween, uses its id to set
 * ease, loop and completion, lets time pass and compares the result with figures worked out by
 * hand. Callbacks capture test locals by reference, so a tween must have ended or been cancelled
 * before time passes again without those locals.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopMode;
using engine::TweenId;
using engine::Vec3;

namespace {

// Sixty of these make one second of game time, so frames(30) is the middle of a one-second tween.
constexpr double frameTime = 1.0 / 60;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweenTest : public ::testing::Test {
protected:
    // Runs the whole engine, so the clock's time scale and the end-of-frame destruction of objects
    // take part; step() leaves both out.
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.frame(frameTime);
    }
    // Drives the tweener alone, for exact times and steps larger than a frame.
    void step(double seconds) { tw.update(seconds); }

    // Must stay declared before tw and obj: members initialise in declaration order and both of
    // those are taken from the engine.
    engine::Engine eng;
    engine::Tweener& tw = eng.tweens();
    GameObject* obj = eng.activeScene().createObject("x");
};

// Each transform tween: its value halfway (linear ease) and its exact end, reached in game time.
TEST_F(TweenTest, TransformTweensReachTheirEndAtTheirTime) {
    struct Case {
        std::string name;
        std::function<TweenId(engine::Tweener&, GameObject&)> start;
        std::function<Vec3(GameObject&)> read;
        // The halfway value is compared with a tolerance, the end with exact equality.
        Vec3 halfway, end;
    };
    const Vec3 p0{0, 0, 0}, p1{0, 4, 0}, p2{4, 4, 0}, p3{4, 0, 1};
    // Halfway figures come from the start values set in the loop below: move goes from x 1.1 to
    // 3.3, so 2.2. The curve is a cubic Bezier, whose weights at one half are 1, 3, 3, 1 over 8,
    // giving (2, 3, 0.125). The rotation runs about negative z, from 10 down to -349, and the
    // angle is expected unwrapped.
    const std::vector<Case> cases = {
        {"move", [](auto& t, auto& o) { return t.move(o, {3.3f, -3, 2}, 1.0); },
         [](auto& o) { return o.transform().localPosition(); }, {2.2f, -0.5f, 2}, {3.3f, -3, 2}},
        {"curve", [&](auto& t, auto& o) { return t.moveCurve(o, {p0, p1, p2, p3}, 1.0); },
         [](auto& o) { return o.transform().localPosition(); }, (p0 + 3 * p1 + 3 * p2 + p3) * 0.125f, p3},
        {"scale", [](auto& t, auto& o) { return t.scale(o, {0.3f, 0.5f, 1}, 1.0); },
         [](auto& o) { return o.transform().localScale(); }, {1.25f, 0.75f, 1}, {0.3f, 0.5f, 1}},
        {"rotate clockwise", [](auto& t, auto& o) { return t.rotateAround(o, {0, 0, -1}, 359, 1.0); },
         [](auto& o) { return o.transform().localEuler(); }, {0, 0, 10 - 179.5f}, {0, 0, 10 - 359}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = eng.activeScene().createObject(c.name);
        // Starts whose plain a + (b - a) misses b by a hair.
        o->transform().setLocalPosition({1.1f, 2, 2});
        o->transform().setLocalScale({2.2f, 1, 1});
        o->transform().setLocalEuler({0, 0, 10});
        const TweenId id = c.start(tw, *o);
        // With linear ease, progress equals the share of time elapsed, which is what the halfway
        // figures assume.
        tw.setEase(id, Ease::Linear);
        frames(30);
        expectNear(c.read(*o), c.halfway);
        // Frame 59 of 60: the tween must not end a frame early.
        frames(29);
        EXPECT_TRUE(tw.isRunning(id));
        frames(1);
        EXPECT_FALSE(tw.isRunning(id));
        // Exact on purpose: the last update has to land on the target itself, not on an
        // interpolated value close to it.
        EXPECT_EQ(c.read(*o), c.end);
    }
}

TEST_F(TweenTest, EasesKeepTheirEndpointsAndShape) {
    for (Ease e : {Ease::Smooth, Ease::Linear, Ease::OutElastic, Ease::OutBounce}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(engine::applyEase(e, 0), 0.0f);
        EXPECT_EQ(engine::applyEase(e, 1), 1.0f);
        // Out of range or not a number: clamped, never wild.
        EXPECT_EQ(engine::applyEase(e, -2), 0.0f);
        EXPECT_EQ(engine::applyEase(e, 3), 1.0f);
        // NaN fails every ordered comparison, so a clamp has to be written in a way that still
        // sends it to 0.
        EXPECT_EQ(engine::applyEase(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
    EXPECT_FLOAT_EQ(engine::applyEase(Ease::Linear, 0.3f), 0.3f);
    // Smooth: slow at both ends, symmetric about the middle.
    EXPECT_FLOAT_EQ(engine::applyEase(Ease::Smooth, 0.5f), 0.5f);
    // Below the straight line near the start, which is what slow means here; the symmetry check
    // below carries the same shape over to the far end.
    EXPECT_LT(engine::applyEase(Ease::Smooth, 0.1f), 0.1f);
    EXPECT_FLOAT_EQ(engine::applyEase(Ease::Smooth, 0.2f) + engine::applyEase(Ease::Smooth, 0.8f), 1.0f);
    // Elastic overshoots early: 2^-1 * sin(pi/6) + 1.
    EXPECT_NEAR(engine::applyEase(Ease::OutElastic, 0.1f), 1.25f, 1e-5f);
    // Bounce touches the ground at the end of its first fall, then rebounds.
    EXPECT_NEAR(engine::applyEase(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f);
    // One half lies in the second arc, whose turning point is 0.75 at 1.5 / 2.75: 7.5625 * (0.5 -
    // 0.54545)^2 + 0.75 = 0.765625.
    EXPECT_NEAR(engine::applyEase(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f);
}

TEST_F(TweenTest, DefaultEaseIsSmooth) {
    const TweenId id = tw.move(*obj, {10, 0, 0}, 1.0);
    // A quarter of the way, not half: at one half Smooth and Linear both give 0.5 and the test
    // could not tell them apart.
    step(0.25);
    EXPECT_NEAR(obj->transform().localPosition().x, 10 * engine::applyEase(Ease::Smooth, 0.25f), 1e-4f);
    EXPECT_TRUE(tw.isRunning(id));
}

// A value tween 0 -> 10 over one second, looped, sampled in its last leg and after one huge step.
TEST_F(TweenTest, CountedLoopsEndWhereTheirLastLegEnds) {
    struct Case {
        LoopMode mode;
        int count;
        // One-second passes that really run: the count for looping modes, but at least one, and a
        // single pass for Once.
        int legs;
        float lastLegQuarterLeft;  // value a quarter of a second before the end
        // An even number of ping-pong legs finishes back at 0, an odd number at 10; Restart
        // finishes at 10 whatever the count.
        float final;
    };
    const std::vector<Case> cases = {
        {LoopMode::Once, 5, 1, 7.5f, 10},  // a count means nothing without a loop
        {LoopMode::PingPong, 2, 2, 2.5f, 0},
        {LoopMode::PingPong, 3, 3, 7.5f, 10},
        {LoopMode::Restart, 2, 2, 7.5f, 10},
        {LoopMode::Restart, 0, 1, 7.5f, 10},  // no count below one leg
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.count);
        // Small steps and one huge step must lead to the same end value and a single completion.
        for (bool oneBigStep : {false, true}) {
            // Outside the range 0 to 10, so a callback that never ran would show.
            float value = -1;
            int completed = 0;
            const TweenId id = tw.value(nullptr, 0, 10, 1.0, [&](float v) { value = v; });
            tw.setEase(id, Ease::Linear).setLoop(id, c.mode, c.count).onComplete(id, [&] { ++completed; });
            if (oneBigStep) {
                // Far past the end and not a whole number of legs, so a tween that kept looping
                // through the surplus time would stop at a wrong value.
                step(c.legs + 7.3);
            } else {
                // Stops a quarter of a second short of the end: three legs take 11 steps, 2.75
                // seconds, and the third ping-pong leg runs forwards, so the value is 7.5.
                for (int i = 0; i < 4 * c.legs - 1; ++i) step(0.25);
                EXPECT_NEAR(value, c.lastLegQuarterLeft, 1e-4f);
                // Leaves a hundredth of a second to go; the 0.02 below then crosses the end.
                step(0.24);
                EXPECT_TRUE(tw.isRunning(id));
                EXPECT_EQ(completed, 0);
                step(0.02);
            }
            EXPECT_FALSE(tw.isRunning(id));
            EXPECT_EQ(value, c.final);
            EXPECT_EQ(completed, 1);
            // More time after the end must not report completion again.
            step(1);
            EXPECT_EQ(completed, 1);
        }
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    struct Case {
        LoopMode mode;
        float at3_25;
    };
    for (const Case c : {Case{LoopMode::PingPong, 7.5f}, Case{LoopMode::Restart, 2.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        float value = -1;
        bool completed = false;
        const TweenId id = tw.value(nullptr, 0, 10, 1.0, [&](float v) { value = v; });
        // Without a count the loop has no end, so the completion callback must stay silent.
        tw.setEase(id, Ease::Linear).setLoop(id, c.mode).onComplete(id, [&] { completed = true; });
        // 3.25 seconds, a quarter into the fourth leg. Ping-pong runs that leg backwards, 10 - 2.5
        // = 7.5, while Restart is at 2.5.
        for (int i = 0; i < 13; ++i) step(0.25);
        EXPECT_NEAR(value, c.at3_25, 1e-4f);
        step(1000);  // an even number of legs: the same place
        EXPECT_NEAR(value, c.at3_25, 1e-3f);
        EXPECT_TRUE(tw.isRunning(id));
        EXPECT_FALSE(completed);
        // The callbacks refer to locals of this loop pass. Left running, the tween would write
        // through dangling references during the next pass.
        tw.cancel(id);
    }
}

TEST_F(TweenTest, CancelStopsTweensByObjectAndById) {
    GameObject* other = eng.activeScene().createObject("other");
    bool completed = false;
    const TweenId move = tw.move(*obj, {10, 0, 0}, 1.0);
    tw.onComplete(move, [&] { completed = true; });
    tw.scale(*obj, {2, 2, 2}, 1.0);
    const TweenId otherMove = tw.move(*other, {10, 0, 0}, 1.0);
    const TweenId otherScale = tw.scale(*other, {3, 3, 3}, 1.0);
    frames(30);
    EXPECT_TRUE(tw.isTweening(*obj));
    EXPECT_EQ(tw.count(), 4u);

    // Taken before the cancel, to show later that cancelling neither snaps the object to its
    // target nor sends it back.
    const Vec3 stoppedAt = obj->transform().localPosition();
    tw.cancel(*obj);
    tw.cancel(otherScale);
    tw.cancel(otherScale);  // twice, and unknown ids: harmless
    tw.cancel(TweenId{9999});
    tw.setEase(9999, Ease::Linear).setLoop(9999, LoopMode::PingPong).onComplete(9999, [] {});
    EXPECT_FALSE(tw.isTweening(*obj));
    EXPECT_FALSE(tw.isRunning(move));
    // Two tweens went with obj and one by its id, which leaves otherMove.
    EXPECT_EQ(tw.count(), 1u);

    // With the first 30 frames this makes 1.5 seconds, past the end of all four tweens had they
    // kept running.
    frames(60);
    EXPECT_EQ(obj->transform().localPosition(), stoppedAt);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other->transform().localPosition(), (Vec3{10, 0, 0}));
    EXPECT_NE(other->transform().localScale(), (Vec3{3, 3, 3}));
    EXPECT_FALSE(tw.isRunning(otherMove));
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweens) {
    // A chain: the next leg starts where the first ended, and only on the next update.
    const TweenId first = tw.move(*obj, {4, 0, 0}, 0.5);
    // Filled in by the callback, so a non-zero id later proves that the completion ran.
    TweenId second = 0;
    tw.onComplete(first, [&] { second = tw.move(*obj, {4, 8, 0}, 0.5); });

    // A completion that cancels a tween later in the same update, and starts many more.
    const TweenId canceller = tw.value(nullptr, 0, 1, 0.5, [](float) {});
    const TweenId victim = tw.value(nullptr, 0, 1, 10, [](float) {});
    int lateApplies = 0;
    tw.onComplete(canceller, [&] {
        tw.cancel(victim);
        // Adds many tweens while an update is in progress, so the tweener has to cope with its
        // collection growing under it.
        for (int i = 0; i < 50; ++i) tw.value(nullptr, 0, 1, 1, [&](float) { ++lateApplies; });
    });

    // A tween that cancels itself from its own apply, and one cancelling everything of an object.
    int selfApplies = 0;
    bool selfCompleted = false;
    // Declared ahead of the tween because the lambda reads it by reference; the id is in place by
    // the time step() first applies a value.
    TweenId self = 0;
    self = tw.value(nullptr, 0, 1, 1, [&](float v) {
        ++selfApplies;
        if (v > 0.2f) tw.cancel(self);
    });
    tw.onComplete(self, [&] { selfCompleted = true; });
    GameObject* spinner = eng.activeScene().createObject("spinner");
    tw.rotateAround(*spinner, {0, 0, 1}, 90, 1);
    // Cancelling by object takes away the rotation and also this tween, from inside its own
    // callback.
    tw.value(spinner, 0, 1, 1, [&](float v) {
        if (v > 0.5f) tw.cancel(*spinner);
    });

    // Ends first and canceller in the same update. The victim would last 10 seconds, so if it is
    // gone, it was cancelled.
    step(0.5);
    EXPECT_NE(second, 0u);
    EXPECT_TRUE(tw.isRunning(second));
    EXPECT_FALSE(tw.isRunning(victim));
    // Tweens started during an update wait for the next one.
    EXPECT_EQ(lateApplies, 0);
    EXPECT_EQ(obj->transform().localPosition(), (Vec3{4, 0, 0}));

    step(0.25);
    EXPECT_EQ(lateApplies, 50);
    // Both ends of the second leg have x = 4, so x must not drift while y rises.
    EXPECT_EQ(obj->transform().localPosition().x, 4);
    EXPECT_GT(obj->transform().localPosition().y, 0);
    step(0.25);
    EXPECT_EQ(obj->transform().localPosition(), (Vec3{4, 8, 0}));

    const int appliesWhenCancelled = selfApplies;
    // Carries the fifty late tweens past their one second, so the count can drop to zero.
    step(1);
    EXPECT_EQ(selfApplies, appliesWhenCancelled);
    EXPECT_FALSE(selfCompleted);
    EXPECT_FALSE(tw.isTweening(*spinner));
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweenTest, DestroyedObjectEndsItsTweensSilently) {
    int applies = 0;
    bool completed = false;
    // Tied to the object although it doesn't move it: ownership alone must end it.
    tw.value(obj, 0, 1, 1, [&](float) { ++applies; });
    const TweenId move = tw.move(*obj, {1, 1, 1}, 1);
    tw.onComplete(move, [&] { completed = true; });
    frames(10);
    eng.activeScene().destroy(obj);
    frames(1);  // destroyed at the end of this frame
    // Read after the frame in which the object goes, since its tweens may still apply during that
    // frame.
    const int atDestruction = applies;
    frames(60);
    EXPECT_EQ(applies, atDestruction);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw.isRunning(move));
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweenTest, ZeroOrBadDurationEndsAtTheNextUpdate) {
    for (double seconds : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        obj->transform().setLocalPosition({});
        int completed = 0;
        const TweenId id = tw.move(*obj, {2, 3, 4}, seconds);
        // Attached after the start and still heard, because even a tween without length ends in an
        // update and not inside move().
        tw.onComplete(id, [&] { ++completed; });
        EXPECT_EQ(obj->transform().localPosition(), (Vec3{}));
        frames(1);
        EXPECT_EQ(obj->transform().localPosition(), (Vec3{2, 3, 4}));
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tw.isRunning(id));
    }
}

TEST_F(TweenTest, GameTimeDrivesTweens) {
    const TweenId id = tw.move(*obj, {6, 0, 0}, 1.0);
    eng.clock().setTimeScale(0);
    // Two seconds of real frames while the scale is zero: the tween must neither move nor end.
    frames(120);
    EXPECT_EQ(obj->transform().localPosition(), (Vec3{}));
    EXPECT_TRUE(tw.isRunning(id));
    eng.clock().setTimeScale(2);
    // Thirty frames at double speed make exactly the one second the tween needs.
    frames(30);
    EXPECT_EQ(obj->transform().localPosition(), (Vec3{6, 0, 0}));
    EXPECT_FALSE(tw.isRunning(id));
}

}  // namespace
