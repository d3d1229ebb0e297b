// A policy chooses as the finder lists: one of the chains of highest value, ties drawn by the play's
// own generator, and with cells to avoid (out of a finger's reach) none through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "content/LevelFile.h"
#include "content/LevelScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tools/bot/BotGame.h"
#include "tools/bot/ChainFinder.h"
#include "tools/bot/PlannerPolicy.h"
#include "tools/bot/Policy.h"

using namespace tools::bot;

namespace {

// A level at its first settled board.
struct SettledLevel {
    engine::Engine engine;
    engine::HeadlessBackend backend{engine};
    VynGameManager* gm = nullptr;

    explicit SettledLevel(const char* name) {
        content::LevelLoad load = content::loadLevelFile(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name);
        EXPECT_TRUE(load.ok()) << name;
        if (!load.ok()) return;
        engine.random().setSeed(7);
        content::registerLevelScene(engine.scenes(), "level", 1, std::make_shared<const content::LevelData>(std::move(*load.level)),
                                    content::playUnseen);
        engine.scenes().load(1);
        backend.step(2);
        gm = engine.activeScene().find("GameManagerPanel")->getComponent<VynGameManager>();
        for (int frame = 0; frame < 600 && !(gm->checkedPossibleMove && !gm->isCheckingPossibleMoves); ++frame)
            engine.frame(1.0 / 20);
    }
};

// The greedy player's rule: a merge over any plain chain, then the longest.
double greedyWorth(const Chain& c) { return (c.merge ? 1000.0 : 0.0) + static_cast<double>(c.cells.size()); }

bool through(const Chain& c, const VynBoard* cell) { return std::find(c.cells.begin(), c.cells.end(), cell) != c.cells.end(); }

// Is `chosen` one of the chains of highest greedy worth among those of `all` through no cell of `avoid`?
bool amongTheBest(const Chain& chosen, const std::vector<Chain>& all, const std::vector<const VynBoard*>& avoid) {
    double top = -1;
    bool listed = false;
    for (const Chain& c : all) {
        if (std::any_of(avoid.begin(), avoid.end(), [&](const VynBoard* a) { return through(c, a); })) continue;
        top = std::max(top, greedyWorth(c));
        listed = listed || (c.cells == chosen.cells && c.merge == chosen.merge);
    }
    return listed && greedyWorth(chosen) == top;
}

// The planner told of every step of the listing through the finder's virtual sink, which has no
// takeEnd: each chain's last cell is taken in and out.
class StepByStepPlanner : public PlannerPolicy {
protected:
    void list(ChainFinder& finder) override {
        Steps steps(*this);
        finder.find(steps);
    }

private:
    struct Steps : ChainSink {
        explicit Steps(StepByStepPlanner& p) : planner(p) {}
        void take(std::span<VynBoard* const> cells, bool merge) override { planner.take(cells, merge); }
        void grown(int cell) override { planner.grown(cell); }
        void shrunk(int cell) override { planner.shrunk(cell); }
        StepByStepPlanner& planner;
    };
};

}  // namespace

TEST(Policy, ChoosesATopChainAndNoneThroughACellToAvoid) {
    for (const char* name : {"square-specials-9x9.json", "hexagon-specials-9x9.json", "rules-goal-obstacles-7x7.json"}) {
        SCOPED_TRACE(name);
        SettledLevel level(name);
        ASSERT_TRUE(level.gm);
        ChainFinder finder(*level.gm);
        const std::vector<Chain> all = finder.find();
        ASSERT_FALSE(all.empty());
        auto greedy = makePolicy("greedy");
        auto planner = makePolicy("planner");
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            std::mt19937_64 rng(seed);
            const auto chosen = greedy->choose(*level.gm, finder, {}, rng);
            ASSERT_TRUE(chosen);
            EXPECT_TRUE(amongTheBest(*chosen, all, {}));
            // Its first and last cells out of reach: the best of what is left, through neither.
            const std::vector<const VynBoard*> avoid{chosen->cells.front(), chosen->cells.back()};
            if (const auto other = greedy->choose(*level.gm, finder, avoid, rng)) {
                EXPECT_TRUE(amongTheBest(*other, all, avoid));
            } else {
                EXPECT_TRUE(std::all_of(all.begin(), all.end(), [&](const Chain& c) { return through(c, avoid[0]) || through(c, avoid[1]); }));
            }
            // The planner's choice is listed, avoids what it must, and replays from the same draws.
            std::mt19937_64 first(seed), second(seed);
            const auto planned = planner->choose(*level.gm, finder, avoid, first);
            const auto replayed = planner->choose(*level.gm, finder, avoid, second);
            ASSERT_EQ(planned.has_value(), replayed.has_value());
            if (!planned) continue;
            EXPECT_EQ(planned->cells, replayed->cells);
            EXPECT_FALSE(through(*planned, avoid[0]) || through(*planned, avoid[1]));
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Chain& c) { return c.cells == planned->cells; }));
        }
        // Every usable cell avoided: nothing is left to choose.
        std::vector<const VynBoard*> everyCell;
        level.gm->forEachCell([&](const VynBoard& cell) { everyCell.push_back(&cell); });
        std::mt19937_64 rng(1);
        EXPECT_FALSE(greedy->choose(*level.gm, finder, everyCell, rng));
    }
}

// The planner weighs a plain chain's last cell without taking it in and out: every decision of whole
// plays must come out as when each step is told (any other choice shows in the play's end), on
// levels whose worths count hits (1222, 0201), wanted colours (0013), treasures, specials and
// hexagons.
TEST(PlannerPolicy, WeighsAChainsLastCellAsTakingItInAndOutWould) {
    for (const char* name : {"campaign/0013.json", "campaign/0201.json", "campaign/0401.json", "campaign/1222.json",
                             "hexagon-specials-9x9.json"}) {
        content::LevelLoad load = content::loadLevelFile(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name);
        ASSERT_TRUE(load.ok()) << name;
        const BotGame game(std::make_shared<const content::LevelData>(std::move(*load.level)));
        for (uint64_t seed : {1, 2, 3}) {
            SCOPED_TRACE(std::string(name) + ", seed " + std::to_string(seed));
            PlannerPolicy own;
            StepByStepPlanner stepByStep;
            const PlayResult a = game.play(seed, own), b = game.play(seed, stepByStep);
            EXPECT_GT(a.movesMade, 0);
            EXPECT_EQ(a.movesMade, b.movesMade);
            EXPECT_EQ(a.score, b.score);
            EXPECT_EQ(a.won, b.won);
            EXPECT_EQ(a.movesLeft, b.movesLeft);
            EXPECT_EQ(a.secondsUsed, b.secondsUsed);
        }
    }
}
