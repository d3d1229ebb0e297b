// Gravity turns, camera turns frame by frame, and the three kinds of cloud cover.
#include <gtest/gtest.h>

#include <cmath>

#include "RulesLevel.h"
#include "engine/Animator.h"
#include "engine/Templates.h"
#include "rules/Cloud.h"
#include "rules/CloudCoated.h"

namespace {

using nlohmann::json;
using rulestest::RulesLevel;
using rulestest::squareLevel;
using G = VynGravity;

// Each test loads a level with a few rules switched on, calls the matching method of `wc` and
// compares what the level then holds. The gravity tests are driven by a table: a GravityCase gives
// the rules, the expected start and the gravity after each HandlingGravity call. The camera tests
// start a turn and then step the headless backend, because the roll changes with the frames and
// not only in the call. The cloud tests watch three separate things: the corner covers and their
// animator states, one wandering cloud, and drifting clouds found by their tag. The last cloud
// test plays a real swipe on a sample level where all three appear together.
struct GravityCase {
    const char* name;
    json rules;
    G start;
    // The length of this list also sets how many times HandlingGravity is called.
    std::vector<G> afterMoves;
    bool forced = false;  // the start is set from outside the rules
};
// GoogleTest finds this function by its name and argument type, and uses it to print the case name
// in messages in place of the raw bytes of the struct.
void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }


class GravityTurns : public testing::TestWithParam<GravityCase> {};

TEST_P(GravityTurns, FollowTheirCycleOneStepPerMove) {
    const GravityCase& c = GetParam();
    RulesLevel level;
    // The board itself asks for DOWN, so any other start in an unforced case must come from the
    // rules while loading.
    ASSERT_TRUE(level.load(squareLevel(4, 4, c.rules, {{"VynGameManager", {{"currentGravity", "DOWN"}}}})));
    // The forced case needs UP, which lies outside the cycle of its only rule.
    if (c.forced) level.gm->currentGravity = c.start;
    EXPECT_EQ(level.gm->currentGravity, c.start);
    for (size_t i = 0; i < c.afterMoves.size(); ++i) {
        level.wc->HandlingGravity();
        EXPECT_EQ(level.gm->currentGravity, c.afterMoves[i]) << "after move " << i + 1;
    }
}

// In OutsideTheCycleLeavesTheMarkClear the first rule has no step from UP, so the second turns UP
// to RIGHT; from then on the first acts, ending in DOWN where the second would have given UP. In
// SwapAfterAMarkedRule the first move turns RIGHT to DOWN, which the swap ignores. The second
// turns DOWN to LEFT, and the swap then makes it RIGHT within the same move.
INSTANTIATE_TEST_SUITE_P(
    Rules, GravityTurns,
    testing::Values(GravityCase{"RotateLeft", {{"gravityRotateLeft", true}}, G::DOWN, {G::LEFT, G::UP, G::RIGHT, G::DOWN}},
                    GravityCase{"RotateRight", {{"gravityRotateRight", true}}, G::DOWN, {G::RIGHT, G::UP, G::LEFT, G::DOWN}},
                    GravityCase{"LeftRight", {{"gravityLeftRight", true}}, G::RIGHT, {G::LEFT, G::RIGHT}},
                    GravityCase{"LeftRightUp", {{"gravityLeftRightUp", true}}, G::UP, {G::RIGHT, G::LEFT, G::UP}},
                    GravityCase{"OutsideTheCycleStays", {{"gravityLeftRightDown", true}}, G::UP, {G::UP, G::UP}, true},
                    // The last starting rule set wins; a marked rule that finds its gravity outside
                    // its cycle leaves the next one free to act.
                    GravityCase{"OutsideTheCycleLeavesTheMarkClear",
                                {{"gravityLeftRightDown", true}, {"gravityLeftRightUp", true}},
                                G::UP,
                                {G::RIGHT, G::LEFT, G::DOWN}},
                    // One marked rule acts per move; the swap neither reads nor sets the mark.
                    GravityCase{"OneMarkedRulePerMove", {{"gravityRotateLeft", true}, {"gravityUpDownLeft", true}}, G::LEFT,
                                {G::UP, G::RIGHT}},
                    GravityCase{"SwapAfterAMarkedRule", {{"gravityRotateLeft", true}, {"gravityLeftRight", true}}, G::RIGHT,
                                {G::DOWN, G::RIGHT}}),
    [](const testing::TestParamInfo<GravityCase>& info) { return info.param.name; });

