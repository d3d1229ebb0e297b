// The generated music: what is kept of it while the player goes from world to world.
#include <gtest/gtest.h>

#include "content/Sound.h"
#include "engine/Engine.h"

TEST(GeneratedMusic, KeepsTheTracksScenesHoldAndTheLastAskedForOnly) {
    engine::Engine engine;  // a silent one: tracks are composed only when their samples are asked for
    const engine::ClipRef held = content::sound::music(2);
    content::sound::music(3);
    EXPECT_EQ(content::sound::musicKept().clips, 2u) << "the held track and the last asked for";
    const std::weak_ptr<const engine::AudioClip> third = content::sound::music(3);
    content::sound::music(4);
    EXPECT_TRUE(third.expired()) << "a track nobody holds goes once another is asked for";
    EXPECT_EQ(content::sound::musicKept().clips, 2u);

    const size_t before = content::sound::musicKept().bytes;
    ASSERT_TRUE(held->ready());
    EXPECT_EQ(content::sound::musicKept().bytes, before + held->samples.size() * sizeof(float));
    EXPECT_GT(held->samples.size(), 0u);
}
