#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"

using namespace engine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* out = nullptr;
    void say(std::string s) { out->push_back(std::move(s)); }

    Routine waits(std::string name, std::vector<double> delays) {
        say(name + " begins");
        for (double d : delays) {
            co_await waitSeconds(d);
            say(name + " after " + std::to_string(static_cast<int>(d * 1000)) + "ms");
        }
    }
    Routine inner() {
        say("inner begins");
        co_await waitSeconds(0.1);
        say("inner ends");
    }
    Routine outer() {
        say("outer begins");
        co_await inner();
        say("outer resumes");
    }
    Routine forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await nextFrame();
        }
    }
    Routine fixedSteps(int* steps) {
        for (;;) {
            co_await nextFixedStep();
            ++*steps;
        }
    }
};

struct RoutineTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine
    Engine engine;
    HeadlessBackend backend{engine};
    Recorder* make(const std::string& name = "r") {
        auto* obj = engine.activeScene().createObject(name);
        auto* r = obj->addComponent<Recorder>();
        r->out = &log;
        return r;
    }
};

TEST_F(RoutineTest, RunsToItsFirstWaitInsideTheStartingCall) {
    auto* r = make();
    r->startRoutine("a", r->waits("a", {0.5}));
    EXPECT_EQ(log, std::vector<std::string>{"a begins"});
    EXPECT_TRUE(r->isRoutineRunning("a"));
    backend.advance(0.45);
    EXPECT_EQ(log.size(), 1u);
    backend.advance(0.1);
    EXPECT_EQ(log.back(), "a after 500ms");
    EXPECT_FALSE(r->isRoutineRunning("a"));
}

TEST_F(RoutineTest, InterleaveOnlyAtWaitsAndWakeInTimeOrder) {
    auto* r = make();
    r->startRoutine("slow", r->waits("slow", {0.3, 0.3}));
    r->startRoutine("fast", r->waits("fast", {0.1, 0.1, 0.1}));
    // Both fall due in one long frame: they still wake earliest first.
    engine.frame(0.33);
    const std::vector<std::string> expected{"slow begins", "fast begins", "fast after 100ms", "slow after 300ms"};
    EXPECT_EQ(log, expected);
    backend.advance(1);
    EXPECT_EQ(log.size(), 7u);
}

// Equal due times wake in the order their waits began, routines and delayed calls alike; a wait
// begun while the queue is read, even one already due, waits for a later frame.
TEST_F(RoutineTest, TiesWakeInTheOrderTheyBeganAndWaitsBegunInThePassWaitForTheNextFrame) {
    auto* r = make();
    r->startRoutine(r->waits("a", {0.25, 0}));
    r->invoke("c1", 0.25, [&] {
        log.push_back("call 1");
        r->invoke("c3", 0, [&] { log.push_back("call 3"); });
    });
    r->startRoutine(r->waits("b", {0.25}));
    r->invoke("c2", 0.1, [&] { log.push_back("call 2"); });
    engine.frame(0.3);
    const std::vector<std::string> firstFrame{"a begins", "b begins", "call 2", "a after 250ms", "call 1", "b after 250ms"};
    EXPECT_EQ(log, firstFrame);
    engine.frame(1.0 / 60);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 6, log.end()), (std::vector<std::string>{"a after 0ms", "call 3"}));
}

// Waits of one due time keep their order however many other times begin between them, across
// frames, and when a wait of that time is begun in the very pass that reads it.
TEST_F(RoutineTest, WaitsOfOneTimeWakeInTheOrderTheyBeganWhateverComesBetween) {
    auto* r = make();
    const auto say = [&](std::string s) { return [&, s] { log.push_back(s); }; };
    r->invoke(0.5, say("a"));
    for (int i = 1; i <= 6; ++i) r->invoke(0.5 + 0.01 * i, say("t" + std::to_string(i)));
    r->startRoutine(r->waits("w", {0.5}));
    r->invoke(0.5, say("b"));
    for (int i = 1; i <= 6; ++i) r->invoke(0.6 + 0.01 * i, say("u" + std::to_string(i)));
    r->invoke(0.5, [&] {
        log.push_back("c");
        r->invoke(0, say("d"));  // due now, begun in the pass: next frame
    });
    engine.frame(0.25);
    engine.frame(0.25);
    const std::vector<std::string> due{"w begins", "a", "w after 500ms", "b", "c"};
    EXPECT_EQ(log, due);
    engine.frame(0.2);
    EXPECT_EQ(log.size(), due.size() + 13);
    EXPECT_EQ(log[due.size()], "d");
    EXPECT_TRUE(std::is_sorted(log.begin() + due.size() + 1, log.end()));
}