// The roll is not wrapped into one range: the tests expect values such as 270 and -315 exactly as
// the turns set them.
float rollOf(RulesLevel& level) { return level.engine.mainCamera()->roll(); }

TEST(CameraTurns, ReachTheirTableTargetsWithTheBarsTurnedAgainst) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive all three kinds of turn.
        void (VynWinningConditions::*turn)();
        std::vector<float> targets;
    };
    // Four quarter turns come back to 0 and not to 360. Right45 begins with a half step and goes
    // on in quarters, so its targets never include 0, and the fifth turn is at -45 again.
    for (const Case& c : {Case{"Right", &VynWinningConditions::RotateCameraRIGHT, {-90, -180, -270, 0}},
                          Case{"Right45", &VynWinningConditions::RotateCameraRIGHT45, {-45, -135, -225, -315, -45}},
                          Case{"Left", &VynWinningConditions::RotateCameraLEFT, {90, 180, 270, 0, 90}}}) {
        SCOPED_TRACE(c.name);
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(4, 4, json::object())));
        // The turns run one after another on the same level, because each target depends on how
        // many turns came before.
        for (float target : c.targets) {
            (level.wc->*c.turn)();
            // A quarter turn at 200 degrees per second takes about 0.45 s.
            level.backend.advance(1);
            EXPECT_FLOAT_EQ(rollOf(level), target);
            // The booster bars take the opposite angle, which cancels the camera's roll and keeps
            // them upright on the screen.
            EXPECT_FLOAT_EQ(level.ui->vBoosters->transform().localEuler().z, -target);
            EXPECT_FLOAT_EQ(level.ui->hBoosters->transform().localEuler().z, -target);
        }
        // `xoay` is the place of the next turn in a table of four, counted from 1: after four
        // turns it is back at 1, after five it is 2.
        EXPECT_EQ(level.wc->xoay, static_cast<int>(c.targets.size()) % 4 + 1);
    }
}

// A turn that moves in the sense of the frames, one step per rendered frame, snapping on the target.
TEST(CameraTurns, TurnFrameByFrameAndSnapOnceTheTargetIsPassed) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, json::object())));
    level.wc->RotateCameraLEFT();
    float previous = rollOf(level);
    // The count starts at 1 because the call above already made the first step.
    int frames = 1;
    while (rollOf(level) < 90) {
        level.backend.step();
        const float now = rollOf(level);
        EXPECT_GE(now, previous);
        // No frame may turn further than 200 degrees per second allows; the small extra absorbs
        // float rounding.
        EXPECT_LE(now - previous, 200 * engine::HeadlessBackend::frameTime + 1e-3);
        previous = now;
        // This limit ends the loop if the camera never reaches 90.
        ASSERT_LT(++frames, 100);
    }
    // 90 degrees at 200 per second is 0.45 s; two frames of slack cover the first step and the
    // snap.
    EXPECT_NEAR(frames, 0.45 / engine::HeadlessBackend::frameTime, 2);
    level.backend.advance(0.1);
    ASSERT_FLOAT_EQ(rollOf(level), 90);
    // The longer way round: from 90 towards -180 with the angle falling. Its first step (at once)
    // brings it nearer the short way; on its second frame it sees the distance grow and jumps.
    level.wc->RotateCameraRIGHT();
    EXPECT_LT(rollOf(level), 90);
    EXPECT_GT(rollOf(level), 80);
    level.backend.step();
    EXPECT_FLOAT_EQ(rollOf(level), -180);
}

// In a turning level the spreads wait for the turn: 0.3 s after it ends, not after the move.
TEST(CameraTurns, ATurningLevelSpreadsAfterEachTurn) {
    RulesLevel level;
    // The single "2" cell is the one frost panel on the board, so a second one can only come from
    // a spread.
    const json board = {{"VynBoardLayout", {{"panelArray", rulestest::cells({"2.....", "......", "......", "......", "......"})}}}};
    ASSERT_TRUE(level.load(squareLevel(6, 5, {{"rotateCameraLeft", true}, {"iceConvertRandom", true}}, board)));
    ASSERT_TRUE(level.settle());
    level.swipe(level.aChainOfThree());
    while (!level.gm->isCheckMove || level.moving() || !level.gm->checkedPossibleMove) level.backend.step();
    level.wc->ConvertPannel();
    EXPECT_EQ(level.panelsOf("VynFrostPanel"), 1) << "the per-move spread does nothing in a turning level";
    while (rollOf(level) != 90) level.backend.step();
    // The two advances bracket the 0.3 s wait: nothing has spread 0.25 s after the turn, and one
    // panel has by 0.35 s.
    level.backend.advance(0.25);
    EXPECT_EQ(level.panelsOf("VynFrostPanel"), 1);
    level.backend.advance(0.1);
    EXPECT_EQ(level.panelsOf("VynFrostPanel"), 2);
}

