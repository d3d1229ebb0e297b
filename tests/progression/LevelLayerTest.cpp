// The screen around the board: pausing and its switches, and the loading overlay that holds a level
// back before play.
#include "tests/rules/RulesLevel.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/Sprites.h"
#include "presentation/VynAudioPlayer.h"
#include "progression/LoadingStartLevel.h"
#include "progression/PauseMenu.h"
#include "progression/TutorialCards.h"

namespace {

using rulestest::RulesLevel;

nlohmann::json sample(const std::string& name) {
    std::ifstream in(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name);
    // The last two arguments turn exceptions on and allow comments in the file. A file that cannot
    // be opened reads as empty input, so parse throws instead of returning an empty level.
    return nlohmann::json::parse(in, nullptr, true, true);
}

// Null counts as not shown, so find() results need no check of their own.
bool shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

// A tap in the middle of the named object.
void tap(RulesLevel& level, const std::string& name) {
    engine::GameObject* o = level.engine.activeScene().find(name);
    ASSERT_NE(o, nullptr) << name;
    const engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
    level.backend.tapScreen({r.x + r.w / 2, r.y + r.h / 2});
    // The step lets the button act before the caller reads the result.
    level.backend.step();
}

TEST(PauseMenu, OpensFromItsButtonOrTheBackKeyAndHoldsTheLevelUntilResumed) {
    // Both ways in must lead to the same state, each on a fresh level.
    for (bool byKey : {false, true}) {
        RulesLevel level;
        ASSERT_TRUE(level.load(sample("rules-moves-6x6.json"), 5));
        if (byKey) {
            level.backend.keyDown(engine::Key::Escape);
            level.backend.step(2);
        } else {
            tap(level, "Pause Button");
        }
        EXPECT_TRUE(shown(level.ui->pauseMenu)) << byKey;
        EXPECT_TRUE(level.ui->isPause);
        EXPECT_TRUE(level.ui->isBusy);
        EXPECT_FALSE(level.gm->canMove);
        // The level clock stands still while paused.
        const int clock = level.wc->timeKeeper;
        level.backend.advance(3);
        EXPECT_EQ(level.wc->timeKeeper, clock);

        tap(level, "Resume Button");
        EXPECT_FALSE(shown(level.ui->pauseMenu));
        EXPECT_FALSE(level.ui->isBusy);
        EXPECT_TRUE(level.gm->canMove);
        EXPECT_EQ(level.ui->boostersAnim->currentState(), "Boosters Move Up") << "level 5 raises the bar on resume";
    }
}

TEST(PauseMenu, IsRefusedWhileTheEndOfTheLevelIsUp) {
    RulesLevel level;
    ASSERT_TRUE(level.load(sample("rules-timed-6x6.json")));
    ASSERT_TRUE(level.playToTheEnd());
    level.backend.advance(3);
    ASSERT_TRUE(shown(level.ui->gameOverMenu));
    level.backend.keyDown(engine::Key::Escape);
    level.backend.step(2);
    // Calling the handler directly shows that PauseButton itself refuses, and not just that the
    // menu covers the button.
    level.ui->PauseButton();
    EXPECT_FALSE(shown(level.ui->pauseMenu));
    EXPECT_FALSE(level.ui->isPause);
}

TEST(PauseMenu, SwitchesAreStoredAtOnceAndActOnTheLevelsSound) {
    RulesLevel level;
    ASSERT_TRUE(level.load(sample("rules-moves-6x6.json"), 2, 3));
    VynAudioPlayer* audio = level.gm->audioScript;
    // Music has to be playing first, or the silence checked after the switch would prove nothing.
    ASSERT_TRUE(audio->bgmPlayer->isPlaying());
    tap(level, "Pause Button");
    EXPECT_TRUE(level.engine.activeScene().find("Pause Menu")->getComponent<PauseMenu>()->ShopButton == nullptr);

    tap(level, "Music Button");
    // Off is stored as 1 and on as 0. The keys do not follow the button names: the Music Button
    // writes Sound, and the Effects Button below writes Music.
    EXPECT_EQ(level.engine.settings().getInt("Sound"), 1);
    EXPECT_FALSE(audio->bgmPlayer->isPlaying());
    EXPECT_FALSE(audio->enableMusic);
    // The button's Off child is visible while the music is switched off.
    EXPECT_TRUE(shown(level.engine.activeScene().find("Music Button")->transform().findChild("Off")->gameObject().handle().lock().get()));

    tap(level, "Effects Button");
    EXPECT_EQ(level.engine.settings().getInt("Music"), 1);
    EXPECT_FALSE(audio->enableSoundFX);

    tap(level, "Vibrate Toggle");
    EXPECT_EQ(level.engine.settings().getInt("Vibrate"), 1);
    EXPECT_FALSE(level.ui->isVibrate);

    tap(level, "Music Button");
    EXPECT_EQ(level.engine.settings().getInt("Sound"), 0);
    EXPECT_TRUE(audio->enableMusic);
    EXPECT_TRUE(audio->bgmPlayer->isPlaying());
    // Resuming on the first levels keeps the booster bar down.
    tap(level, "Resume Button");
    EXPECT_EQ(level.ui->boostersAnim->currentState(), "Boosters Move Down");
}

TEST(PauseMenu, MusicSwitchedOffWhileItsTrackIsNotPlayingStaysOff) {
    RulesLevel level;
    ASSERT_TRUE(level.load(sample("rules-moves-6x6.json"), 5));
    VynAudioPlayer* audio = level.gm->audioScript;
    // Between two plays of the track, as right after a level starts.
    audio->bgmPlayer->stop();
    level.ui->PauseButton();
    level.engine.activeScene().find("Pause Menu")->getComponent<PauseMenu>()->SoundButton();
    EXPECT_FALSE(audio->bgmPlayer->isPlaying());
    // Cleared by hand to lift the hold of the pause, so the five seconds that follow would let the
    // track start again if the switch were ignored.
    level.ui->isBusy = false;
    level.backend.advance(5);
    EXPECT_FALSE(audio->bgmPlayer->isPlaying());
    EXPECT_EQ(level.engine.settings().getInt("Sound"), 1);
}

TEST(PauseMenu, ShowsTheBalanceAndTheAdvertisementsRewardAddsToIt) {
    RulesLevel level;
    level.engine.settings().setInt("Coins", 40);
    ASSERT_TRUE(level.load(sample("rules-moves-6x6.json"), 5));
    tap(level, "Pause Button");
    auto* coins = level.engine.activeScene().find("Coins Pause Text")->getComponent<engine::Label>();
    EXPECT_EQ(coins->text, "40");
    // Calls the reward directly, with no advertisement shown: 40 + 75 = 115.
    level.engine.activeScene().find("Pause Menu")->getComponent<PauseMenu>()->AddCoins();
    EXPECT_EQ(level.engine.settings().getInt("Coins"), 115);
    EXPECT_EQ(coins->text, "115");
    // Without an advertisement network the button says so and pays nothing.
    tap(level, "Ads Button");
    EXPECT_TRUE(level.engine.log().contains("ads: no ad to show"));
    EXPECT_EQ(level.engine.settings().getInt("Coins"), 115);
}

// A level held behind its loading overlay. The overlay leaves the scene once play begins, so
// loading must not be used after that.
struct Overlay {
    RulesLevel level;
    LoadingStartLevel* loading = nullptr;