// An ended routine's record, and a cancelled call's place, are used again by the next one: the waits
// the first left in the queue must not wake the second.
TEST_F(RoutineTest, AStoppedRoutineOrCancelledCallWakesNothingThatComesAfterIt) {
    auto* r = make();
    int ticks = 0;
    r->startRoutine("timed", r->waits("timed", {0.1}));
    r->stopRoutine("timed");
    r->startRoutine("late", r->waits("late", {1}));
    r->startRoutine("frames", r->forever(&ticks));
    r->stopRoutine("frames");
    r->startRoutine("later", r->waits("later", {2}));
    r->invoke("soon", 0.1, [&] { log.push_back("soon"); });
    r->cancelInvoke("soon");
    r->invoke("then", 1, [&] { log.push_back("then"); });
    backend.advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"timed begins", "late begins", "later begins"}));
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(r->isInvoking("then"));
    backend.advance(1);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end()), (std::vector<std::string>{"late after 1000ms", "then"}));
    EXPECT_FALSE(r->isInvoking("then"));
    EXPECT_EQ(engine.routines().routineCount(), 1u);
}

TEST_F(RoutineTest, ZeroWaitResumesOnALaterFrame) {
    auto* r = make();
    r->startRoutine(r->waits("z", {0, 0}));
    engine.frame(1.0 / 60);
    EXPECT_EQ(log.size(), 2u);
    engine.frame(1.0 / 60);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInside) {
    auto* r = make();
    r->startRoutine("outer", r->outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins"}));
    backend.advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer resumes"}));
}

TEST_F(RoutineTest, StopByNameEndsOnlyThatRoutine) {
    auto* r = make();
    int a = 0, b = 0;
    r->startRoutine("a", r->forever(&a));
    r->startRoutine("b", r->forever(&b));
    r->stopRoutine("a");
    backend.step(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 6);
    r->stopRoutine("b");
    backend.step(5);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(engine.routines().routineCount(), 0u);
}

// A name is looked up on its own component only, among routines that come and go.
TEST_F(RoutineTest, ANameStopsItsRoutinesOnItsOwnComponentAfterOthersHaveEnded) {
    auto* r = make("r");
    auto* other = make("other");
    int mine = 0, theirs = 0, unnamed = 0;
    for (int i = 0; i < 20; ++i) r->startRoutine(r->waits("fall", {0.01}));  // end after one frame
    r->startRoutine(r->forever(&unnamed));
    r->startRoutine("x", r->waits("short", {0.01}));
    backend.step(2);  // the short "x" has ended
    EXPECT_FALSE(r->isRoutineRunning("x"));
    r->startRoutine("x", r->forever(&mine));
    r->startRoutine("x", r->forever(&mine));
    other->startRoutine("x", other->forever(&theirs));
    EXPECT_TRUE(r->isRoutineRunning("x"));
    r->stopRoutine("x");
    EXPECT_FALSE(r->isRoutineRunning("x"));
    EXPECT_TRUE(other->isRoutineRunning("x"));
    backend.step(3);
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(theirs, 4);
    EXPECT_EQ(unnamed, 6);
    EXPECT_EQ(engine.routines().routineCount(), 2u);
}

TEST_F(RoutineTest, FixedStepsComeFiftyTimesAGameSecond) {
    auto* r = make();
    int steps = 0;
    r->startRoutine(r->fixedSteps(&steps));
    backend.advance(1);
    EXPECT_EQ(steps, 50);
    engine.clock().setTimeScale(0.5f);
    backend.step(60);
    EXPECT_EQ(steps, 75);
}

TEST_F(RoutineTest, EndWithTheirComponentAndTheirScene) {
    auto* r = make("doomed");
    int ticks = 0;
    r->startRoutine(r->forever(&ticks));
    r->invoke("late", 0.5, [&] { log.push_back("late call"); });
    engine.activeScene().destroy(&r->gameObject());
    backend.advance(1);
    EXPECT_EQ(ticks, 2);  // destruction waits for the end of the frame that asked for it
    EXPECT_EQ(std::count(log.begin(), log.end(), "late call"), 0);

    engine.scenes().add("Level", 1, [&](Scene& s) {
        auto* rr = s.createObject("r")->addComponent<Recorder>();
        rr->out = &log;
        rr->startRoutine(rr->forever(&ticks));
    });
    engine.scenes().add("Other", 2, [](Scene&) {});
    engine.scenes().load("Level");
    backend.step();
    const int before = ticks;
    engine.scenes().load(2);
    backend.step(3);
    EXPECT_EQ(engine.routines().routineCount(), 0u);
    EXPECT_LE(ticks, before + 1);
}

TEST_F(RoutineTest, DeactivationStopsRoutines) {
    auto* r = make();
    int ticks = 0;
    r->startRoutine(r->forever(&ticks));
    r->gameObject().setActive(false);
    backend.step(3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, DelayedCallsByNameCanBeCancelled) {
    auto* r = make();
    std::vector<int> calls;
    r->invoke("one", 0.2, [&] { calls.push_back(1); });
    r->invoke("two", 0.1, [&] { calls.push_back(2); });
    r->invoke("three", 0.3, [&] { calls.push_back(3); });
    EXPECT_TRUE(r->isInvoking("three"));
    r->cancelInvoke("three");
    EXPECT_FALSE(r->isInvoking("three"));
    backend.advance(0.5);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

// Calls without a name, of components taking turns: each belongs to its own component and ends
// with it, and what a call holds is let go of whether it runs, is cancelled or never comes.
TEST_F(RoutineTest, AnUnnamedCallEndsWithItsOwnComponentAndLetsGoOfWhatItHolds) {
    auto* kept = make("kept");
    auto* doomed = make("doomed");
    auto held = std::make_shared<int>(0);
    std::vector<std::string> calls;
    kept->invoke(0.1, [&] { calls.push_back("kept 1"); });
    doomed->invoke(0.1, [&calls, held] { calls.push_back("doomed, holding"); });
    kept->invoke(0.2, [&calls, held] { calls.push_back("kept 2, holding"); });
    doomed->invoke(0.2, [&] { calls.push_back("doomed 2"); });
    EXPECT_EQ(held.use_count(), 3);
    engine.activeScene().destroy(&doomed->gameObject());
    backend.advance(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept 1", "kept 2, holding"}));
    EXPECT_EQ(held.use_count(), 1);

    // Its calls all ended, the kept component still has its own counted: stopping all ends the new one.
    kept->invoke(0.1, [&calls, held] { calls.push_back("stopped"); });
    kept->stopAllRoutines();
    EXPECT_EQ(held.use_count(), 1);
    {
        Engine other;
        auto* r = other.activeScene().createObject("r")->addComponent<Recorder>();
        r->invoke(5, [&calls, held] { calls.push_back("never"); });
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
    backend.advance(0.5);
    EXPECT_EQ(calls.size(), 2u);
}

struct SelfStopper : Component {
    int steps = 0;
    Routine run() {
        for (;;) {
            ++steps;
            stopRoutine("self");  // takes effect at the next wait
            ++steps;
            co_await nextFrame();
            ++steps;
        }
    }
};

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    auto* s = engine.activeScene().createObject("s")->addComponent<SelfStopper>();
    s->startRoutine("self", s->run());
    backend.step(3);
    EXPECT_EQ(s->steps, 2);
    EXPECT_EQ(engine.routines().routineCount(), 0u);
}

}  // namespace
