// The greeting scheduled on every start and delivered once due; the update offered on the main
// menu when the manifest lists a newer version.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/Scene.h"
#include "services/LocalNotifications.h"
#include "services/NotificationsGame.h"
#include "tests/services/StoreMenu.h"

namespace {

using namespace std::chrono;
using storetest::StoreMenu;

// Greetings and the update offer are tested on whole game runs built on StoreMenu. GameRun adds a
// scene whose only object carries NotificationsGame, so opening that scene stands for one start of
// the game. The schedule lives in the data folder, and runs given the same folder continue from
// each other. Tests move time by replacing the service's `now` function, while `backend.advance`
// only lets game time pass. The update test builds a fresh menu for every manifest and reads the
// status text and the update screen.
struct GameRun : StoreMenu {
    explicit GameRun(const std::filesystem::path& data)
        : StoreMenu({storetest::configFolder("notify", storetest::catalog), data, std::nullopt, false}) {
        engine.scenes().add("Greeting", 7, [](engine::Scene& s) { s.createObject("Greeter")->addComponent<NotificationsGame>(); });
    }
    // This returns the one static instance, whichever run it is called on, so a run's service
    // should be used before the next run is created.
    services::LocalNotifications& service() { return *services::LocalNotifications::instance; }
};

TEST(Notifications, EveryStartSchedulesOneMoreGreetingTwelveHoursAheadAndItIsDeliveredOnceDue) {
    const auto data = std::filesystem::temp_directory_path() / "chainfall-notify-data";
    // A folder left by an earlier test run would add its own greetings to the counts.
    std::filesystem::remove_all(data);
    {
        // The inner block ends this run before another one opens the same folder.
        GameRun run(data);
        run.open("Greeting");
        run.open("Greeting");
        const auto& scheduled = run.service().scheduled();
        ASSERT_EQ(scheduled.size(), 2u) << "earlier ones are neither replaced nor cancelled";
        for (const auto& s : scheduled) {
            // Twelve hours are 43200 s; a minute of slack covers the time between scheduling and
            // this check.
            EXPECT_NEAR(duration_cast<seconds>(s.notification.fireTime - system_clock::now()).count(), 12 * 3600, 60);
            EXPECT_EQ(s.channel, "channel_id");
            EXPECT_EQ(s.notification.smallIcon, "Icon");
            EXPECT_EQ(s.notification.largeIcon, "Logo");
            EXPECT_TRUE(s.notification.title == "Hello!" || s.notification.title == "Hi!");
        }
        run.backend.advance(60);
        EXPECT_FALSE(run.engine.log().contains("notification: ")) << "nothing is due yet";
    }
    // The game opened again 13 hours later: both are delivered at its start, and only once.
    GameRun later(data);
    // The clock is replaced before the first step, so the delivery at the start already sees 13
    // hours gone, one more than the greetings need.
    later.service().now = [] { return system_clock::now() + hours(13); };
    later.backend.step(2);
    size_t delivered = 0;
    for (const auto& entry : later.engine.log().entries()) delivered += entry.text.starts_with("notification: ");
    EXPECT_EQ(delivered, 2u);
    EXPECT_TRUE(later.service().scheduled().empty());
    // A third run on the same folder shows that the delivery was also saved: a greeting still on
    // disk would be due again.
    GameRun again(data);
    again.service().now = [] { return system_clock::now() + hours(13); };
    again.backend.step(2);
    EXPECT_FALSE(again.engine.log().contains("notification: "));
}

TEST(Notifications, AGreetingFallingDueWhileTheGameRunsIsDelivered) {
    GameRun run({});
    run.open("Greeting");
    minutes offset{0};
    // The offset is captured by reference, so the test can move the clock later without replacing
    // the function again.
    run.service().now = [&offset] { return system_clock::now() + offset; };
    run.backend.advance(31);
    EXPECT_FALSE(run.engine.log().contains("notification: "));
    // The same 31 s of game time pass before and after this jump, so it is the service's clock
    // that makes the greeting due.
    offset = hours(12) + minutes(1);
    run.backend.advance(31);
    // Both possible titles, "Hello!" and "Hi!", begin with H, so the check holds whichever was
    // drawn.
    EXPECT_TRUE(run.engine.log().contains("notification: H"));
    EXPECT_TRUE(run.service().scheduled().empty());
}

TEST(Notifications, ADamagedScheduleIsSetAsideAndTheGameGoesOn) {
    const auto data = std::filesystem::temp_directory_path() / "chainfall-notify-damaged";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The array is never closed, as in a file cut off while being written.
    std::ofstream(data / "notifications.json") << "{\"scheduled\": [";
    GameRun run(data);
    run.open("Greeting");
    EXPECT_TRUE(run.engine.log().contains("is damaged"));
    EXPECT_TRUE(std::filesystem::exists(data / "notifications.json.damaged"));
    // The schedule starts again empty, so the greeting from this start is the only one.
    EXPECT_EQ(run.service().scheduled().size(), 1u);
}

TEST(InAppUpdate, TheUpdateScreenOpensOnlyForANewerVersion) {
    struct Case {
        std::string manifest, status;
        bool offered;
    };
    // Versions compare number by number: "1.10" counts as newer although it has only two parts,
    // and "0.9.12" as older despite its 12. A readable manifest with nothing newer leaves "..." as
    // the status, an unreadable one leaves it empty.
    const Case cases[] = {
        {R"({"latestVersion": "1.0.1"})", "UpdateAvailable", true},
        {R"({"latestVersion": "1.10"})", "UpdateAvailable", true},
        {R"({"latestVersion": "1.0.0"})", "...", false},
        {R"({"latestVersion": "0.9.12"})", "...", false},
        {R"({"latestVersion": "one"})", "", false},
        {"not json", "", false},
    };
    for (const Case& c : cases) {
        StoreMenu menu({storetest::configFolder("update", storetest::catalog, c.manifest), {}, std::nullopt, false});
        menu.openMenu();
        EXPECT_EQ(menu.text("In App Status"), c.status) << c.manifest;
        EXPECT_EQ(menu.shown("Update Screen"), c.offered) << c.manifest;
        if (!c.offered) continue;
        menu.tap("Update Button");
        EXPECT_FALSE(menu.shown("Update Screen"));
        // One tap must ask for the store page exactly once.
        ASSERT_EQ(menu.engine.urlsAskedFor().size(), 1u);
        EXPECT_EQ(menu.engine.urlsAskedFor()[0], "https://play.google.com/store/apps/details?id=com.chainfall.game");
    }
}

}  // namespace