    // The seed is handed to the level, so a test can repeat a load or vary its random choices.
    explicit Overlay(int buildIndex, uint64_t seed = 11) : level(seed) {
        EXPECT_TRUE(level.load(sample("rules-moves-6x6.json"), buildIndex, 0, {}));
        loading = level.engine.activeScene().find("Loading Start Level")->getComponent<LoadingStartLevel>();
    }
    // The card of `tutorialList` shown, or -1.
    int cardShown() const {
        for (size_t i = 0; i < loading->tutorialList.size(); ++i)
            if (shown(loading->tutorialList[i])) return static_cast<int>(i);
        return -1;
    }
    bool tipShown() const {
        return std::any_of(loading->tipsList.begin(), loading->tipsList.end(), [](auto* tip) { return shown(tip); });
    }
};

TEST(LoadingOverlay, HoldsTheLevelForWholeSecondsThenStartsItAndGoes) {
    Overlay o(2);
    // Copied, because the overlay it is read from goes away when play starts.
    const float wait = o.loading->timeIn;
    EXPECT_GE(wait, 4);
    EXPECT_LE(wait, 10);
    // A number equal to its own floor is whole: 7 passes and 7.5 does not.
    EXPECT_EQ(wait, std::floor(wait));
    EXPECT_TRUE(o.level.ui->isBusy);
    EXPECT_FALSE(o.level.gm->canMove);
    EXPECT_EQ(o.cardShown(), 0);
    o.level.backend.advance(wait - 0.1);
    EXPECT_FALSE(o.level.gm->canMove);
    // With position 0, rfind can match only at the start, so the text must begin with Loading and
    // may end in anything.
    EXPECT_EQ(o.level.engine.activeScene().find("Loading Text")->getComponent<engine::Label>()->text.rfind("Loading", 0), 0u);
    // wait - 0.1 + 0.2 ends 0.1 s past the wait, so the two checks of canMove enclose the moment
    // of the start.
    o.level.backend.advance(0.2);
    EXPECT_TRUE(o.level.gm->canMove);
    EXPECT_FALSE(o.level.ui->isBusy);
    EXPECT_EQ(o.level.gm->gameState, VynGameState::GameActive);
    // The overlay is gone from the scene only after one more step.
    o.level.backend.step();
    EXPECT_EQ(o.level.engine.activeScene().find("Loading Start Level"), nullptr);
    EXPECT_EQ(o.level.ui->boostersAnim->currentState(), "Boosters Move Down") << "levels 1-3 keep the bar down";
}

TEST(LoadingOverlay, TheFirstLevelsShowTheirTutorialCardAndLaterOnesSometimesATip) {
    struct Case {
        int level, card;
    };
    // A card can serve several levels, as card 0 does for 1 and 3. Level 10 has none, and level 11
    // shows card 4 while level 14 shows card 3, so the list is not in level order.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{9, 2}, Case{10, -1}, Case{11, 4}, Case{14, 3}}) {
        Overlay o(c.level);
        EXPECT_EQ(o.cardShown(), c.card) << c.level;
        // The tutorial frame must be visible exactly when one of its cards is.
        EXPECT_EQ(shown(o.loading->tutorialObj), c.card >= 0) << c.level;
        EXPECT_FALSE(shown(o.loading->tipsObj)) << c.level;
    }
    int tips = 0;
    // Level 250 has no card, which leaves the tip to chance. Six in ten of 40 loads is about 24,
    // and the bounds accept 13 to 35. The seeds are fixed, so the count does not vary between
    // runs.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Overlay o(250, seed);
        EXPECT_EQ(o.cardShown(), -1);
        // The tip frame and a tip inside it must appear together or not at all.
        EXPECT_EQ(shown(o.loading->tipsObj), o.tipShown());
        tips += o.tipShown();
    }
    EXPECT_GT(tips, 12) << "about six loads in ten show a tip";
    EXPECT_LT(tips, 36);
}

