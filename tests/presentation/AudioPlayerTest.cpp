/*
 * Runs the audio player inside a headless level and checks what was played, whether the music
 * source is running and how the two switches stand. Each test loads its own LevelFixture, writing
 * any stored settings before load(), and then advances the backend's clock to pass cool-downs and
 * the recurring music check. SoundButtons adds the on-screen buttons, so that taps travel through
 * the pointer and the button group to the same switches that other tests toggle directly. Toggling
 * is expected to change the running scene and leave the stored settings alone.
 */
#include <optional>
#include <vector>

#include "LevelFixture.h"
#include "engine/Collider.h"
#include "engine/SettingsStore.h"
#include "presentation/VynFXToggle.h"
#include "progression/UIManager.h"

namespace presentationtest {
namespace {

TEST(AudioPlayer, TheStoredSwitchesStartEffectsAndMusicOnOrOff) {
    // The keys are swapped against their meaning: "Sound" holds music, "Music" holds effects.
    struct Case {
        // No value means that the key was never stored, which is different from storing 0.
        std::optional<int> sound, music;
        bool musicOn, effectsOn;
    };
    // Only a stored 1 switches something off; 0, a missing key and odd values such as 2 or -1
    // leave it on. In {1, 0} the 1 under "Sound" silences the music while effects stay on.
    const Case cases[] = {{std::nullopt, std::nullopt, true, true}, {1, 0, false, true}, {0, 1, true, false},
                          {1, 1, false, false},                     {2, -1, true, true}};
    for (const Case& c : cases) {
        LevelFixture level;
        // Stored before load(), so that the player finds the values when it starts.
        if (c.sound) level.engine.settings().setInt("Sound", *c.sound);
        if (c.music) level.engine.settings().setInt("Music", *c.music);
        level.load();
        VynAudioPlayer& ap = level.audio();
        // Here -9 merely marks a missing key in the failure message; no case stores it.
        SCOPED_TRACE(testing::Message() << "Sound " << c.sound.value_or(-9) << ", Music " << c.music.value_or(-9));
        EXPECT_EQ(ap.enableMusic, c.musicOn);
        EXPECT_EQ(ap.enableSoundFX, c.effectsOn);
        EXPECT_EQ(ap.bgmPlayer->isPlaying(), c.musicOn);
        // Plays a real effect, so the switch is proved by what sounds and not just by its flag.
        ap.matchSoundFx.play();
        EXPECT_EQ(level.played("matchSoundFx"), c.effectsOn ? 1 : 0);
    }
}

TEST(AudioPlayer, AnEffectSoundsOncePerCoolDownWhileOthersOverlap) {
    LevelFixture level;
    level.load();
    VynAudioPlayer& ap = level.audio();
    for (int i = 0; i < 10; ++i) ap.DropSoundFx.play();  // ten pieces landing in one frame
    // Another effect in the same frame still sounds, so the cool-down belongs to each effect and
    // not to the player.
    ap.matchSoundFx.play();
    EXPECT_EQ(level.played("DropSoundFx"), 1);
    EXPECT_EQ(level.played("matchSoundFx"), 1);
    // The next two steps bracket the cool-down: 0.05 s after the first sound it still holds, and
    // at 0.05 + 0.07 = 0.12 s it is over.
    level.backend.advance(0.05);
    ap.DropSoundFx.play();
    EXPECT_EQ(level.played("DropSoundFx"), 1);
    level.backend.advance(0.07);
    ap.DropSoundFx.play();
    EXPECT_EQ(level.played("DropSoundFx"), 2);
    // Switched off mid-level: new effects are silent at once, and come back when switched on.
    level.backend.advance(0.2);
    // The 0.2 s before this let the cool-down run out, so the silence that follows can only come
    // from the switch.
    ap.toggleFX();
    ap.DropSoundFx.play();
    EXPECT_EQ(level.played("DropSoundFx"), 2);
    ap.toggleFX();
    // No time has passed since the silenced call, so that call must not have started a cool-down;
    // otherwise this one would be silent too.
    ap.DropSoundFx.play();
    EXPECT_EQ(level.played("DropSoundFx"), 3);
}

TEST(AudioPlayer, EachWorldHasItsOwnTrack) {
    // The table fits a hundred indices to a world, (index - 1) / 100: 200 gives 1 and 201 gives 2.
    // The ends are held, with 0 on the first track and 2000 on track 14 instead of 19.
    const std::pair<int, int> tracks[] = {{0, 0},     {1, 0},      {100, 0},    {101, 1},   {200, 1}, {201, 2},
                                          {250, 2},   {1400, 13},  {1401, 14},  {2000, 14}};
    for (const auto& [index, track] : tracks) EXPECT_EQ(VynAudioPlayer::trackForBuildIndex(index), track) << index;

    LevelFixture level;
    level.load("{}", 250);
    // Clip names count worlds from one while bgm counts from zero, so index 250 means bgm[2] and
    // "music.world3".
    EXPECT_EQ(level.played("music.world3"), 1);
    EXPECT_EQ(level.audio().bgmPlayer->clip, level.audio().bgm[2]);
}

TEST(AudioPlayer, MusicWaitsWhileAScreenHoldsTheLevelAndReturnsWithinTwoSeconds) {
    LevelFixture level;
    level.load();
    VynAudioPlayer& ap = level.audio();
    ASSERT_NE(ap.ui, nullptr);
    // Marks the level as held by a screen, then stops the source by hand. The 4.5 s give the music
    // check time to restart it, which it must not do while isBusy is set.
    ap.ui->isBusy = true;
    ap.bgmPlayer->stop();
    level.backend.advance(4.5);
    EXPECT_FALSE(ap.bgmPlayer->isPlaying());
    ap.ui->isBusy = false;
    level.backend.advance(2.05);
    EXPECT_TRUE(ap.bgmPlayer->isPlaying());
}

TEST(AudioPlayer, ToggleBGMPausesAndResumesForTheSceneOnly) {
    LevelFixture level;
    level.load();
    VynAudioPlayer& ap = level.audio();
    ASSERT_TRUE(ap.bgmPlayer->isPlaying());
    ap.toggleBGM();
    EXPECT_FALSE(ap.bgmPlayer->isPlaying());
    EXPECT_FALSE(ap.enableMusic);
    // Longer than the two seconds in which stopped music would otherwise return.
    level.backend.advance(3);  // the music check leaves music that was switched off alone
    EXPECT_FALSE(ap.bgmPlayer->isPlaying());
    ap.toggleBGM();
    EXPECT_TRUE(ap.bgmPlayer->isPlaying());
    // The music's key is still absent, so the toggles were not saved.
    EXPECT_FALSE(level.engine.settings().hasKey("Sound"));
}

// The four sound buttons, nearer than the board, tapped through the engine's pointer.
struct SoundButtons {
    VynFXToggle* group = nullptr;
    engine::GameObject* buttons[4] = {};

