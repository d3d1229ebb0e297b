/*
 * Checks how audio sources start, hold, mix and end their sounds, without a sound device. Voices
 * move on in one of two ways: engine frames advance them by time, or a mix call advances them by
 * the frames it produces, and setting backendMixes leaves the mix as the only one. Most clips are
 * constant levels or ramps at 100 samples per second, so a mixed value tells how many voices sound
 * or which sample is being read. The later tests use clips whose samples are made on demand or
 * arrive through a future.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

ClipRef clip(const std::string& name, std::vector<float> samples, int rate = 100) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    c->samples = std::move(samples);
    return c;
}
// `seconds` of a steady level at 100 samples per second.
ClipRef tone(const std::string& name, double seconds, float level = 1) {
    // Adding 0.5 rounds to the nearest count, as the product may fall just short: 0.29 * 100 is
    // slightly under 29 and would be cut to 28.
    return clip(name, std::vector<float>(static_cast<size_t>(seconds * 100 + 0.5), level));
}

struct AudioTest : ::testing::Test {
    Engine eng;
    AudioSource* source = nullptr;
    AudioTest() { source = eng.activeScene().createObject("Speaker")->addComponent<AudioSource>(); }
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 0.1) eng.frame(std::min(left, 0.1));
    }
    // The engine adds its voices to what the buffer holds, so `base` stands for sound already
    // there. Mixing also moves the voices on: a second call continues where the first one ended.
    std::vector<float> mix(int frames, int rate, float base = 0) {
        std::vector<float> out(frames, base);
        eng.audio().mix(out.data(), frames, rate);
        return out;
    }
};

TEST_F(AudioTest, PlayingEndsWhenTheClipHasPlayedThrough) {
    source->clip = tone("chime", 0.5);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    run(0.4);
    EXPECT_TRUE(source->isPlaying());
    run(0.2);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->play();
    run(3);
    EXPECT_TRUE(source->isPlaying()) << "a loop wraps";
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheOwnClipWithoutCounting) {
    source->playOneShot(tone("pop", 1));
    EXPECT_FALSE(source->isPlaying());
    source->clip = tone("music", 0.5);
    source->play();
    source->playOneShot(tone("pop", 1));
    run(0.6);
    EXPECT_FALSE(source->isPlaying()) << "music ended, the pops play on";
    // Both pops have 0.4 s left and a level of 1 each, so they add up to 2.
    EXPECT_FLOAT_EQ(mix(1, 100)[0], 2);
    source->pause();
    source->stop();
    EXPECT_FLOAT_EQ(mix(1, 100)[0], 2) << "pause and stop leave one-shots alone";
}

TEST_F(AudioTest, PauseHoldsThePlaceAndPlayResumesIt) {
    source->clip = tone("theme", 1);
    source->play();
    run(0.4);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    run(2);
    EXPECT_EQ(mix(4, 100), (std::vector<float>(4, 0)));
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // 0.4 s before the pause and 0.5 s after make 0.9 s of a 1 s clip; the next 0.2 s pass its
    // end. Had the 2 s of pause counted, it would have ended long before.
    run(0.5);
    EXPECT_TRUE(source->isPlaying());
    run(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(eng.audio().played().size(), 1u) << "a resume is not a new sound";

    // Play while playing restarts from the top, in place of the old voice.
    source->play();
    run(0.6);
    source->play();
    // A level of 1 means one voice; had the old one kept sounding beside the new, this would be 2.
    EXPECT_FLOAT_EQ(mix(1, 100)[0], 1);
    // 0.6 s twice would pass the end of the 1 s clip, so it can only still be playing if the
    // second play() went back to the start.
    run(0.6);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, MixAddsVoicesScaledByTheirVolumes) {
    source->clip = tone("a", 1, 0.5f);
    source->volume = 0.5f;
    eng.audio().masterVolume = 0.5f;
    source->play();
    source->playOneShot(tone("b", 1, 0.25f), 2);
    // 0.1 already in the buffer + 0.5·0.5·0.5 + 0.25·2·0.5·0.5
    for (float s : mix(3, 100, 0.1f)) EXPECT_FLOAT_EQ(s, 0.35f);
    // Mute silences the one-shot as well as the source's own clip, but the clip still counts as
    // playing.
    source->mute = true;
    for (float s : mix(3, 100)) EXPECT_EQ(s, 0);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, MixResamplesByTimeAndEndsOrWraps) {
    // Each sample equals its index, so a mixed value is the position in the clip it was read from.
    source->clip = clip("ramp", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // 0.1 s at 100 Hz
    source->play();
    const auto first = mix(10, 200);  // twice the clip's rate: halfway samples interpolate
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(first[i], i * 0.5f) << i;
    // The first 10 frames at 200 Hz took 0.05 s, which is 5 samples, so this call starts at 5.
    // Frame 8 reads the last sample, 9; frame 9 falls at 9.5, between that sample and the end, and
    // is not checked.
    const auto rest = mix(14, 200);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(rest[i], 5 + i * 0.5f) << i;
    for (int i = 10; i < 14; ++i) EXPECT_EQ(rest[i], 0) << "past the end";
    EXPECT_FALSE(source->isPlaying());

    source->clip = clip("cycle", {0, 1, 2, 3}, 4);
    source->loop = true;
    source->play();
    // Four samples at the clip's own rate give two and a half rounds in 10 frames, with no gap
    // where the end meets the start.
    EXPECT_EQ(mix(10, 4), (std::vector<float>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
}

TEST_F(AudioTest, ABackendThatMixesKeepsTheFramesFromAdvancingVoices) {
    eng.audio().backendMixes = true;
    source->clip = tone("long", 0.5);
    source->play();
    // Four times the clip's length passes in frames and moves nothing; the 50 frames mixed below
    // are the 0.5 s that end it.
    run(2);
    EXPECT_TRUE(source->isPlaying());
    mix(50, 100);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayedRecordsEverySoundStartedWithItsUnscaledTime) {
    eng.clock().setTimeScale(0.5f);
    run(0.2);
    source->play();  // no clip: nothing
    source->clip = tone("swap", 0.2);
    source->play();
    source->playOneShot(tone("clear", 0.1));
    source->playOneShot(nullptr);
    const auto& played = eng.audio().played();
    ASSERT_EQ(played.size(), 2u);
    // Game time has reached only 0.1 s at half speed, so 0.2 shows that the record uses unscaled
    // time.
    EXPECT_NEAR(played[0].time, 0.2, 1e-9);
    EXPECT_EQ(played[0].clip, "swap");
    EXPECT_EQ(played[0].source, "Speaker");
    EXPECT_EQ(played[1].clip, "clear");
}

TEST_F(AudioTest, DestroyedOrDisabledSourcesFallSilent) {
    // At 10 s, neither this clip nor the pop can run out during the test, so silence can only come
    // from disabling or destroying the source.
    source->clip = tone("music", 10);
    source->play();
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().setActive(true);
    source->play();
    source->playOneShot(tone("pop", 10));
    eng.activeScene().destroy(&source->gameObject());
    eng.frame(0.1);
    EXPECT_EQ(mix(4, 100), (std::vector<float>(4, 0)));
}

}  // namespace

namespace {

// A generated clip is made when it is first played, once; one made in the background plays
// silently from its start until its samples come, and then plays them from the start.
TEST_F(AudioTest, GeneratedClipsAreMadeWhenFirstHeard) {
    // Counts the runs of the recipe, to show both when the samples are made and that it happens
    // once.
    int made = 0;
    auto lazy = std::make_shared<AudioClip>();
    lazy->name = "chime";
    lazy->sampleRate = 100;
    lazy->recipe = [&made] {
        ++made;
        return std::vector<float>(50, 1.0f);
    };
    source->clip = lazy;
    run(0.2);
    EXPECT_EQ(made, 0) << "not made before it plays";
    source->play();
    EXPECT_EQ(made, 1);
    EXPECT_DOUBLE_EQ(lazy->length(), 0.5);
    source->play();
    EXPECT_EQ(made, 1) << "made once";

    std::promise<std::vector<float>> samples;
    auto coming = std::make_shared<AudioClip>();
    coming->name = "song";
    coming->sampleRate = 100;
    // The clip takes a shared future, while the test keeps the promise and so decides when the
    // samples arrive.
    coming->coming = samples.get_future().share();
    source->clip = coming;
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // From here only mix() moves voices, so the position depends on nothing but the frames asked
    // for.
    eng.audio().backendMixes = true;
    EXPECT_EQ(mix(10, 100), std::vector<float>(10, 0.0f)) << "silent while it is being made";
    EXPECT_TRUE(source->isPlaying()) << "and waiting at its start";
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i);
    samples.set_value(ramp);
    const std::vector<float> heard = mix(3, 100);
    // The ramp shows the position again: had the 10 silent frames counted, this would be 10 and
    // not 0.
    EXPECT_FLOAT_EQ(heard[0], 0);
    EXPECT_FLOAT_EQ(heard[2], 2);
    EXPECT_TRUE(source->isPlaying());
}

// Where nothing is heard a looping clip never needs its samples: it is recorded as played and is
// made only once a backend mixes it.
TEST_F(AudioTest, ALoopNobodyHearsIsNeverMade) {
    int made = 0;
    auto song = std::make_shared<AudioClip>();
    song->name = "song";
    song->sampleRate = 100;
    song->recipe = [&made] {
        ++made;
        return std::vector<float>(100, 1.0f);
    };
    source->clip = song;
    source->loop = true;
    source->play();
    // Three rounds of a 1 s clip pass without its samples: a loop has no end to work out, so its
    // length is not needed.
    run(3);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(eng.audio().played().back().clip, "song");
    eng.audio().backendMixes = true;
    EXPECT_FLOAT_EQ(mix(1, 100)[0], 1.0f);
    EXPECT_EQ(made, 1);
}

}  // namespace

namespace {

// A long play keeps only the latest sounds, and still counts them all.
TEST_F(AudioTest, PlayedKeepsTheLatestSoundsAndCountsAll) {
    const ClipRef pop = tone("pop", 0.01);
    const size_t extra = 10;
    // The last of the playedKept + 10 sounds has its own name, so finding it at the back shows
    // that the oldest entries are dropped and not the newest.
    for (size_t i = 0; i < Audio::playedKept + extra; ++i) source->playOneShot(i + 1 == Audio::playedKept + extra ? tone("last", 0.01) : pop);
    EXPECT_EQ(eng.audio().played().size(), Audio::playedKept);
    EXPECT_EQ(eng.audio().playedCount(), Audio::playedKept + extra);
    EXPECT_EQ(eng.audio().played().back().clip, "last");
    eng.audio().clearPlayed();
    // Clearing resets the running count too, not just the list.
    EXPECT_EQ(eng.audio().playedCount(), 0u);
}

}  // namespace