// Every mechanic of the later worlds has its card at its first level, in place of a tip, drawn from
// pictures the game paints.
TEST(LoadingOverlay, EachLaterMechanicShowsItsCardAtItsFirstLevel) {
    const auto& cards = progression::tutorialCards();
    // Cards 0 to 4 are covered by the table in the test above.
    for (size_t i = 5; i < cards.size(); ++i) {
        Overlay o(cards[i].firstLevel);
        // The card shown must have the same position in tutorialList as in tutorialCards, so both
        // lists have to keep one order.
        ASSERT_EQ(o.cardShown(), static_cast<int>(i)) << cards[i].name;
        EXPECT_EQ(o.loading->tutorialList[i]->name(), cards[i].name);
        EXPECT_FALSE(shown(o.loading->tipsObj)) << cards[i].name;
    }
    // One loaded level is enough to look up the sprites, and this loop takes in the first five
    // cards too.
    Overlay o(1);
    for (const auto& card : cards)
        for (const auto& picture : card.pictures)
            EXPECT_TRUE(o.level.engine.sprites().has(picture.sprite)) << card.name << ": " << picture.sprite;
}

TEST(LoadingOverlay, LaterLevelsRaiseTheBoosterBarHalfASecondBeforePlay) {
    Overlay o(5);
    // 0.45 s before the end the bar has had its signal for 0.05 s, while moves are still locked.
    o.level.backend.advance(o.loading->timeIn - 0.45);
    EXPECT_EQ(o.level.ui->boostersAnim->currentState(), "Boosters Move Up");
    EXPECT_FALSE(o.level.gm->canMove);
}

}  // namespace
