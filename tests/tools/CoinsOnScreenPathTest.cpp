// Coins as a player meets them in the menus: every sound of a purchase or a reward is heard, every
// flash is on the panel in front, and every balance shown is the stored one.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/GameRun.h"

namespace {

using gamerun::Game;
using gamerun::intoTheMenu;
using gamerun::ui;

bool heard(const nlohmann::json& dump, const std::string& sound) {
    const auto& sounds = dump["sounds"];
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

// A shown label that reads `text`, by name, or "" when none does.
std::string shownWithText(const nlohmann::json& dump, const std::string& text) {
    for (const auto& entry : dump["ui"])
        if (entry.value("text", "") == text) return entry["name"];
    return "";
}

TEST(CoinsOnScreenPath, ARefusedBoosterAndTheCoinPackBoughtForItAreHeardAndFlashedInFront) {
    Game game({});
    // 500 coins at the first launch: the board clear (1000) is refused and the coin packs open.
    ASSERT_EQ(game.play(intoTheMenu + "button Shop Button\nwait 0.5\ndump\nbutton Buy Six Button\nwait 0.2\ndump\n"
                                      "button coins200 Button\nbutton Store Buy Button\nwait 1\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json& refused = game.dumps[1];
    EXPECT_TRUE(heard(refused, "buyFail")) << refused["sounds"];
    EXPECT_NE(ui(refused, "Coin Menu Title"), nullptr);
    EXPECT_EQ(ui(refused, "Booster Shop Title"), nullptr);

    const nlohmann::json& credited = game.dumps[2];
    EXPECT_EQ(credited["store"]["Coins"], 700);
    EXPECT_TRUE(heard(credited, "buyCoinsComplete")) << credited["sounds"];
    EXPECT_EQ(shownWithText(credited, "+200"), "Coin Menu Coins Change");
}

TEST(CoinsOnScreenPath, AVideosRewardIsHeardAndEveryBalanceShowsIt) {
    Game game({});
    ASSERT_EQ(game.play(intoTheMenu + "button Shop Button\nbutton Shop Videos Button\nbutton Video1 Button\nwait 8\ndump\n"
                                      "button Video Back Button\ndump\nbutton Shop Close Button\ndump\n"),
              0)
        << game.errors;
    const nlohmann::json& paid = game.dumps[0];
    ASSERT_EQ(paid["store"]["Coins"], 530);
    EXPECT_TRUE(heard(paid, "buyCoinsComplete")) << paid["sounds"];
    EXPECT_EQ(shownWithText(paid, "+30"), "Video Coins Change");
    EXPECT_EQ(ui(paid, "Video Total Coins")["text"], "530");
    EXPECT_EQ(ui(game.dumps[1], "Shop Total Coins")["text"], "530");
    EXPECT_EQ(ui(game.dumps[2], "Total Coins")["text"], "530");
}

TEST(CoinsOnScreenPath, TheShopShowsItsHexagonDisplayOncePastLevelThreeHundred) {
    for (const auto& [open, shown] : {std::pair{300, false}, {301, true}}) {
        Game game({});
        ASSERT_EQ(game.play(intoTheMenu + "store TotalLevelOpen " + std::to_string(open) + "\nbutton Shop Button\ndump\n"), 0)
            << game.errors;
        EXPECT_EQ(ui(game.last(), "Hexagon Levels") != nullptr, shown) << "TotalLevelOpen " << open;
    }
}

}  // namespace
