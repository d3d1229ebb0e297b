// The ads as a player meets them, driven by simulator scripts: interstitials at the ends of levels,
// the shop's reward videos, the pause menu's ad button and its countdown.
#include <gtest/gtest.h>

#include <sstream>

#include "content/GameScenes.h"
#include "services/AdSettings.h"
#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

const std::filesystem::path source = CHAINFALL_SOURCE_DIR;

// One simulated game and what it printed. State and dumps carry over from one play to the next, so
// a dump's index counts from the first play; errors holds the last run's messages alone.
struct Game {
    tools::Simulator sim{5};
    std::vector<nlohmann::json> dumps;
    std::string errors;

    explicit Game(AdSettings ads = {}) {
        AdSettings::use(ads);
        content::GameSceneSettings scenes;
        scenes.levelsFolder = source / "levels";
        std::vector<std::string> problems;
        // Both levels get the same board, so one script of swipes wins either.
        for (int level : {5, 6}) EXPECT_TRUE(content::placeLevelAt(scenes, level, source / "levels/rules-moves-6x6.json", problems));
        sim.useGameScenes(std::move(scenes));
    }
    // AdSettings::use outlasts a game, so the defaults are put back for the next test.
    ~Game() { AdSettings::use({}); }
    // Runs a script on the same simulator and returns its code: 0 when it ran through, 2 when a
    // line could not be carried out, as with a covered button.
    int play(const std::string& script) {
        std::istringstream in(script);
        const auto parsed = tools::parseSimScript(in);
        // The message is evaluated only when the check fails, so an empty error is not
        // dereferenced.
        EXPECT_FALSE(parsed.error) << *parsed.error;
        std::ostringstream out, err;
        const int code = sim.run(parsed, out, err);
        errors = err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
        return code;
    }
    // Needs at least one dump. A later play may reallocate dumps and leave this reference
    // dangling.
    const nlohmann::json& last() const { return dumps.back(); }
};

// Gives a copy of the first entry of that name, or JSON null when the dump lists none, so a
// comparison with nullptr asks whether it was there.
nlohmann::json ui(const nlohmann::json& dump, const std::string& name) {
    for (const auto& entry : dump["ui"])
        if (entry["name"] == name) return entry;
    return nullptr;
}

// The waits add up to 27.5 seconds: 11 before the first swipe, three of 1.5 and 12 for the end.
const std::string winMoveLevel =
    "wait 11\nswipe 0 5 1 5 2 5\nwait 1.5\nswipe 3 5 4 5 5 5\nwait 1.5\nswipe 0 4 1 4 2 4\nwait 1.5\nswipe 3 4 4 4 5 4\nwait 12\n";
// Accept cannot be pressed until the toggle is on, hence the order.
const std::string intoTheMenu = "scene Start\nwait 4\nbutton Privacy Toggle\nbutton Accept Button\n";

}  // namespace

// The end of level 5 counts one offer and shows nothing; the end of level 6 shows the ad. The
// dumps are the menu, the first win, the second win and the ad gone.
TEST(AdsPath, TheSecondWonLevelFromLevelFiveEndsWithAnInterstitialOverTheMenus) {
    AdSettings longAds;
    longAds.adSeconds = 30;  // still on screen when the won level's menu is up
    Game game(longAds);
    ASSERT_EQ(game.play(intoTheMenu + "dump\nscene 5\n" + winMoveLevel + "dump\nbutton Next Button\nwait 0.5\n" + winMoveLevel +
                        "dump\n"),
              0)
        << game.errors;
    EXPECT_EQ(game.dumps[0]["ads"]["banner"], true);
    EXPECT_EQ(game.dumps[1]["menu"], "CompleteMenu");
    EXPECT_EQ(game.dumps[1]["ads"]["shown"], nullptr);
    EXPECT_EQ(game.dumps[1]["ads"]["interstitialOffers"], 1);
    EXPECT_EQ(game.dumps[2]["scene"]["buildIndex"], 6);
    EXPECT_EQ(game.dumps[2]["ads"]["shown"], "Interstitial");
    // A refused press stops the script before any dump, so the next one is still index 3.
    EXPECT_EQ(game.play("button Next Button\n"), 2) << "the ad lies over the menu";
    ASSERT_EQ(game.play("wait 25\ndump\n"), 0) << game.errors;
    EXPECT_EQ(game.dumps[3]["ads"]["shown"], nullptr);
    EXPECT_EQ(game.dumps[3]["ads"]["banner"], true);
    EXPECT_NE(ui(game.dumps[3], "Next Button"), nullptr);
}

