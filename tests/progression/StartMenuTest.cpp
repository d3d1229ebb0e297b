// The main menu: first launch, the privacy gate, the world locks, Back, the links and the shops.
#include <filesystem>
#include <fstream>

#include "progression/MenuLinks.h"
#include "progression/StartGame.h"
#include "tests/progression/MenuScene.h"

namespace {

using menustest::MenuScene;

struct StartMenu : ::testing::Test, MenuScene {
    // The links are set through a static call and belong to no engine, so they would carry over
    // into the next test unless put back to the defaults.
    void TearDown() override { MenuLinks::use({}); }
    // As after an earlier run in which the policy was accepted.
    void returningPlayer(int totalLevelOpen) {
        // Has to run before the scene is opened: without this marker Start would hand out the
        // gifts again, and without the accepted policy its panel would cover the menu. Coins and
        // stocks are left unwritten.
        store().setInt(keys::FirstLaunchDone, 1);
        store().setInt(keys::PrivacyPolicy, 1);
        store().setInt(keys::TotalLevelOpen, totalLevelOpen);
    }
};

TEST_F(StartMenu, AFreshInstallGivesTheStartingGiftsOnceAndAsksForThePrivacyPolicyUntilAccepted) {
    open("Start");
    EXPECT_EQ(text("Total Coins"), "500");
    EXPECT_EQ(store().getInt(keys::Coins), 500);
    for (auto key : {keys::SpecialShovelBoost, keys::SpecialVBoost, keys::SpecialHBoost, keys::SpecialBBoost,
                     keys::Special5Boost, keys::Special6Boost})
        EXPECT_EQ(store().getInt(key), 5) << key;
    EXPECT_EQ(store().getInt(keys::NumShowVideo2), 2);
    EXPECT_EQ(store().getInt(keys::NumShowVideo50), 50);
    EXPECT_EQ(store().getInt(keys::FirstLaunchDone), 1);

    // The gate covers the menu: Play cannot be reached, and Accept waits for the toggle.
    ASSERT_TRUE(shown("Privacy Panel"));
    // The tap goes to Play's place on the screen, where the privacy panel lies on top and receives
    // it.
    tap("Play Button");
    EXPECT_FALSE(shown("World Selection"));
    EXPECT_FALSE(button("Accept Button").interactable);
    // A tap on the disabled button must leave the panel open.
    tap("Accept Button");
    EXPECT_TRUE(shown("Privacy Panel"));
    tap("Privacy Toggle");
    EXPECT_TRUE(button("Accept Button").interactable);
    tap("Privacy Toggle");
    EXPECT_FALSE(button("Accept Button").interactable) << "switched off again";
    tap("Privacy Toggle");
    tap("Accept Button");
    EXPECT_FALSE(shown("Privacy Panel"));
    EXPECT_EQ(store().getInt(keys::PrivacyPolicy), 1);

    // A second start keeps what was spent and does not ask again.
    store().setInt(keys::Coins, 120);
    store().setInt(keys::SpecialBBoost, 1);
    // Loading the scene again on the same engine stands for the second launch, as the store is
    // kept. With the marker at 1 the gifts are skipped, so the coins read 120 and not 500.
    open("Start");
    EXPECT_EQ(text("Total Coins"), "120");
    EXPECT_EQ(store().getInt(keys::SpecialBBoost), 1);
    EXPECT_FALSE(shown("Privacy Panel"));
}

TEST_F(StartMenu, AMarkerOtherThanOneCountsAsAFirstLaunch) {
    // The marker is compared with 1, not just looked up. With 2 stored the setup runs again,
    // replaces the 7 coins with 500 and writes the marker as 1.
    store().setInt(keys::FirstLaunchDone, 2);
    store().setInt(keys::Coins, 7);
    open("Start");
    EXPECT_EQ(text("Total Coins"), "500");
    EXPECT_EQ(store().getInt(keys::FirstLaunchDone), 1);
}

TEST_F(StartMenu, WorldsOpenWithTheLevelsUnlockedAndShowTheProgressInTheCurrentWorld) {
    struct Case {
        int totalLevelOpen;
        int openWorlds;
        std::map<int, std::string> labels;  // world → progress text
    };
    // World k opens once its first level, 100 * (k - 1) + 1, is reached: 100 still gives one
    // world, 101 gives two. The label is what remains after the earlier worlds, so 250 shows
    // 50/100 in world 3. World 1 is open even at 0, and 1800 is held to 15 worlds and 100/100.
    const Case cases[] = {
        {0, 1, {{1, "0/100"}}},
        {100, 1, {{1, "100/100"}}},
        {101, 2, {{1, "100/100"}, {2, "1/100"}}},
        {250, 3, {{2, "100/100"}, {3, "50/100"}}},
        {1401, 15, {{14, "100/100"}, {15, "1/100"}}},
        {1500, 15, {{15, "100/100"}}},
        {1800, 15, {{15, "100/100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalLevelOpen);
        // The cases share one engine, so each overwrites the stored progress and then loads Start
        // again to have the cards rebuilt from it.
        returningPlayer(c.totalLevelOpen);
        open("Start");
        tap("Play Button");
        ASSERT_TRUE(shown("World Selection"));
        for (int k = 1; k <= progress::worldCount; ++k) {
            const std::string world = "World " + std::to_string(k);
            // A card shows either its lock or its progress, so the two conditions are exact
            // opposites.
            EXPECT_EQ(shown(world + " Lock"), k > c.openWorlds) << world;
            EXPECT_EQ(shown(world + " Progress"), k <= c.openWorlds) << world;
        }
        for (const auto& [k, label] : c.labels) EXPECT_EQ(text("World " + std::to_string(k) + " Progress"), label);
    }
}

TEST_F(StartMenu, AnOpenWorldsCardLoadsItsLevelSelectAndALockedOneDoesNothing) {
    // 101 is the first level of world 2, while world 3 would need 201.
    returningPlayer(101);
    open("Start");
    tap("Play Button");
    tap("Maps 3 Button");
    // Gives a load wrongly asked for the frames it needs to take effect, so that the scene name
    // below would show it.
    backend.step(3);
    EXPECT_EQ(sceneName(), "Start");
    EXPECT_TRUE(shown("World Selection"));
    tap("Maps 2 Button");
    backend.step(2);
    EXPECT_EQ(sceneName(), "Maps 2");

    // World 1 opens with nothing won yet.
    returningPlayer(0);
    open("Start");
    tap("Play Button");
    tap("Maps 1 Button");
    backend.step(2);
    EXPECT_EQ(sceneName(), "Maps 1");
}

TEST_F(StartMenu, BackClosesTheWorldSelectionAndOtherwiseQuits) {
    returningPlayer(0);
    open("Start");
    tap("Play Button");
    tap("Back Button");
    // Checked before the panels, since closing the selection and quitting are both answers to the
    // same button.
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_TRUE(shown("Main Panel"));
    EXPECT_FALSE(shown("World Selection"));

    tap("Play Button");
    key(engine::Key::Escape);
    EXPECT_FALSE(engine.quitRequested()) << "the device's back key is Back";
    EXPECT_TRUE(shown("Main Panel"));

    // The booster shop is not closed by Back: like the main panel, it quits.
    tap("Shop Button");
    ASSERT_TRUE(shown("Booster Shop"));
    key(engine::Key::Escape);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(StartMenu, BackOnTheMainPanelQuits) {
    returningPlayer(0);
    open("Start");
    tap("Back Button");
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(StartMenu, TheLinksOpenTheConfiguredAddresses) {
    MenuLinks links;
    links.privacyPolicy = "https://example.org/privacy";
    links.storeDetails = "https://store.example.org/details?id=";
    links.applicationId = "org.example.chainfall";
    links.developerPage = "https://store.example.org/dev/7";
    // Put in place before the scene is opened and any link is tapped; TearDown takes them out
    // again.
    MenuLinks::use(links);
    open("Start");
    // The policy can be read while the gate is still up, before it has been accepted.
    tap("Read Policy Button");
    tap("Privacy Toggle");
    tap("Accept Button");
    tap("Rate Button");
    tap("More Games Button");
    tap("Privacy Policy Button");
    // In the order of the taps. The store address is storeDetails with applicationId joined on,
    // and the policy appears twice: from the gate and from the main panel.
    const std::vector<std::string> expected{"https://example.org/privacy", "https://store.example.org/details?id=org.example.chainfall",
                                            "https://store.example.org/dev/7", "https://example.org/privacy"};
    // An address is recorded when it is asked for, even though the headless backend then fails to
    // open it.
    EXPECT_EQ(engine.urlsAskedFor(), expected);
    EXPECT_TRUE(engine.log().contains("cannot open https://store.example.org/dev/7")) << "headless has no browser";
}

TEST_F(StartMenu, TheLinksFileReplacesOnlyTheValidAddresses) {
    const auto file = std::filesystem::temp_directory_path() / "chainfall-links-test.json";
    {
        // The inner block closes the stream, so the text is on disk before it is read.
        std::ofstream out(file);
        // One valid address among four entries to be turned down: a file: scheme, an address with
        // a space in it, an identifier with a semicolon and spaces, and a name that is no setting.
        out << R"({"privacyPolicy": "https://example.org/p", "developerPage": "file:///etc/passwd",
                   "storeDetails": "https://s.example.org/?id= x", "applicationId": "a.b;rm -rf", "banner": "x"})";
    }
    engine::Log log;
    const MenuLinks read = MenuLinks::read(file, log);
    // A default MenuLinks carries the built-in values, so the test compares with them without
    // repeating them. A rejected entry falls back alone and does not discard the valid one.
    const MenuLinks builtIn;
    EXPECT_EQ(read.privacyPolicy, "https://example.org/p");
    EXPECT_EQ(read.developerPage, builtIn.developerPage);
    EXPECT_EQ(read.storeDetails, builtIn.storeDetails);
    EXPECT_EQ(read.applicationId, builtIn.applicationId);
    EXPECT_TRUE(log.contains("developerPage: not a valid http or https address"));
    EXPECT_TRUE(log.contains("applicationId: not a valid identifier"));
    EXPECT_TRUE(log.contains("banner: unknown setting"));

    { std::ofstream(file) << "[1, 2"; }
    // Emptied so that the message looked for below can only come from this second read.
    log.clear();
    EXPECT_EQ(MenuLinks::read(file, log).privacyPolicy, builtIn.privacyPolicy);
    EXPECT_TRUE(log.contains("not a JSON object"));
    // From here the file is absent, which is an ordinary case: the built-in links apply and
    // nothing is logged, unlike for a file that cannot be parsed.
    std::filesystem::remove(file);

    log.clear();
    EXPECT_EQ(MenuLinks::read(file, log).rateAddress(), builtIn.rateAddress()) << "no file: the built-in links";
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(StartMenu, TheBoosterShopShowsTheStocksStoredWhenItOpensAndLeadsBack) {
    returningPlayer(0);
    open("Start");
    // Written after the scene has loaded, so the 7 can only show if the shop reads the store when
    // it opens.
    store().setInt(keys::SpecialBBoost, 7);
    store().setInt(keys::Special6Boost, 0);
    tap("Shop Button");
    EXPECT_FALSE(shown("Main Panel"));
    EXPECT_EQ(text("Bomb Stock"), "7");
    EXPECT_EQ(text("Six Stock"), "0");
    // returningPlayer skips the gifts and writes no stocks. The shop reads the bare value, 0,
    // where GameData::Shovel() would give its default of 5.
    EXPECT_EQ(text("Shovel Stock"), "0") << "a stock never written is none";
    tap("Shop Close Button");
    EXPECT_TRUE(shown("Main Panel"));
    EXPECT_FALSE(shown("Booster Shop"));

    store().setInt(keys::SpecialBBoost, 3);
    tap("Shop Button");
    EXPECT_EQ(text("Bomb Stock"), "3") << "read again at every opening";
}

TEST_F(StartMenu, TheCoinMenuShowsTheSixPacksAndSaysTheStoreIsUnavailable) {
    returningPlayer(0);
    open("Start");
    tap("Coins Button");
    ASSERT_TRUE(shown("Coin Menu"));
    for (const char* pack : {"coins200", "coins420", "coins900", "coins2000", "coins12000", "coins75000"})
        EXPECT_TRUE(shown(std::string(pack) + " Button")) << pack;
    EXPECT_EQ(text("coins12000 Amount"), "12000");
    // Taken before the tap, so the test compares the balance with itself and does not depend on
    // what it starts at.
    const int coins = store().getInt(keys::Coins);
    // With no store to pay through, the tap may change the status text but must not add coins.
    tap("coins900 Button");
    EXPECT_EQ(text("Store Status"), "store unavailable");
    EXPECT_EQ(store().getInt(keys::Coins), coins);
    tap("Coin Menu Close Button");
    EXPECT_FALSE(shown("Coin Menu"));
}

}  // namespace
