// The committed campaign, sampled at CI speed: the files are all there, a sample loads with no
// message, and a few levels of the first world are won by the planner. The whole check of every
// level is `chainfall-levelgen --verify`.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/LevelFile.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/Policy.h"
#include "tools/levelgen/LevelGenerator.h"

using namespace tools;

namespace {
const std::filesystem::path campaign = std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / "campaign";
}

TEST(Campaign, EveryLevelFileIsThereAndASampleLoads) {
    for (int level = 1; level <= 1500; ++level)
        EXPECT_TRUE(std::filesystem::exists(campaign / levelgen::campaignFileName(level))) << level;
    for (int level = 1; level <= 1500; level += 37) {
        const content::LevelLoad load = content::loadLevelFile(campaign / levelgen::campaignFileName(level));
        for (const auto& p : load.problems) ADD_FAILURE() << p;
    }
}

TEST(Campaign, ASampleOfTheFirstWorldIsWonByThePlanner) {
    for (int level : {1, 13, 58}) {  // a plain board, a colour goal, a later mix
        content::LevelLoad load = content::loadLevelFile(campaign / levelgen::campaignFileName(level));
        ASSERT_TRUE(load.ok()) << level;
        const bot::BotGame game(std::make_shared<const content::LevelData>(std::move(*load.level)));
        auto planner = bot::makePolicy("planner");
        bot::PlayOptions options;
        options.stopAtWin = true;
        int wins = 0;
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            const bot::PlayResult r = game.play(seed, *planner, options);
            wins += r.won;
            EXPECT_EQ(r.logLines, 0) << level;
            EXPECT_EQ(r.refused, 0) << level;
        }
        EXPECT_GE(wins, 2) << "level " << level;
    }
}