TEST(CameraTurns, TheRandomTurnMakesNoTurnOnTwoDrawsInSix) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, json::object())));
    int turned = 0;
    constexpr int draws = 120;
    for (int i = 0; i < draws; ++i) {
        const float before = rollOf(level);
        level.wc->RotateCameraRandom();
        // Each turn gets time to finish, so that the next comparison does not start from a camera
        // still moving.
        level.backend.advance(1.5);
        turned += std::fabs(rollOf(level) - before) > 1;
    }
    // Four draws in six should turn: 120 * 4 / 6 is 80, with a tolerance of 120 / 8 = 15, so 65 to
    // 95 pass.
    EXPECT_NEAR(turned, draws * 4 / 6, draws / 8);
    // Random turns leave the place in the turn table where it was.
    EXPECT_EQ(level.wc->xoay, 1);
}

// The corner covers: exactly one in after the start and after each move.
TEST(Clouds, OneCornerIsCoveredAtATime) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, {{"cloudCoated", true}})));
    // The components come out in the order of the animator list, so one index serves for both.
    auto covers = [&] {
        std::vector<CloudCoated*> out;
        for (auto* anim : level.ui->listCloudCoated) out.push_back(anim->gameObject().getComponent<CloudCoated>());
        return out;
    };
    // Besides returning the index of the covered corner, this checks on every call that there is
    // exactly one.
    auto inside = [&] {
        int n = 0, which = -1;
        for (size_t i = 0; i < 4; ++i)
            if (covers()[i]->goInside) ++n, which = static_cast<int>(i);
        EXPECT_EQ(n, 1);
        return which;
    };
    int was = inside();
    bool sawSameCorner = false;
    for (int move = 0; move < 12; ++move) {
        // The states are copied before the move, since a repeat of the same corner must leave all
        // four as they were.
        std::vector<std::string> states;
        for (auto* anim : level.ui->listCloudCoated) states.push_back(anim->currentState());
        level.wc->CreateCloudCoated();
        const int now = inside();
        // Each corner has its own pair of in and out states, looked up by the name of its object.
        const CloudCoated::States s = CloudCoated::statesFor(level.ui->listCloudCoated[static_cast<size_t>(now)]->gameObject().name());
        EXPECT_EQ(level.ui->listCloudCoated[static_cast<size_t>(now)]->currentState(), s.in);
        if (now == was) {
            sawSameCorner = true;
            for (size_t i = 0; i < 4; ++i) EXPECT_EQ(level.ui->listCloudCoated[i]->currentState(), states[i]) << "nothing moves";
        } else {
            EXPECT_EQ(level.ui->listCloudCoated[static_cast<size_t>(was)]->currentState(),
                      CloudCoated::statesFor(level.ui->listCloudCoated[static_cast<size_t>(was)]->gameObject().name()).out);
        }
        was = now;
    }
    // Without a repeated corner in these twelve moves, the branch that expects no movement would
    // never have been tested.
    EXPECT_TRUE(sawSameCorner);
}

TEST(Clouds, TheCornerCoversStayOnlyInCloudLevelsAndMoveInOnlyWithCloudCoated) {
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(4, 4, {{"cloudRandom", true}})));
        ASSERT_NE(level.engine.activeScene().find("List Cloud Coated"), nullptr);
        // Any cloud rule keeps the covers in the scene, but with `cloudCoated` unset this call
        // must not bring one in.
        level.wc->CreateCloudCoated();
        for (auto* anim : level.ui->listCloudCoated) EXPECT_FALSE(anim->gameObject().getComponent<CloudCoated>()->goInside);
    }
    {
        RulesLevel level;
        ASSERT_TRUE(level.load(squareLevel(4, 4, json::object())));
        EXPECT_EQ(level.engine.activeScene().find("List Cloud Coated"), nullptr);
        EXPECT_EQ(level.ui->listCloudCoatedObj, nullptr);
    }
}

