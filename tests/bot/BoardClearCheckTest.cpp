// One board-clear tap at a level's start: it meets a goal it can reach alone and no other, and it is
// not tried where the bar hides the booster.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "content/LevelFile.h"
#include "tools/levelgen/BoardClearCheck.h"

using namespace tools::levelgen;

namespace {

std::shared_ptr<const content::LevelData> level(const nlohmann::json& rules) {
    const nlohmann::json j = {{"VynGameManager", {{"boardWidth", 5}, {"boardHeight", 5}, {"NumOfActiveType", 4},
                                                  {"newPieceMode", "FallByGravity"}}},
                              {"pieceTypes", {{{"class", "VynNormalPiece"}, {"scorePerPiece", 10}}}},
                              {"VynWinningConditions", rules}};
    content::LevelLoad load = content::parseLevel(j.dump(), "tap.json");
    EXPECT_TRUE(load.ok());
    return std::make_shared<const content::LevelData>(std::move(*load.level));
}

}  // namespace

TEST(BoardClearTap, MeetsOnlyAGoalWithinItsReach) {
    const struct {
        int goal;
        bool wins;
    } cases[] = {{1000, true}, {100000000, false}};
    for (const auto& c : cases) {
        const nlohmann::json rules = {{"isMaxMovesGame", true}, {"allowedMoves", 10}, {"scoreToReach", c.goal}};
        const BoardClearTap tap = tapBoardClear(level(rules), 20, 3);
        EXPECT_TRUE(tap.offered);
        EXPECT_EQ(tap.wins, c.wins) << c.goal;
        EXPECT_GE(tap.score, 25 * 2000) << "every piece at the booster's points";
    }
    const BoardClearTap hidden = tapBoardClear(level({{"scoreToReach", 1000}}), 19, 3);
    EXPECT_FALSE(hidden.offered);
    EXPECT_FALSE(hidden.wins);
}
