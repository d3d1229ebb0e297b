// A player's way through the whole game, driven by simulator scripts: launch, menus, levels won and
// lost, switches, and the game closed and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/GameScenes.h"
#include "services/AdSettings.h"
#include "tests/tools/GameRun.h"

namespace {

using gamerun::Game;
using gamerun::source;
using gamerun::ui;

// Four ready chains of the sample move level reach its score.
const std::string winMoveLevel =
    "wait 11\nswipe 0 5 1 5 2 5\nwait 1.5\nswipe 3 5 4 5 5 5\nwait 1.5\nswipe 0 4 1 4 2 4\nwait 1.5\nswipe 3 4 4 4 5 4\nwait 12\n";

// Each play goes on from where the last one stopped, so the steps build on each other: level 1 won
// opens level 2, which is lost, and the restart must find the same store.
TEST(GamePath, FirstLaunchToAWonLevelALostOneAndBackAfterARestart) {
    Game game({{1, "levels/rules-moves-6x6.json"}, {2, "levels/rules-timed-6x6.json"}});
    // The launch screen, then the main menu with the privacy gate shut.
    ASSERT_EQ(game.play("scene 0\nwait 4\ndump\nwait 12\ndump\n"), 0) << game.errors;
    EXPECT_EQ(game.dumps[0]["scene"]["name"], "Loading");
    EXPECT_EQ(game.dumps[1]["scene"]["name"], "Start");
    EXPECT_EQ(game.dumps[1]["store"]["Coins"], 500);
    EXPECT_EQ(ui(game.dumps[1], "Total Coins")["text"], "500");
    EXPECT_EQ(ui(game.dumps[1], "Accept Button")["interactable"], false);
    // The press stops its script with 2 and leaves the panel up, so the next play can accept the
    // policy.
    EXPECT_EQ(game.play("button Play Button\n"), 2) << "the privacy panel lies over the menu";
    EXPECT_NE(game.errors.find("covered"), std::string::npos) << game.errors;

    // The toggle has to come before Accept, which is disabled until then.
    ASSERT_EQ(game.play("button Privacy Toggle\nbutton Accept Button\nbutton Play Button\nbutton Maps 1 Button\nwait 0.5\n"
                        "button Level 1 Button\nwait 0.5\n" +
                        winMoveLevel + "dump\n"),
              0)
        << game.errors;
    // A copy, since the plays below add more dumps.
    const nlohmann::json won = game.last();
    EXPECT_EQ(won["scene"]["buildIndex"], 1);
    ASSERT_EQ(won["menu"], "CompleteMenu");
    EXPECT_EQ(won["store"]["PrivacyPolicy"], 1);
    EXPECT_EQ(won["store"]["Level1"], won["stars"]);
    EXPECT_EQ(won["store"]["TotalLevelOpen"], 2);

    // Level 2 is open now; it is lost when its time runs out, and retried.
    ASSERT_EQ(game.play("button Next Button\nwait 0.5\nwait 11\nwait 40\ndump\nbutton Retry Button\nwait 0.5\ndump\n"), 0)
        << game.errors;
    const nlohmann::json& lost = game.dumps[game.dumps.size() - 2];
    EXPECT_EQ(lost["scene"]["buildIndex"], 2);
    EXPECT_EQ(lost["menu"], "GameOverMenu");
    EXPECT_EQ(game.last()["scene"]["buildIndex"], 2);
    EXPECT_TRUE(game.last()["menu"].is_null()) << "a fresh start of the level";
    // A lost level records no stars: its key is not even created.
    EXPECT_FALSE(game.last()["store"].contains("Level2"));

    // Music off in the pause menu, then home and to world 1 again.
    ASSERT_EQ(game.play("wait 11\nbutton Pause Button\nbutton Music Button\nbutton Pause Home Button\nwait 0.5\n"
                        "button Play Button\nbutton Maps 1 Button\nwait 0.5\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json before = game.last();
    // Music switched off is stored as 1, not as 0.
    EXPECT_EQ(before["store"]["Sound"], 1);
    EXPECT_EQ(ui(before, "Level 2 Button")["interactable"], true);
    EXPECT_EQ(ui(before, "Level 3 Button")["interactable"], false);

    // Closed and opened again: nothing is lost or given twice.
    ASSERT_EQ(game.play("restart\nwait 16\ndump\nbutton Play Button\nbutton Maps 1 Button\nwait 0.5\ndump\n"), 0)
        << game.errors;
    const nlohmann::json& menu = game.dumps[game.dumps.size() - 2];
    EXPECT_EQ(menu["scene"]["name"], "Start");
    EXPECT_TRUE(ui(menu, "Accept Button").is_null()) << "the privacy gate stays open";
    // The whole store is compared, so a first-launch gift given again, a lost star or a forgotten
    // music switch would all show.
    EXPECT_EQ(game.last()["store"], before["store"]);
    EXPECT_EQ(ui(game.last(), "Level 2 Button")["interactable"], true);
}

// Start is loaded before level 20 so that the first launch has handed out its stocks. The dumps
// are the bar untouched, the bomb picked, the bomb placed and the bomb pressed again.
TEST(GamePath, ABombFromTheBarIsPlacedByTapsAndSpentFromTheStore) {
    Game game({{20, "levels/rules-moves-6x6.json"}});
    // The first launch gives five of each; level 20 offers all six and raises the bar.
    ASSERT_EQ(game.play("scene Start\nwait 0.5\nscene 20\nwait 11\ndump\nbutton BombBoost\ndump\ntap 2 2\nwait 1\ndump\n"
                        "button BombBoost\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json& start = game.dumps[0];
    // Without this count an empty list would pass the loop below unchecked.
    ASSERT_EQ(start["boosters"].size(), 6u);
    for (const auto& [name, booster] : start["boosters"].items()) {
        EXPECT_EQ(booster["quantity"], 5) << name;
        EXPECT_EQ(booster["offered"], true) << name;
        EXPECT_EQ(start["boosterStocks"][name], 5) << name;
    }
    EXPECT_EQ(ui(start, "BombBoost Stock")["text"], "5");
    EXPECT_TRUE(start["selectedBooster"].is_null());
    // The press picks the bomb; the tap on the board that follows places it and clears the choice.
    EXPECT_EQ(game.dumps[1]["selectedBooster"], "BombBoost");

    const nlohmann::json& placed = game.dumps[2];
    EXPECT_TRUE(placed["selectedBooster"].is_null());
    // Five less the one placed, in the running game and under its store key alike.
    EXPECT_EQ(placed["boosterStocks"]["BombBoost"], 4);
    EXPECT_EQ(placed["store"]["SpecialBBoost"], 4);
    EXPECT_EQ(placed["boosters"]["BombBoost"]["timesUsed"], 1);
    // Once the level's one bomb is used, the label reads Max in place of the 4 still in stock.
    EXPECT_EQ(ui(placed, "BombBoost Stock")["text"], "Max");
    EXPECT_NE(std::find(placed["effects"].begin(), placed["effects"].end(), "BOMB"), placed["effects"].end());
    EXPECT_NE(std::find(placed["sounds"].begin(), placed["sounds"].end(), "bombSoundFx"), placed["sounds"].end());
    // A floor of 18000, so that further points scored in the same second do not fail the test.
    EXPECT_GE(placed["score"], 2000 * 9);
    EXPECT_TRUE(game.last()["selectedBooster"].is_null()) << "one bomb per level";

    ASSERT_EQ(game.play("restart\nscene Start\nwait 0.5\ndump\n"), 0) << game.errors;
    EXPECT_EQ(game.last()["boosterStocks"]["BombBoost"], 4) << "kept across a restart";
    EXPECT_EQ(game.last()["boosterStocks"]["ShovelBoost"], 5);
}

// Level 237 is played on a store that has won nothing before it. Its number alone decides the
// label, world 3 and level 37, and the next level opened, 238.
TEST(GamePath, ALevelFilePlacedAtAnIndexPlaysAsThatLevel) {
    Game game({{237, "tests/fixtures/one-chain-wins-3x3.json"}});
    ASSERT_EQ(game.play("scene 237\nwait 0.5\ndump\nwait 11\nswipe 0 0 1 0 2 0\nwait 12\ndump\n"), 0) << game.errors;
    EXPECT_EQ(ui(game.dumps[0], "Level Text")["text"], "3-37");
    // Its tutorial card: none past level 14, perhaps a tip.
    EXPECT_TRUE(ui(game.dumps[0], "Title").is_null() || ui(game.dumps[0], "Tip Title") != nullptr);
    const nlohmann::json& won = game.last();
    ASSERT_EQ(won["menu"], "CompleteMenu");
    EXPECT_EQ(won["store"]["Level237"], won["stars"]);
    EXPECT_EQ(won["store"]["TotalLevelOpen"], 238);
}

// Two failures with one outcome: level 1499 has no file, level 3 has one that is refused. Both
// show the same message, and the log tells the reasons apart.
TEST(GamePath, AMissingOrBrokenLevelSaysSoAndLeadsBackToItsWorld) {
    // A campaign of one broken file.
    const auto levels = std::filesystem::temp_directory_path() / "chainfall-partial-campaign";
    std::filesystem::create_directories(levels / "campaign");
    // Level files are named by at least four digits, so this is level 3; a board of width 0 makes
    // it fail.
    std::ofstream(levels / "campaign" / "0003.json") << R"({"VynGameManager": {"boardWidth": 0}})";
    Game game({}, {}, levels);
    ASSERT_EQ(game.play("scene 1499\ndump\nbutton World Button\nwait 0.5\ndump\nscene 3\ndump\n"), 0) << game.errors;
    const nlohmann::json& missing = game.dumps[0];
    EXPECT_EQ(ui(missing, "Message")["text"], "this level is not available yet");
    EXPECT_EQ(ui(missing, "Level Text")["text"], "15-99");
    EXPECT_EQ(missing["log"][0], "level 1499: " + (levels / "campaign/1499.json").string() + " is missing");
    EXPECT_EQ(game.dumps[1]["scene"]["name"], "Maps 15");
    const nlohmann::json& broken = game.last();
    EXPECT_EQ(ui(broken, "Message")["text"], "this level is not available yet");
    // Indexing an empty const array is undefined in nlohmann::json, so the log is checked first.
    ASSERT_FALSE(broken["log"].empty());
    EXPECT_NE(broken["log"][0].get<std::string>().find("0003.json: VynGameManager.boardWidth"), std::string::npos)
        << broken["log"];
    // An ASSERT that fails returns before this. The next run copes with the folder left behind:
    // create_directories accepts it and 0003.json is written anew.
    std::filesystem::remove_all(levels);
}

// One game serves all four scripts; each begins by choosing its scene, so a stopped script does
// not disturb the next. The errors are compared whole, with lines counted from 1.
TEST(GamePath, ButtonsThatCannotBeTappedStopTheScriptWithTheReason) {
    Game game({});
    struct Case {
        std::string script, error;
    };
    for (const Case& c : {Case{"scene Start\nbutton Nothing Here\n", "line 2: no button Nothing Here\n"},
                          Case{"scene Start\nbutton Maps 1 Button\n", "line 2: button Maps 1 Button is hidden\n"},
                          Case{"scene Start\nbutton Accept Button\n", "line 2: button Accept Button is not interactable\n"},
                          Case{"scene Nowhere\n", "line 1: no scene Nowhere\n"}}) {
        EXPECT_EQ(game.play(c.script), 2) << c.script;
        EXPECT_EQ(game.errors, c.error);
    }
}

// Two restarts are tried: one by script inside a running game, and one as a second game over the
// same data folder.
TEST(GamePath, ARestartReadsTheStoreBackFromTheDataFolder) {
    const auto data = std::filesystem::temp_directory_path() / "chainfall-game-path";
    std::filesystem::remove_all(data);
    {
        // Its scope ends before the second game is made, so the two do not hold the folder at the
        // same time.
        Game game({}, data);
        ASSERT_EQ(game.play("scene Start\nbutton Privacy Toggle\nbutton Accept Button\nrestart\nscene Start\ndump\n"), 0)
            << game.errors;
        EXPECT_EQ(game.last()["store"]["PrivacyPolicy"], 1);
        EXPECT_TRUE(ui(game.last(), "Accept Button").is_null());
    }
    // A new simulator is given nothing of the first but the folder, so what it shows was read from
    // disk.
    Game again({}, data);
    ASSERT_EQ(again.play("scene Start\ndump\n"), 0);
    EXPECT_EQ(again.last()["store"]["landauvaogame"], 1);
    EXPECT_EQ(again.last()["store"]["PrivacyPolicy"], 1);
    std::filesystem::remove_all(data);
}

// The wait is 23 hours by the simulated wall clock. It starts at the first visit, starts anew at
// the claim, and is counted from the stored time, so a clock set back makes it longer.
TEST(GamePath, ADailyGiftIsClaimedADayLaterOnceAndTheWaitSurvivesARestart) {
    Game game({});
    ASSERT_EQ(game.play("scene Start\nbutton Privacy Toggle\nbutton Accept Button\nbutton Daily Reward Button\ndump\n"), 0)
        << game.errors;
    const nlohmann::json first = game.last();
    EXPECT_EQ(first["wallClock"], "2026-01-01T09:00:00");
    // Nothing has been claimed, yet a claim time is stored: it is what the first wait counts from.
    EXPECT_EQ(first["store"]["Reward_Claim_Datetime"], "2026-01-01T09:00:00");
    EXPECT_EQ(ui(first, "Waiting Text")["text"], "Please return 23 hours to claim your bonus!");
    EXPECT_TRUE(ui(first, "Claim Button").is_null());

    // 23 hours later the wait is just over; the 5 seconds give the menu time to notice.
    ASSERT_EQ(game.play("clock +23\nwait 5\ndump\nbutton Claim Button\ndump\n"), 0) << game.errors;
    const nlohmann::json& ready = game.dumps[game.dumps.size() - 2];
    EXPECT_EQ(ui(ready, "Offered Reward Amount")["text"], "+100");
    EXPECT_EQ(ui(ready, "Daily Reward Time")["text"], "Ready!");
    const nlohmann::json claimed = game.last();
    EXPECT_EQ(claimed["store"]["Coins"], 600);
    EXPECT_EQ(ui(claimed, "Total Coins")["text"], "600");
    // The list moves from 0 to 1, whose gift is the +2 offered at the end.
    EXPECT_EQ(claimed["store"]["Next_Reward_Index"], 1);
    // The next wait runs from the moment of the claim, not from when the gift became ready.
    EXPECT_EQ(claimed["store"]["Reward_Claim_Datetime"], claimed["wallClock"]);
    EXPECT_EQ(game.play("button Claim Button\n"), 2) << "the reward is taken";
    EXPECT_NE(game.errors.find("hidden"), std::string::npos) << game.errors;

    // Closed and opened again, and the clock set back: the wait goes on from the claim.
    ASSERT_EQ(game.play("restart\nscene Start\nclock -2\nwait 5\nbutton Daily Reward Button\ndump\n"
                        "clock +25\nwait 5\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json& back = game.dumps[game.dumps.size() - 2];
    // Two hours back from the claim leave 23 + 2 = 25 to wait.
    EXPECT_EQ(ui(back, "Waiting Text")["text"], "Please return 25 hours to claim your bonus!");
    EXPECT_EQ(ui(back, "Daily Reward Time")["text"], "25h");
    EXPECT_EQ(back["store"]["Coins"], 600);
    // The clock went 2 back and 25 on, 23 in all since the claim, which is enough.
    EXPECT_EQ(ui(game.last(), "Claim Button")["interactable"], true);
    EXPECT_EQ(ui(game.last(), "Offered Reward Amount")["text"], "+2");
}

// Coins and stock pass through the level, the menu, the shop and a restart, and the places checked
// must agree. Opening and closing the daily gift at the start sets its wait going, so that it can
// be claimed after clock +24.
TEST(GamePath, MovesBoughtABombPlacedAWinAndADailyGiftAllShowTheSameBalanceEverywhere) {
    Game game({{20, "tests/fixtures/short-of-moves-3x3.json"}});
    // Out of moves after the ready chain; five more for 59 coins, and the bomb from the bar wins.
    ASSERT_EQ(game.play("scene Start\nbutton Privacy Toggle\nbutton Accept Button\nbutton Daily Reward Button\n"
                        "button Daily Reward Close Button\nscene 20\nwait 11\nswipe 0 0 1 0 2 0\nwait 6\ndump\n"
                        "button BuyMoves Button1\nwait 0.5\nbutton BombBoost\ntap 1 1\nwait 8\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json& lost = game.dumps[0];
    EXPECT_EQ(lost["menu"], "GameOverMenu");
    const nlohmann::json won = game.last();
    ASSERT_EQ(won["menu"], "CompleteMenu");
    // The first launch's 500 less 59 for the moves.
    EXPECT_EQ(won["store"]["Coins"], 441);
    EXPECT_EQ(won["store"]["SpecialBBoost"], 4);
    EXPECT_EQ(won["store"]["TotalLevelOpen"], 21);

    // A day later the gift adds to the balance left after the purchase.
    // The interstitial of this second end of a level has gone first.
    ASSERT_EQ(game.play("wait 2\nbutton Win Home Button\nwait 0.5\nclock +24\nwait 5\nbutton Daily Reward Button\n"
                        "button Claim Button\nbutton Daily Reward Close Button\nrestart\nscene Start\ndump\n"
                        "button Shop Button\ndump\nscene 20\nwait 11\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json& menu = game.dumps[game.dumps.size() - 3];
    const nlohmann::json& shop = game.dumps[game.dumps.size() - 2];
    const nlohmann::json& level = game.last();
    // 441 + 100 from the gift, read back after a restart.
    EXPECT_EQ(menu["store"]["Coins"], 541);
    EXPECT_EQ(ui(menu, "Total Coins")["text"], "541");
    EXPECT_EQ(ui(shop, "Shop Total Coins")["text"], "541");
    EXPECT_EQ(ui(shop, "Bomb Stock")["text"], "4");
    // The label shows the number again: in a fresh load of the level no bomb has been used, so it
    // does not read Max.
    EXPECT_EQ(ui(level, "BombBoost Stock")["text"], "4");
    EXPECT_EQ(level["boosters"]["BombBoost"]["quantity"], 4);
}

// A web page cannot close itself: there the main menu's close button says goodbye and play goes on.
TEST(GamePath, WhereTheGameCannotCloseItsCloseButtonSaysGoodbyeAndPlayGoesOn) {
    Game game({});
    game.sim.engine().setCanClose(false);
    ASSERT_EQ(game.play(gamerun::intoTheMenu + "button Back Button\ndump\nbutton Play On Button\nbutton Play Button\ndump\n"), 0)
        << game.errors;
    EXPECT_FALSE(game.sim.engine().quitRequested());
    const nlohmann::json& goodbye = game.dumps[0];
    EXPECT_EQ(ui(goodbye, "Quit Card Title")["text"], "Thanks for playing!");
    EXPECT_NE(ui(goodbye, "Play On Button"), nullptr);
    EXPECT_EQ(ui(game.last(), "Quit Card Title"), nullptr);
    EXPECT_EQ(ui(game.last(), "World Title")["text"], "Choose a world") << "PLAY leads on as ever";
}

// Both refusals return false, add one line to problems and leave levelAt empty, so the reasons can
// be gathered over several calls.
TEST(GamePath, AFileThatDoesNotLoadIsRefusedInALevelsPlace) {
    content::GameSceneSettings scenes;
    std::vector<std::string> problems;
    EXPECT_FALSE(content::placeLevelAt(scenes, 3, source / "tests/fixtures/no-such-level.json", problems));
    // The index is what is refused here, 1501 being one past the last level; the same file loads
    // at 237 in the test above.
    EXPECT_FALSE(content::placeLevelAt(scenes, 1501, source / "tests/fixtures/one-chain-wins-3x3.json", problems));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("no-such-level.json"), std::string::npos) << problems[0];
    EXPECT_EQ(problems[1], "--level-at: level 1501 is not from 1 to 1500");
    EXPECT_TRUE(scenes.levelAt.empty());
}

}  // namespace

// The ads as a player meets them: interstitials at the ends of levels, the shop's reward videos,
// the pause menu's ad button and its countdown.
namespace {

// Puts ad settings in use for one test and the defaults back at its end, even when an ASSERT
// returns early.
struct AdsInUse {
    explicit AdsInUse(AdSettings settings) { AdSettings::use(std::move(settings)); }
    ~AdsInUse() { AdSettings::use({}); }
};

// The same board at both places, so winMoveLevel wins either.
const std::vector<std::pair<int, std::string>> fiveAndSix{{5, "levels/rules-moves-6x6.json"}, {6, "levels/rules-moves-6x6.json"}};
using gamerun::intoTheMenu;

}  // namespace

TEST(AdsPath, TheSecondWonLevelFromLevelFiveEndsWithAnInterstitialOverTheMenus) {
    AdSettings longAds;
    longAds.adSeconds = 30;  // still on screen when the won level's menu is up
    // Declared before the game, so the settings are there when it is built and are reset after it
    // is gone.
    const AdsInUse ads(longAds);
    Game game(fiveAndSix);
    ASSERT_EQ(game.play(intoTheMenu + "dump\nscene 5\n" + winMoveLevel + "dump\nbutton Next Button\nwait 0.5\n" + winMoveLevel +
                        "dump\n"),
              0)
        << game.errors;
    EXPECT_EQ(game.dumps[0]["ads"]["banner"], true);
    EXPECT_EQ(game.dumps[1]["menu"], "CompleteMenu");
    EXPECT_EQ(game.dumps[1]["ads"]["shown"], nullptr);
    // The first end of a level is counted as an offer but shows no ad; the second one shows it.
    EXPECT_EQ(game.dumps[1]["ads"]["interstitialOffers"], 1);
    EXPECT_EQ(game.dumps[2]["scene"]["buildIndex"], 6);
    EXPECT_EQ(game.dumps[2]["ads"]["shown"], "Interstitial");
    EXPECT_EQ(game.play("button Next Button\n"), 2) << "the ad lies over the menu";
    // Longer than the 30 seconds of the ad, so it is gone whenever in the last wait it came up.
    ASSERT_EQ(game.play("wait 40\ndump\n"), 0) << game.errors;
    EXPECT_EQ(game.dumps[3]["ads"]["shown"], nullptr);
    EXPECT_EQ(game.dumps[3]["ads"]["banner"], true);
    EXPECT_NE(ui(game.dumps[3], "Next Button"), nullptr);
}

// The first try is closed after 1 second, short of the whole video; the 6 seconds of the second
// try are enough to see it out.
TEST(AdsPath, AVideoOfTheShopClosedEarlyPaysNothingAndOneWatchedAdvancesItsSeries) {
    Game game(fiveAndSix);
    ASSERT_EQ(game.play(intoTheMenu + "button Shop Button\nbutton Shop Videos Button\ndump\nbutton Video2 Button\nwait 1\n"
                                      "dump\nbutton Ad Close Button\nwait 3\ndump\nbutton Video2 Button\nwait 6\ndump\n"),
              0)
        << game.errors;
    EXPECT_EQ(game.dumps[0]["ads"]["banner"], false);
    EXPECT_EQ(ui(game.dumps[0], "Video2 Left")["text"], "2 Watch Video");
    EXPECT_EQ(game.dumps[1]["ads"]["shown"], "Rewarded");
    EXPECT_NE(ui(game.dumps[1], "Ad Countdown"), nullptr);
    EXPECT_EQ(game.dumps[2]["ads"]["shown"], nullptr);
    EXPECT_EQ(game.dumps[2]["store"]["NumShowVideo2"], 2);
    EXPECT_EQ(game.dumps[3]["store"]["NumShowVideo2"], 1);
    EXPECT_EQ(ui(game.dumps[3], "Video2 Left")["text"], "1 Watch Video");
    // One video of the two is still to go, so no coins are paid yet.
    EXPECT_EQ(game.dumps[3]["store"]["Coins"], game.dumps[0]["store"]["Coins"]);
}

// The waits after the pause menu opens come to 91 seconds and those since the level's load to 102,
// so the button is ready at the third dump because its timer was running before the pause.
TEST(AdsPath, ThePauseMenusAdButtonRestsForAHundredSecondsAndPaysSeventyFiveOnce) {
    Game game(fiveAndSix);
    ASSERT_EQ(game.play(intoTheMenu + "scene 5\nwait 11\nbutton Pause Button\nwait 1\ndump\nwait 50\ndump\nwait 40\ndump\n"
                                      "button Ads Button\nwait 2\nbutton Ads Button\nwait 1\ndump\nwait 6\ndump\n"),
              0)
        << game.errors;
    const auto countdown = [&](size_t i) { return ui(game.dumps[i], "Ads Countdown"); };
    // The whole seconds left, as the button's timer stood at that dump.
    const auto left = [&](size_t i) {
        // Taken from the same dump as the label, so the check does not depend on the exact frame;
        // 12.3 on the timer gives 87s.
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
    // Read while the ad is still up, before it pays.
    const int before = game.dumps[3]["store"]["Coins"];
    EXPECT_EQ(game.dumps[4]["store"]["Coins"], before + 75);
    const auto& sounds = game.dumps[4]["sounds"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "buyCoinsComplete"), sounds.end()) << "the reward is heard: " << sounds;
    EXPECT_EQ(ui(game.dumps[4], "Ads Button")["interactable"], false);
    ASSERT_NE(countdown(4), nullptr);
    EXPECT_EQ(countdown(4)["text"], left(4));
    // The reward set the timer back within the last 6 seconds, which bounds it from above; a value
    // near 100 would mean it had not been reset.
    EXPECT_GE(game.dumps[4]["ads"]["adButtonSeconds"].get<double>(), 0.5);
    EXPECT_LE(game.dumps[4]["ads"]["adButtonSeconds"].get<double>(), 6);
}