    // The group is created before its buttons, so all five objects go into one batch, and the
    // inner braces close it before the frame is stepped.
    explicit SoundButtons(LevelFixture& level) {
        engine::Scene& scene = level.scene();
        {
            engine::Scene::Batch batch(scene);
            group = scene.createObject("Sound Buttons")->addComponent<VynFXToggle>();
            // Must stay in the order of VynsoundButtonType, because the index is cast to that type
            // here and shown() casts it back.
            const char* names[4] = {"FX Button on", "FX Button off", "Music Button on", "Music Button off"};
            for (int i = 0; i < 4; ++i) {
                buttons[i] = scene.createObject(names[i]);
                // Centres fall at x = -6, -2, 2 and 6. With boxes 3 wide this leaves a gap of 1
                // between neighbours, so a tap at a centre hits one button.
                buttons[i]->transform().setLocalPosition({-6.0f + 4 * static_cast<float>(i), 0, -50});
                buttons[i]->addComponent<engine::BoxCollider>()->setSize({3, 3});
                buttons[i]->addComponent<VynFXTracker>()->IamA = static_cast<VynsoundButtonType>(i);
            }
        }
        level.backend.step();
    }
    bool shown(VynsoundButtonType b) const { return buttons[static_cast<int>(b)]->activeSelf(); }
};

TEST(AudioPlayer, TheSoundButtonsSwapForTheirPartnerAndFlipTheirSwitch) {
    LevelFixture level;
    level.load();
    SoundButtons ui(level);
    VynAudioPlayer& ap = level.audio();
    using B = VynsoundButtonType;
    ASSERT_FALSE(ui.group->isScriptBroken);
    // A visible "on" button means that its switch is on; tapping it turns the switch off and
    // brings up the partner.
    EXPECT_TRUE(ui.shown(B::FX_ON) && !ui.shown(B::FX_OFF) && ui.shown(B::MUSIC_ON) && !ui.shown(B::MUSIC_OFF));

    auto tap = [&](B b) { level.backend.tap(ui.buttons[static_cast<int>(b)]->transform().position()); };
    tap(B::FX_ON);
    EXPECT_TRUE(!ui.shown(B::FX_ON) && ui.shown(B::FX_OFF));
    EXPECT_FALSE(ap.enableSoundFX);
    ap.DropSoundFx.play();
    EXPECT_EQ(level.played("DropSoundFx"), 0);
    tap(B::MUSIC_ON);
    EXPECT_TRUE(!ui.shown(B::MUSIC_ON) && ui.shown(B::MUSIC_OFF));
    EXPECT_FALSE(ap.bgmPlayer->isPlaying());

    tap(B::FX_OFF);
    tap(B::MUSIC_OFF);
    EXPECT_TRUE(ui.shown(B::FX_ON) && !ui.shown(B::FX_OFF) && ui.shown(B::MUSIC_ON) && !ui.shown(B::MUSIC_OFF));
    EXPECT_TRUE(ap.enableSoundFX);
    EXPECT_TRUE(ap.bgmPlayer->isPlaying());
    // "Music" is the key for effects, so this shows that the effect buttons did not save their
    // change.
    EXPECT_FALSE(level.engine.settings().hasKey("Music"));
}

TEST(AudioPlayer, AButtonGroupWithAMissingButtonLogsOnceAndIgnoresTaps) {
    LevelFixture level;
    level.load();
    SoundButtons ui(level);
    // A second group in a scene that lacks the music buttons.
    level.scene().destroy(ui.buttons[2]);
    // From here on the last two entries of ui.buttons must not be used, so shown() may not be
    // asked about the music buttons.
    level.scene().destroy(ui.buttons[3]);
    level.backend.step();
    VynFXToggle* broken = nullptr;
    {
        engine::Scene::Batch batch(level.scene());
        broken = level.scene().createObject("Other Sound Buttons")->addComponent<VynFXToggle>();
    }
    level.backend.step();
    EXPECT_TRUE(broken->isScriptBroken);
    const auto& log = level.engine.log().entries();
    // Counts exact matches of the text: two buttons are missing, yet one line is expected.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const auto& e) {
                                return e.text == "You changed the \"Sound Button\" game object! revise the FXtoggle script!";
                            }),
              1);
    // In a working group this click would switch effects off, so effects staying on shows that the
    // broken group ignored it.
    broken->slaveClick(VynsoundButtonType::FX_ON);
    EXPECT_TRUE(level.audio().enableSoundFX);
}

}  // namespace
}  // namespace presentationtest
