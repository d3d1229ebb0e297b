// A level the player leaves alone: once its hint has pulsed and rested, nothing in it is due, so a
// window or a page that sleeps while nothing changes sleeps until the player's next touch; a clock
// on screen still wakes it every second.
#include "tests/rules/RulesLevel.h"

#include <cmath>

#include "engine/Routine.h"

namespace {

using rulestest::RulesLevel;

// After the board has settled, how long until the hint has pulsed and rested.
double hintOver(const VynGameManager& gm) { return gm.suggestionTimer + 2 * VynGameManager::hintPulses + 0.5; }

TEST(IdleLevel, AMovesLevelLeftAloneWaitsForInputOnceItsHintRests) {
    RulesLevel level;
    ASSERT_TRUE(level.loadSample("rules-moves-6x6.json"));
    ASSERT_TRUE(level.settle());
    // Just settled: the checks of goals and limits have not looked at this board yet.
    EXPECT_LE(level.engine.idleSeconds(), 1.0);
    level.backend.advance(hintOver(*level.gm));
    EXPECT_TRUE(std::isinf(level.engine.idleSeconds())) << level.engine.idleSeconds();

    // A move wakes every tick again, and the level rests once more after the next hint.
    const std::vector<ArrayRef> chain = level.aChainOfThree();
    ASSERT_FALSE(chain.empty());
    level.swipe(chain);
    EXPECT_LT(level.engine.idleSeconds(), level.gm->gameUpdateSpeed + 1e-6);
    ASSERT_TRUE(level.settle());
    EXPECT_EQ(level.gm->moves, 1);
    EXPECT_LE(level.engine.idleSeconds(), 1.0);
    level.backend.advance(hintOver(*level.gm));
    EXPECT_TRUE(std::isinf(level.engine.idleSeconds())) << level.engine.idleSeconds();
}

// A level whose limit is seconds shows its clock: it wakes every second however still the board.
TEST(IdleLevel, ATimedLevelStillWakesEachSecondForItsClock) {
    RulesLevel level;
    ASSERT_TRUE(level.loadSample("rules-timed-6x6.json"));
    ASSERT_TRUE(level.wc->isTimerGame);
    ASSERT_TRUE(level.settle());
    level.backend.advance(hintOver(*level.gm));
    EXPECT_LE(level.engine.idleSeconds(), 1.0);
}

}  // namespace
