// The level's clock and moves as a player meets them: held while the loading overlay is up, and
// bought seconds and moves that last as long as they say.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/GameRun.h"

namespace {

using gamerun::Game;

const std::string timedFive = "tests/fixtures/timed-five-seconds-6x6.json";

TEST(LevelClockPath, NoSecondIsCountedWhileTheLoadingOverlayIsUp) {
    Game game({{5, timedFive}});
    ASSERT_EQ(game.play("scene 5\nwait 2\ndump\nwait 18\ndump\n"), 0) << game.errors;
    const nlohmann::json& held = game.dumps[0];
    EXPECT_EQ(held["gameState"], "GamePending");
    EXPECT_NE(gamerun::ui(held, "Loading Text"), nullptr);
    EXPECT_EQ(held["timeKeeper"], 0);
    EXPECT_EQ(game.dumps[1]["menu"], "GameOverMenu") << "the five seconds ran once play began";
}

// Each offer of a timed level: its seconds run one a second, from one clock, to a loss.
TEST(LevelClockPath, BoughtSecondsRunOutOneASecond) {
    for (const auto& [button, seconds] : {std::pair{"BuyMoves Button1", 33}, {"BuyMoves Button2", 93}}) {
        SCOPED_TRACE(button);
        Game game({{5, timedFive}});
        ASSERT_EQ(game.play("store Coins 500\nscene 5\nwait 20\ndump\n"), 0) << game.errors;
        ASSERT_EQ(game.last()["menu"], "GameOverMenu");
        const double spent = game.last()["timeKeeper"];
        std::string sampled = std::string("button ") + button + "\n";
        for (int s = 0; s < seconds + 3; ++s) sampled += "wait 1\ndump\n";
        ASSERT_EQ(game.play(sampled), 0) << game.errors;
        const nlohmann::json& bought = game.dumps[1];
        EXPECT_EQ(bought["menu"], nullptr);
        // Seconds after the purchase while play went on; the clock's first tick counts at once.
        int playing = 0, counted = 0;
        for (size_t i = 1; i + 1 < game.dumps.size(); ++i) {
            const double now = game.dumps[i]["timeKeeper"], next = game.dumps[i + 1]["timeKeeper"];
            counted = std::max(counted, static_cast<int>(next - now));
            if (game.dumps[i]["menu"].is_null()) ++playing;
        }
        EXPECT_EQ(counted, 1) << "the most seconds counted in one second of play";
        EXPECT_GE(playing, seconds - 2);
        EXPECT_EQ(game.last()["menu"], "GameOverMenu") << "lost again once the bought seconds were gone";
        EXPECT_EQ(game.last()["timeKeeper"].get<double>(), spent + seconds);
    }
}

TEST(LevelClockPath, EveryBoughtMoveCanBePlayed) {
    Game game({{5, "tests/fixtures/one-colour-one-move-3x3.json"}});
    ASSERT_EQ(game.play("store Coins 500\nscene 5\nwait 11\nswipe 0 0 1 0 2 0\nwait 6\ndump\nbutton BuyMoves Button1\nwait 1\n"),
              0)
        << game.errors;
    ASSERT_EQ(game.last()["menu"], "GameOverMenu");
    std::string five;
    for (int m = 0; m < 5; ++m) five += "swipe 0 0 1 0 2 0\nwait 2\ndump\n";
    ASSERT_EQ(game.play(five + "wait 3\ndump\n"), 0) << game.errors;
    // Moves are given back by lowering the count made, so the moves left fall from 5 to 0.
    for (int m = 1; m <= 5; ++m) {
        const nlohmann::json& after = game.dumps[static_cast<size_t>(m)];
        EXPECT_EQ(after["allowedMoves"].get<int>() - after["moves"].get<int>(), 5 - m) << "move " << m << " of the five bought";
    }
    EXPECT_EQ(game.dumps[4]["menu"], nullptr);
    EXPECT_EQ(game.last()["menu"], "GameOverMenu");
    EXPECT_EQ(game.last()["store"]["Coins"], 441);
}

}  // namespace
