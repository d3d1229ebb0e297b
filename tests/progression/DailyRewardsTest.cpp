// The main menu's daily gift: the 23-hour cycle by the wall clock, what each reward credits, and
// the stored index and claim time when they are missing, damaged or out of the list.
#include "progression/DailyRewards.h"

#include "engine/WallClock.h"
#include "tests/progression/MenuScene.h"

namespace {

using DailyRewardSystem::DailyRewards;
using menustest::MenuScene;

// A fixed start, so the stored times and the waiting texts come out the same on each run.
const engine::WallClock::LocalTime monday = *engine::WallClock::parseIso("2026-03-02T08:00:00");

// The clock is set in the constructor, before a test calls open(), because the menu stores the
// time of its first start as the claim time.
struct DailyGift : ::testing::Test, MenuScene {
    DailyGift() {
        engine.wallClock().startAt(monday);
        store().setInt(keys::PrivacyPolicy, 1);
    }
    // Looked up on each call, so it stays right after open() has replaced the scene.
    DailyRewards& rewards() { return *require("Daily Rewards").getComponent<DailyRewards>(); }
    std::string waiting() { return text("Waiting Text"); }
    std::string now() { return engine::WallClock::toIso(engine.wallClock().now()); }
    // Moves the wall clock and lets the next readiness check (every 5 s) see it.
    void later(double hours) {
        engine.wallClock().move(hours);
        backend.advance(5.1);
    }
    void claimNow() {
        tap("Daily Reward Button");
        ASSERT_TRUE(shown("Claim Button"));
        tap("Claim Button");
    }
};

TEST_F(DailyGift, TheFirstRewardComesTwentyThreeHoursAfterTheFirstStartAndIsCreditedOnce) {
    open("Start");
    // The first start counts as a claim, so the wait begins here and no gift is ready at once.
    EXPECT_EQ(store().getString(keys::RewardClaimDatetime), "2026-03-02T08:00:00");
    tap("Daily Reward Button");
    ASSERT_TRUE(shown("Daily Reward Panel"));
    EXPECT_EQ(waiting(), "Please return 23 hours to claim your bonus!");
    EXPECT_EQ(text("Daily Reward Time"), "23h");
    EXPECT_FALSE(shown("Claim Button"));
    EXPECT_FALSE(shown("Daily Reward Ready"));
    // The marker stands at the reward that comes next; index 0 belongs to Reward 1.
    EXPECT_TRUE(shown("Reward 1 Marker"));
    EXPECT_FALSE(shown("Reward 2 Marker"));

    later(22.5);
    // The check leaves 0.5 hours less 5.1 seconds, about 0.499, which the text rounds to one
    // decimal.
    EXPECT_EQ(waiting(), "Please return 0.5 hours to claim your bonus!");
    EXPECT_FALSE(shown("Claim Button"));

    // Some twenty seconds short of 23 hours since the first start, then past it: ready at a check.
    engine.wallClock().move(0.5 - 30.0 / 3600);
    // Backend time moves the wall clock too. 22.5 h + 5.1 s + 0.5 h - 30 s + 5.1 s leaves 19.8 s
    // to wait; the 30 s that follow end about 10 s past the mark, enough for a check every 5 s.
    backend.advance(5.1);
    EXPECT_FALSE(rewards().isRewardReady) << now();
    backend.advance(30);
    ASSERT_TRUE(rewards().isRewardReady) << now();
    EXPECT_TRUE(shown("Claim Button"));
    EXPECT_TRUE(shown("Daily Reward Ready"));
    EXPECT_FALSE(shown("Waiting Panel"));
    EXPECT_EQ(text("Offered Reward Amount"), "+100");
    EXPECT_EQ(require("Offered Reward Image").getComponent<engine::Image>()->sprite, "ui.icon.coin");
    EXPECT_EQ(text("Daily Reward Time"), "Ready!");

    // Read before the tap, because the claim stores its own moment and the next wait counts from
    // there.
    const std::string claimedAt = now();
    tap("Claim Button");
    // The reward of 100 on top of a starting 500.
    EXPECT_EQ(store().getInt(keys::Coins), 600);
    EXPECT_EQ(text("Total Coins"), "600");
    EXPECT_EQ(store().getInt(keys::NextRewardIndex), 1);
    EXPECT_EQ(store().getString(keys::RewardClaimDatetime), claimedAt);
    EXPECT_FALSE(shown("Claim Button"));
    EXPECT_EQ(waiting(), "Please return 23 hours to claim your bonus!") << "the new wait shows at once";
    EXPECT_TRUE(shown("Reward 2 Marker"));

    // Presses that reach the claim after the reward was taken (two in one frame) give nothing more.
    rewards().OnClaimButtonClick();
    rewards().OnClaimButtonClick();
    EXPECT_EQ(store().getInt(keys::Coins), 600);
    EXPECT_EQ(store().getInt(keys::NextRewardIndex), 1);
}

TEST_F(DailyGift, EachDayOfTheWeekCreditsItsKindAndTheListStartsAgainAfterTheLast) {
    open("Start");
    struct Day {
        std::string_view key;
        int amount;
    };
    // Eight claims on a list of seven rewards: the eighth pays coins again and shows that the list
    // starts over.
    const Day week[] = {{keys::Coins, 100},          {keys::SpecialShovelBoost, 2}, {keys::SpecialVBoost, 2},
                        {keys::SpecialHBoost, 2},    {keys::SpecialBBoost, 2},      {keys::Special5Boost, 1},
                        {keys::Special6Boost, 1},    {keys::Coins, 100}};
    for (size_t day = 0; day < std::size(week); ++day) {
        SCOPED_TRACE("day " + std::to_string(day + 1));
        // Read before each claim, so the check rests on the increase and not on the starting
        // stock.
        const int before = store().getInt(week[day].key);
        later(23);
        claimNow();
        EXPECT_EQ(store().getInt(week[day].key), before + week[day].amount);
        // After the seventh reward (day 6) the index is 7 % 7 = 0, and after the eighth it is 1.
        EXPECT_EQ(store().getInt(keys::NextRewardIndex), static_cast<int>((day + 1) % 7));
        tap("Daily Reward Close Button");
    }
    // Five at the start and two from the second day.
    EXPECT_EQ(store().getInt(keys::SpecialShovelBoost), 7);
    EXPECT_EQ(text("Total Coins"), std::to_string(store().getInt(keys::Coins)));
}

TEST_F(DailyGift, AClockSetBackBeforeTheClaimMakesTheWaitLongerNotShorter) {
    open("Start");
    later(-5);
    // The clock now stands five hours before the stored claim, so the wait is 23 + 5 = 28 hours.
    EXPECT_EQ(waiting(), "Please return 28 hours to claim your bonus!");
    // -5 + 27.9 puts the clock 22.9 hours after the claim, still too early; the next 0.1 reaches
    // 23, and the seconds run by the checks carry it past.
    later(27.9);
    EXPECT_FALSE(rewards().isRewardReady) << now();
    later(0.1);
    EXPECT_TRUE(rewards().isRewardReady) << now();
}

TEST_F(DailyGift, AStoredClaimTimeThatCannotBeReadCountsAsAClaimMadeNow) {
    // Another region's form, impossible dates and times, and plain damage.
    for (const char* stored : {"24/12/2026 07:46:41", "12/24/2026 7:46:41 AM", "2026-02-30T10:00:00", "2026-12-24T24:00:00",
                               "2026-12-24T07:60:00", "2026-12-24 07:46:41", "2026-12-24T07:46:41Z", "garbage"}) {
        SCOPED_TRACE(stored);
        store().setString(keys::RewardClaimDatetime, stored);
        // Any index but 0 will do here, so that a kept place can be told from a list started
        // again.
        store().setInt(keys::NextRewardIndex, 3);
        // Cleared on each pass, so the message must come from this opening and not from an earlier
        // one.
        engine.log().clear();
        open("Start");
        EXPECT_TRUE(engine.log().contains("cannot be read")) << "a log line names the damage";
        EXPECT_EQ(store().getString(keys::RewardClaimDatetime), now()) << "repaired in the store";
        EXPECT_EQ(waiting(), "Please return 23 hours to claim your bonus!");
        EXPECT_FALSE(rewards().isRewardReady);
        EXPECT_EQ(store().getInt(keys::NextRewardIndex), 3) << "the place in the list is kept";
    }
    // A readable time a day old is honoured.
    store().setString(keys::RewardClaimDatetime, "2026-03-01T08:00:00");
    engine.log().clear();
    open("Start");
    // The stored time is a day before the clock's start, more than the 23 hours, so the gift is
    // ready as soon as the menu opens.
    EXPECT_TRUE(rewards().isRewardReady);
    EXPECT_FALSE(engine.log().contains("cannot be read"));
}

TEST_F(DailyGift, AStoredIndexOutsideTheListStartsItAgain) {
    // 7 is the first index past the seven rewards, 40 lies far beyond them and -1 before them.
    for (int stored : {7, 40, -1}) {
        SCOPED_TRACE(stored);
        store().setInt(keys::NextRewardIndex, stored);
        store().setString(keys::RewardClaimDatetime, "2026-03-01T08:00:00");
        engine.log().clear();
        open("Start");
        EXPECT_TRUE(engine.log().contains("the list starts again"));
        // The panel is still closed here, so the marker's own flag is read and not its visibility.
        EXPECT_TRUE(require("Reward 1 Marker").activeSelf());
        ASSERT_TRUE(rewards().isRewardReady);
        EXPECT_EQ(text("Offered Reward Amount"), "+100");
        const int coins = store().getInt(keys::Coins);
        claimNow();
        EXPECT_EQ(store().getInt(keys::Coins), coins + 100);
        EXPECT_EQ(store().getInt(keys::NextRewardIndex), 1);
    }
}

TEST(DailyRewardsHoursText, OneDecimalTiesToEvenShortestForm) {
    const std::pair<double, const char*> cases[] = {{23, "23"},    {0.04, "0"},   {5.25, "5.2"}, {5.35, "5.4"},
                                                    {0.5, "0.5"},  {-0.04, "0"},  {-1.25, "-1.2"}, {28, "28"},
                                                    {22.96, "23"}, {-0.06, "-0.1"}};
    // 5.25 and 5.35 both count as halfway and go to the even digit, 5.2 and 5.4. -0.04 must lose
    // its minus sign, and 22.96 becomes 23 with no decimal.
    for (const auto& [hours, shown] : cases) EXPECT_EQ(DailyRewards::HoursText(hours), shown) << hours;
}

}  // namespace
