#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Engine.h"

// Work posted from other threads runs on the frame's thread, in order, and never twice.
TEST(MainThreadExecutor, RunsWorkFromOtherThreadsInTheNextFrameInOrder) {
    engine::Engine engine;
    std::vector<int> ran;  // touched by the main thread only
    const auto mainId = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            engine.mainThread().post([&, i] {
                allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                ran.push_back(i);
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    engine.frame(1.0 / 60);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(allOnMain);
    engine.frame(1.0 / 60);
    EXPECT_EQ(ran.size(), 100u);
}

// A task that posts another leaves it for the next frame: a chain of posts cannot stall a frame.
TEST(MainThreadExecutor, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    engine::Engine engine;
    int ran = 0;
    engine.mainThread().post([&] {
        ++ran;
        engine.mainThread().post([&] { ++ran; });
    });
    engine.frame(1.0 / 60);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(engine.mainThread().pending(), 1u);
    engine.frame(1.0 / 60);
    EXPECT_EQ(ran, 2);
}