TEST(AdsPath, AVideoOfTheShopClosedEarlyPaysNothingAndOneWatchedAdvancesItsSeries) {
    Game game;
    ASSERT_EQ(game.play(intoTheMenu + "button Shop Button\nbutton Shop Videos Button\ndump\nbutton Video2 Button\nwait 1\n"
                                      "dump\nbutton Ad Close Button\nwait 3\ndump\nbutton Video2 Button\nwait 6\ndump\n"),
              0)
        << game.errors;
    EXPECT_EQ(game.dumps[0]["ads"]["banner"], false);
    EXPECT_EQ(ui(game.dumps[0], "Video2 Left")["text"], "2 Watch Video");
    EXPECT_EQ(game.dumps[1]["ads"]["shown"], "Rewarded");
    EXPECT_NE(ui(game.dumps[1], "Ad Countdown"), nullptr);
    EXPECT_EQ(game.dumps[2]["ads"]["shown"], nullptr);
    // Closed early, the series still has 2 to go; watched to its end, it goes down to 1, and the
    // coins wait for the last video.
    EXPECT_EQ(game.dumps[2]["store"]["NumShowVideo2"], 2);
    EXPECT_EQ(game.dumps[3]["store"]["NumShowVideo2"], 1);
    EXPECT_EQ(ui(game.dumps[3], "Video2 Left")["text"], "1 Watch Video");
    EXPECT_EQ(game.dumps[3]["store"]["Coins"], game.dumps[0]["store"]["Coins"]);
}

TEST(AdsPath, ThePauseMenusAdButtonRestsForAHundredSecondsAndPaysSeventyFiveOnce) {
    Game game;
    ASSERT_EQ(game.play(intoTheMenu + "scene 5\nwait 11\nbutton Pause Button\nwait 1\ndump\nwait 50\ndump\nwait 40\ndump\n"
                                      "button Ads Button\nwait 2\nbutton Ads Button\nwait 1\ndump\nwait 6\ndump\n"),
              0)
        << game.errors;
    const auto countdown = [&](size_t i) { return ui(game.dumps[i], "Ads Countdown"); };
    // The whole seconds left, as the button's timer stood at that dump.
    const auto left = [&](size_t i) {
        // The cast cuts the fraction: a timer at 12.3 leaves 87.7, shown as 87s.
        return std::to_string(static_cast<int>(100 - game.dumps[i]["ads"]["adButtonSeconds"].get<double>())) + "s";
    };
    EXPECT_EQ(ui(game.dumps[0], "Ads Button")["interactable"], false);
    ASSERT_NE(countdown(0), nullptr);
    EXPECT_EQ(countdown(0)["text"], left(0));
    EXPECT_EQ(countdown(1)["text"], left(1));
    EXPECT_EQ(ui(game.dumps[2], "Ads Button")["interactable"], true);
    EXPECT_EQ(countdown(2), nullptr);
    // The first press only loads; the second shows, and the reward rests the button again.
    EXPECT_EQ(game.dumps[3]["ads"]["shown"], "RewardedInterstitial");
    const int before = game.dumps[3]["store"]["Coins"];
    EXPECT_EQ(game.dumps[4]["store"]["Coins"], before + 75);
    EXPECT_EQ(ui(game.dumps[4], "Ads Button")["interactable"], false);
    ASSERT_NE(countdown(4), nullptr);
    EXPECT_EQ(countdown(4)["text"], left(4));
    // The timer started again within the 6 seconds since the last dump, so it cannot read more
    // than 6.
    EXPECT_GE(game.dumps[4]["ads"]["adButtonSeconds"].get<double>(), 0.5);
    EXPECT_LE(game.dumps[4]["ads"]["adButtonSeconds"].get<double>(), 6);
}
