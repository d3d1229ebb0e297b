// The finder answers plain steps from what it read of the board, and must list exactly as a walk
// that asks the game's swipe rules at every step: the same chains in the same order, the same
// steps told to the policy, the same limits. Held at every decision of whole plays on levels of
// every mechanic.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/VynBoard.h"
#include "board/VynGameManager.h"
#include "board/VynRelay.h"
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

using namespace tools::bot;

namespace {

// Everything a sink is told, in order.
struct Event {
    char what;  // 'g'rown, 's'hrunk, 't'aken
    int cell = -1;
    const VynBoard* last = nullptr;
    size_t length = 0;
    bool merge = false;
    bool operator==(const Event&) const = default;
};

class Recording : public ChainSink {
public:
    void take(std::span<VynBoard* const> cells, bool merge) override {
        events.push_back({'t', -1, cells.back(), cells.size(), merge});
    }
    void grown(int cell) override { events.push_back({'g', cell}); }
    void shrunk(int cell) override { events.push_back({'s', cell}); }
    std::vector<Event> events;
};

std::vector<Event> listing(VynGameManager& gm, ChainFinder::Walk walk, size_t maxChains, size_t maxPerStart) {
    ChainFinder finder(gm, maxChains, maxPerStart, walk);
    Recording sink;
    finder.find(sink);
    return sink.events;
}

// Where two listings part, or −1.
long firstDifference(const std::vector<Event>& a, const std::vector<Event>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (!(a[i] == b[i])) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// The planner, which before each decision lists the board both ways, with the bot's limits and
// with tight ones, and counts what differs.
class ComparingPlanner : public PlannerPolicy {
public:
    explicit ComparingPlanner(VynGameManager& gm) : gm_(gm) {}
    int decisions = 0, differing = 0;
    size_t merges = 0, chains = 0;

protected:
    void read(const VynGameManager& gm, ChainFinder& finder) override {
        ++decisions;
        for (const auto& [maxChains, maxPerStart] : {std::pair<size_t, size_t>{2500, 200}, {40, 7}, {2500, 0}}) {
            const auto quick = listing(gm_, ChainFinder::Walk::Shortcut, maxChains, maxPerStart);
            const auto asked = listing(gm_, ChainFinder::Walk::AskEveryStep, maxChains, maxPerStart);
            if (const long at = firstDifference(quick, asked); at >= 0) {
                ADD_FAILURE() << "decision " << decisions << ", limits " << maxChains << "/" << maxPerStart
                              << ": the listings part at event " << at << " of " << quick.size() << " / " << asked.size();
                ++differing;
            }
            for (const Event& e : quick) {
                chains += e.what == 't';
                merges += e.what == 't' && e.merge;
            }
        }
        PlannerPolicy::read(gm, finder);
    }

private:
    VynGameManager& gm_;
};

}  // namespace

TEST(ChainFinder, ListsAtEveryDecisionOfAPlayAsTheSwipeRulesAskedAtEveryStep) {
    const char* levels[] = {
        "campaign/0001.json",          // a plain square board
        "campaign/0101.json",          // hexagon
        "campaign/0201.json",          // obstacles that spread
        "campaign/0401.json",          // treasures
        "campaign/0501.json",          // portals
        "campaign/0601.json",          // gravity turns
        "campaign/0701.json",          // clouds
        "campaign/0801.json",          // camera turns
        "campaign/0901.json",          // timed creations
        "campaign/1222.json",          // treasures that are special, among lines, bombs, fives and sixes
        "square-obstacles-7x7.json",   // blocked and locked cells
        "square-specials-9x9.json",    // specials, wildcards and their merges
        "hexagon-specials-9x9.json",
    };
    size_t merges = 0;
    for (const char* name : levels) {
        content::LevelLoad load = content::loadLevelFile(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / name);
        ASSERT_TRUE(load.ok()) << name;
        const auto level = std::make_shared<const content::LevelData>(std::move(*load.level));
        for (uint64_t seed : {1, 2}) {
            SCOPED_TRACE(std::string(name) + ", seed " + std::to_string(seed));
            engine::Engine engine;
            engine::HeadlessBackend backend(engine);
            engine.random().setSeed(seed);
            content::registerLevelScene(engine.scenes(), "level", 1, level, content::playUnseen);
            engine.scenes().load(1);
            backend.step(2);
            auto* gm = engine.activeScene().find("GameManagerPanel")->getComponent<VynGameManager>();
            ComparingPlanner planner(*gm);
            std::mt19937_64 choices(seed);
            const PlayResult result = playRunningLevel(engine, backend, planner, {}, choices);
            EXPECT_GT(result.movesMade, 0);
            EXPECT_GE(planner.decisions, result.movesMade);
            EXPECT_GT(planner.chains, 0u);
            EXPECT_EQ(planner.differing, 0);
            merges += planner.merges;
        }
    }
    EXPECT_GT(merges, 0u);  // the walk through specials was held to it too
}

TEST(ChainFinder, AsksEveryStepWhileARelayListensToTheSwipe) {
    content::LevelLoad load =
        content::loadLevelFile(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / "square-specials-9x9.json");
    ASSERT_TRUE(load.ok());
    engine::Engine engine;
    engine::HeadlessBackend backend(engine);
    engine.random().setSeed(3);
    content::registerLevelScene(engine.scenes(), "level", 1, std::make_shared<const content::LevelData>(std::move(*load.level)),
                                content::playUnseen);
    engine.scenes().load(1);
    backend.step(2);
    auto* gm = engine.activeScene().find("GameManagerPanel")->getComponent<VynGameManager>();
    for (int frame = 0; frame < 600 && !(gm->checkedPossibleMove && !gm->isCheckingPossibleMoves); ++frame)
        engine.frame(1.0 / 20);

    long added = 0, removed = 0;
    VynRelay::dlgOnSwipeAdded.subscribe([&](VynGamePiece&, bool check) { added += check ? 1 : 1000000; });
    VynRelay::dlgOnSwipeRemoved.subscribe([&](VynGamePiece&, bool check) { removed += check ? 1 : 1000000; });
    const auto quick = listing(*gm, ChainFinder::Walk::Shortcut, 2500, 200);
    const long quickAdded = added, quickRemoved = removed;
    added = removed = 0;
    const auto asked = listing(*gm, ChainFinder::Walk::AskEveryStep, 2500, 200);
    VynRelay::dlgOnSwipeAdded.clear();
    VynRelay::dlgOnSwipeRemoved.clear();

    EXPECT_EQ(firstDifference(quick, asked), -1);
    // Every cell the path takes is told to the relay, in check mode, and every one taken back.
    const auto grown = std::count_if(quick.begin(), quick.end(), [](const Event& e) { return e.what == 'g'; });
    const auto merged = std::count_if(quick.begin(), quick.end(), [](const Event& e) { return e.what == 't' && e.merge; });
    EXPECT_GT(added, 0);
    EXPECT_EQ(quickAdded, added);
    EXPECT_EQ(quickRemoved, removed);
    EXPECT_EQ(quickAdded, grown - merged);  // a merging cell ends the chain and is not added
    EXPECT_EQ(quickRemoved, quickAdded);
}
