/*
 * Drives an animator through timed states and checks which state it is in, how far along it is,
 * and how long the engine may then idle. Each test fills the state table, plays a state, pushes
 * time through the engine in frames and reads the result. States added through the fixture append
 * every pose they are given to one shared list, so the order and the last value of the poses can
 * be checked too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

struct AnimatorTest : ::testing::Test {
    Engine eng;
    Animator* anim = nullptr;
    struct Pose {
        std::string state;
        float t;
    };
    std::vector<Pose> poses;

    AnimatorTest() { anim = eng.activeScene().createObject("Star")->addComponent<Animator>(); }
    void add(const std::string& name, double length, std::string next = {}) {
        anim->states[name] = {length, [this, name](GameObject&, float t) { poses.push_back({name, t}); }, std::move(next)};
    }
    void run(double seconds) {
        // Steps of at most 1/60 s, with the remainder as the last frame; the 1e-9 bound keeps
        // rounding residue from adding one more.
        for (double left = seconds; left > 1e-9; left -= 1 / 60.0) eng.frame(std::min(left, 1 / 60.0));
    }
};

TEST_F(AnimatorTest, UnknownStateIsLoggedAndIgnored) {
    add("Idle", 0);
    anim->play("Idle");
    anim->play("Explode");
    EXPECT_TRUE(eng.log().contains("Animator: no state 'Explode' on Star"));
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, StateRunsInGameTimeThenGoesOnToItsNext) {
    add("Pop", 0.5, "Idle");
    add("Idle", 0);
    anim->play("Pop");
    ASSERT_FALSE(poses.empty());
    EXPECT_EQ(poses.back().state, "Pop");
    // No frame has run yet: play() itself applies the first pose, at 0.
    EXPECT_EQ(poses.back().t, 0);

    eng.clock().setTimeScale(0);
    run(1);
    EXPECT_EQ(anim->normalizedTime(), 0) << "paused game time holds the animation";
    eng.clock().setTimeScale(1);

    run(0.25);
    EXPECT_TRUE(anim->isPlaying("Pop"));
    EXPECT_NEAR(anim->normalizedTime(), 0.5, 0.01);
    run(0.3);
    EXPECT_TRUE(anim->isPlaying("Idle"));
    // Pop ended on its last pose before Idle took over.
    const auto firstIdle = std::find_if(poses.begin(), poses.end(), [](const Pose& p) { return p.state == "Idle"; });
    ASSERT_NE(firstIdle, poses.begin());
    EXPECT_EQ(std::prev(firstIdle)->state, "Pop");
    EXPECT_EQ(std::prev(firstIdle)->t, 1);
    // A state of length 0 with no next stays current, and its time stays at 0 however long it
    // runs.
    run(5);
    EXPECT_TRUE(anim->isPlaying("Idle"));
    EXPECT_EQ(anim->normalizedTime(), 0);
}

TEST_F(AnimatorTest, TimeCarriesOverThroughStatesAndEndsClampAtOne) {
    add("A", 0.1, "B");
    add("B", 0.1, "C");
    add("C", 1);
    anim->play("A");
    eng.frame(0.25);  // through A and B within one frame
    EXPECT_TRUE(anim->isPlaying("C"));
    // 0.25 s less 0.1 for A and 0.1 for B leaves 0.05 s of C, whose length is 1.
    EXPECT_NEAR(anim->normalizedTime(), 0.05, 1e-4);
    run(2);
    EXPECT_TRUE(anim->isPlaying("C"));
    EXPECT_EQ(anim->normalizedTime(), 1);
    EXPECT_EQ(poses.back().t, 1);

    add("Spin", 0.5, "Spin");
    anim->play("Spin");
    // A state that names itself as next loops: 1.25 s over a length of 0.5 is two and a half
    // rounds, so it reads 0.5.
    run(1.25);
    EXPECT_TRUE(anim->isPlaying("Spin"));
    EXPECT_NEAR(anim->normalizedTime(), 0.5, 0.01);
}

// A timed state keeps a sleeping backend awake until it ends; a pose that plays another state hands
// the pacing to that one, whichever way it goes.
TEST_F(AnimatorTest, ATimedStateAsksForFramesUntilItEndsOrItsPosePlaysAnother) {
    const double forever = std::numeric_limits<double>::infinity();
    add("Idle", 0);
    add("Slide", 0.5);
    anim->play("Slide");
    eng.frame(0.25);
    EXPECT_EQ(eng.idleSeconds(), 0);
    run(0.5);
    EXPECT_EQ(eng.idleSeconds(), forever) << "ended, it holds its last pose";

    // play() poses at 0 straight away, so without the t > 0 check Idle would take over inside
    // play("Turn") and not during a frame.
    anim->states["Turn"] = {1, [this](GameObject&, float t) { if (t > 0) anim->play("Idle"); }, {}};
    anim->play("Turn");
    eng.frame(1 / 60.0);
    EXPECT_TRUE(anim->isPlaying("Idle"));
    EXPECT_EQ(eng.idleSeconds(), forever);

    bool wake = false;
    // The opposite case: a state of length 0 asks for no frames, yet is still posed in the frames
    // that run, and from there it can start a timed one.
    anim->states["Wake"] = {0, [this, &wake](GameObject&, float) { if (wake) anim->play("Slide"); }, {}};
    anim->play("Wake");
    eng.frame(1 / 60.0);
    EXPECT_EQ(eng.idleSeconds(), forever);
    wake = true;
    eng.frame(1 / 60.0);
    EXPECT_TRUE(anim->isPlaying("Slide"));
    EXPECT_EQ(eng.idleSeconds(), 0);
}

}  // namespace