TEST(Clouds, TheWanderingCloudFliesToARandomPlaceAfterEachMove) {
    RulesLevel level;
    ASSERT_TRUE(level.load(squareLevel(4, 4, {{"cloudRandom", true}})));
    engine::RectTransform* cloud = level.ui->cloudMoveRandomObj;
    const engine::Vec2 start = cloud->anchoredPosition;
    level.wc->RunCloudMoveRandom();
    level.backend.advance(3);
    const engine::Vec2 at = cloud->anchoredPosition;
    EXPECT_NE(at, start);
    // The upper bounds are excluded: x runs from -297 up to but not including 297, y from -527 up
    // to 216.
    EXPECT_TRUE(at.x >= -297 && at.x < 297 && at.y >= -527 && at.y < 216) << at.x << ", " << at.y;
    // Targets have whole coordinates, so a fraction here would mean the cloud stopped short or is
    // still flying.
    EXPECT_EQ(at.x, std::floor(at.x)) << "it lands exactly on its target";
}

// A drifting cloud that stands right of the centre starts at "Position Cloud 1" and travels towards
// "Position Cloud 2"; when it has crossed, its successor starts.
TEST(Clouds, DriftingCloudsCrossTheScreenAndRenewThemselves) {
    RulesLevel level;
    // Equal lowest and highest speeds take chance out of the speed, so the distances below can be
    // worked out.
    ASSERT_TRUE(level.load(
        squareLevel(4, 4, {{"createCloud", true}, {"numberCloudCreate", 2}, {"minSpeedMove", 2000}, {"maxSpeedMove", 2000}})));
    engine::Scene& scene = level.engine.activeScene();
    EXPECT_EQ(scene.findAllWithTag("Cloud").size(), 2u);
    engine::GameObject* cloud = level.engine.templates().instantiate(level.ui->Cloud[0], scene);
    cloud->transform().setParent(&scene.find("All Cloud")->transform(), false);
    auto* rect = cloud->getComponent<engine::RectTransform>();
    // The position has to be set before the first step, because the cloud chooses its side from
    // where it stands when it starts.
    rect->anchoredPosition = {100, 0};
    level.backend.step();
    auto* drift = cloud->getComponent<Cloud>();
    EXPECT_FALSE(drift->positivePosition);
    const float from = level.ui->positionCreatCloud1->anchoredPosition.x;
    // After one frame the cloud has jumped to its starting point and may be at most 2000 * 0.05 =
    // 100 units beyond it.
    EXPECT_LT(rect->anchoredPosition.x, from + 2000 * 0.05f);
    level.backend.step(3);
    EXPECT_GT(rect->anchoredPosition.x, from) << "towards Position Cloud 2";
    // Two seconds at 2000 units per second is 4000 units of travel, enough for a crossing; the
    // count must still be the two created by the level plus the one added here.
    level.backend.advance(2);
    EXPECT_EQ(scene.findAllWithTag("Cloud").size(), 3u) << "each cloud that leaves starts its successor";
    for (engine::GameObject* c : scene.findAllWithTag("Cloud")) EXPECT_EQ(c->transform().parent()->gameObject().name(), "All Cloud");
}

TEST(Clouds, TheCloudLevelCoversACornerMovesItsCloudAndKeepsThreeDrifting) {
    RulesLevel level;
    ASSERT_TRUE(level.loadSample("rules-clouds-6x6.json"));
    engine::Scene& scene = level.engine.activeScene();
    auto coversIn = [&] {
        int n = 0;
        for (auto* anim : level.ui->listCloudCoated) n += anim->gameObject().getComponent<CloudCoated>()->goInside;
        return n;
    };
    EXPECT_EQ(coversIn(), 1);
    EXPECT_EQ(scene.findAllWithTag("Cloud").size(), 3u);
    // The place is noted before the move, so that the check at the end can tell that the cloud
    // flew on.
    const engine::Vec2 wandering = level.ui->cloudMoveRandomObj->anchoredPosition;
    ASSERT_TRUE(level.settle());
    level.swipe(level.aChainOfThree());
    ASSERT_TRUE(level.settle());
    // The board settles before the wandering cloud arrives, so its flight gets three more seconds.
    level.backend.advance(3);
    EXPECT_EQ(coversIn(), 1);
    EXPECT_NE(level.ui->cloudMoveRandomObj->anchoredPosition, wandering);
    EXPECT_EQ(scene.findAllWithTag("Cloud").size(), 3u);
    EXPECT_EQ(level.gm->moves, 1) << "presses go through the clouds";
}

}  // namespace
