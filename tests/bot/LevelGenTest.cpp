// The generator writes the campaign the plan describes: deterministically, one mechanic at a time,
// every level loading and no two alike; the tuner sets a limit the bot's plays bear out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/LevelFile.h"
#include "tools/levelgen/CampaignPlan.h"
#include "tools/levelgen/CampaignVerifier.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelTuner.h"

using namespace tools::levelgen;

namespace {

// The plan is read once, at the first call, and later calls hand out a reference to the same one.
// Its problems are reported at each call, so a plan with problems fails each test that asks for
// it, not only the one that ran first.
const CampaignPlan& campaignPlan() {
    static const PlanLoad load = loadCampaignPlan(std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels" / "campaign-plan.jsonc");
    for (const auto& p : load.problems) ADD_FAILURE() << p;
    return *load.plan;
}

bool has(const std::vector<std::string>& list, const std::string& m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

// The first row (from the top, as the file lists them) in which every cell holds a panel that stops
// falling pieces, or -1. The portals' wall is crossed through its portals.
int closedRow(const GeneratedLevel& g) {
    const auto& layout = g.json["VynBoardLayout"];
    // With no panelArray there are no placed panels to examine, so the answer is the same as for a
    // board without a closed row.
    if (!layout.contains("panelArray")) return -1;
    const auto& kinds = g.json["panelTypes"];
    const auto stops = [&](int kind) {
        // A cell holds an index into this level's own panelTypes, so its class is looked up there
        // and not by a fixed number.
        const std::string cls = kinds[static_cast<size_t>(kind)]["class"];
        return cls == "VynFrostPanel" || cls == "VynLockedPanel" || cls == "VynRockPanel" || cls == "VynBlockPanel";
    };
    for (int row = 0; row < g.height; ++row) {
        bool closed = true;
        // Cells run row by row: on a board 7 wide, row 2, x 3 is entry 17. The loop ends at the
        // first cell that lets pieces through, as one gap keeps the row open.
        for (int x = 0; x < g.width && closed; ++x) closed = stops(layout["panelArray"][static_cast<size_t>(row * g.width + x)]);
        if (closed) return row;
    }
    return -1;
}

}  // namespace

TEST(LevelGen, TheTeachingRunFollowsTheTutorialCards) {
    const CampaignPlan& plan = campaignPlan();
    const LevelGenerator generator(plan);
    const std::pair<int, const char*> cards[] = {{1, "chain"},    {2, "chain"},    {3, "chain"},   {4, "shaded"},
                                                 {5, "rock"},     {6, "ice"},      {7, "specials"}, {8, "specials"},
                                                 {9, "specials"}, {10, "chain"},   {11, "merges"}, {12, "merges"},
                                                 {13, "colours"}, {14, "specialGoal"}};
    for (const auto& [level, mechanic] : cards) {
        const GeneratedLevel g = generator.generate(level);
        // Comparing the whole list demands exactly this one mechanic: an extra one fails as much
        // as a missing one.
        EXPECT_EQ(g.mechanics, std::vector<std::string>{mechanic}) << "level " << level;
        EXPECT_FALSE(g.timed) << "level " << level;
    }
    // Before the specials' card only the kinds the finale turns leftover moves into.
    const auto classes = [&](int level) {
        const GeneratedLevel g = generator.generate(level);
        std::vector<std::string> out;
        for (const auto& kind : g.json["pieceTypes"]) out.push_back(kind["class"]);
        return out;
    };
    // The order of the kinds counts here as well as the kinds themselves.
    EXPECT_EQ(classes(3), (std::vector<std::string>{"VynNormalPiece", "VynHorizontalPiece", "VynVerticalPiece", "VynBombPiece"}));
    EXPECT_EQ(classes(7).size(), 6u);
}

TEST(LevelGen, MechanicsComeOneAtATimeAndEveryLevelLoadsAndDiffers) {
    const CampaignPlan& plan = campaignPlan();
    const LevelGenerator generator(plan);
    // The fixed count keeps the loop below from passing over a plan that has shrunk or holds no
    // levels.
    ASSERT_EQ(plan.levelCount(), 1500);
    std::set<std::string> seen;
    for (int level = 1; level <= plan.levelCount(); ++level) {
        const GeneratedLevel g = generator.generate(level);
        for (const std::string& m : g.mechanics) {
            // A mechanic must have an introduction at all, hence at > 0, and it may not lie after
            // this level. Equality is allowed because the introducing level shows the mechanic
            // too.
            const int at = plan.introductionOf(m);
            EXPECT_TRUE(at > 0 && at <= level) << "level " << level << " shows " << m << " before it is introduced";
        }
        if (auto intro = plan.introducedAt(level)) {
            // Alone, but for what it cannot go without (a spread needs its obstacle).
            EXPECT_EQ(g.mechanics.front(), *intro) << "level " << level;
            EXPECT_LE(g.mechanics.size(), 2u) << "level " << level;
        }
        // The level goes through the text and the name it has as a campaign file, so writing and
        // reading are both covered.
        const content::LevelLoad load = content::parseLevel(levelFileText(g), campaignFileName(level));
        for (const auto& p : load.problems) ADD_FAILURE() << p;
        // The set holds each level's full JSON text, and insert gives false in second when that
        // text is already there, so one pass compares each level with all those before it.
        EXPECT_TRUE(seen.insert(g.json.dump()).second) << "level " << level << " repeats an earlier one";
        EXPECT_EQ(closedRow(g), -1) << "level " << level << ": nothing refills the cells below the closed row";
        if (has(g.mechanics, "portals")) {
            EXPECT_FALSE(has(g.mechanics, "holes")) << "level " << level;
        }
    }
}

TEST(LevelGen, GenerationIsDeterministicAndVariantsDiffer) {
    const LevelGenerator generator(campaignPlan());
    for (int level : {1, 237, 1500}) {
        EXPECT_EQ(levelFileText(generator.generate(level)), levelFileText(generator.generate(level)));
        // A different second argument must change the level, while the two calls above, with equal
        // arguments, must agree to the letter.
        EXPECT_NE(generator.generate(level).json, generator.generate(level, 1).json);
    }
    // A smaller goal scale asks for fewer obstacles.
    const auto hits = [](const GeneratedLevel& g) {
        int n = 0;
        // Entries of kind 0 are left out; any other entry adds one, whatever its strength.
        for (const auto& p : g.json["VynBoardLayout"]["panelArray"]) n += p.get<int>() != 0;
        return n;
    };
    // Level and variant are the same on both sides, so only the scale, 0.4 against 1.0, can make
    // the difference.
    EXPECT_LT(hits(generator.generate(1450, 0, 0.4)), hits(generator.generate(1450, 0, 1.0)));
}

TEST(LevelGen, ThePlanIsChecked) {
    const auto dir = std::filesystem::temp_directory_path() / "chainfall-plan-test";
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& text) {
        // The stream is a temporary destroyed at the end of this statement, which flushes and
        // closes the file before the next line reads it. A named stream would still be open then.
        // Each call replaces the previous text.
        std::ofstream(dir / "plan.json") << text;
        return loadCampaignPlan(dir / "plan.json");
    };
    // Several mistakes in one plan: both worlds introduce ice, at 3 and at 5, the second world
    // names an unknown shape and mechanic, and level 3 has no card for ice. One load must report
    // them all, so the loader may not stop at the first.
    const PlanLoad twice = write(R"({"worlds": [
        {"shapes": ["square"], "mix": ["ice"], "introduces": {"ice": 3}},
        {"shapes": ["round"], "mix": ["lava"], "introduces": {"ice": 5}}]})");
    EXPECT_FALSE(twice.plan);
    const auto said = [&](const std::string& part) {
        return std::any_of(twice.problems.begin(), twice.problems.end(),
                           [&](const std::string& p) { return p.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(said("introduced more than once"));
    EXPECT_TRUE(said("unknown shape \"round\""));
    EXPECT_TRUE(said("unknown mechanic \"lava\""));
    EXPECT_TRUE(said("introduces.ice: level 3 shows no card that teaches it"));
    EXPECT_FALSE(write("{ not json").plan);
    // One world with one shape and one introduction is enough to load; mix may be left out.
    EXPECT_TRUE(write(R"({"worlds": [{"shapes": ["hexagon"], "introduces": {"chain": 1}}]})").plan);
    std::filesystem::remove_all(dir);
}

TEST(LevelGen, TheTunerSetsALimitThePlaysBearOut) {
    const LevelGenerator generator(campaignPlan());
    // Fields not set here keep their defaults, among them movesCap, which bounds the limit below.
    TuneSettings settings;
    settings.plays = 8;
    settings.greedyPlays = 3;
    settings.searchPlays = 8;
    settings.estimatePlays = 8;
    settings.starPlays = 1;
    const LevelTuner tuner(generator, settings);
    const auto t = tuner.tune(4);
    const LevelReport& r = t.report;
    EXPECT_TRUE(r.tuned);
    EXPECT_GE(r.limit, 3);
    EXPECT_LE(r.limit, settings.movesCap);
    // Report and level must agree: the limit found is also written into the level's own rules.
    EXPECT_EQ(t.level.json["VynWinningConditions"]["allowedMoves"], r.limit);
    EXPECT_GE(r.plannerRate, r.target - r.band);
    EXPECT_LE(r.plannerRate, r.target + r.band);
    EXPECT_EQ(r.refused, 0);
    EXPECT_TRUE(content::parseLevel(levelFileText(t.level), "0004.json").ok());

    LevelReport back;
    ASSERT_TRUE(LevelReport::fromCsv(r.csvRow(), back));
    // Comparing rows instead of fields shows any column that fromCsv loses or alters.
    EXPECT_EQ(back.csvRow(), r.csvRow());
    EXPECT_FALSE(LevelReport::fromCsv("level,world", back));
}

// A score level whose goal crowds the fixed star scores, and a special-piece goal beyond a casual
// player, are refused; the same score level with star scores spaced above its goal passes.
TEST(CampaignCheck, RefusesCrowdedStarMarksAndSpecialsACasualPlayerCannotMake) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("chainfall-verify-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto level = [&](int n, const nlohmann::json& rules) {
        const nlohmann::json file = {{"VynGameManager", {{"boardWidth", 6}, {"boardHeight", 6}, {"NumOfActiveType", 4}}},
                                     {"VynWinningConditions", rules}};
        std::ofstream(folder / campaignFileName(n)) << file.dump();
    };
    // With no milestones given, the fixed marks of 20000 and 30000 apply, both below the goal.
    level(1, {{"scoreToReach", 150000}, {"isMaxMovesGame", true}, {"allowedMoves", 5}});
    level(2, {{"isScoreGame", false}, {"boomTarget", true}, {"boomToGet", {0, 0, 0, 0, 9}}, {"isMaxMovesGame", true},
              {"allowedMoves", 3}});
    // Here the marks rise with the goal: 187500 is 150000 and a quarter, and half again of that,
    // 281250, becomes 281300 in round hundreds.
    level(3, {{"scoreToReach", 150000}, {"scoreMilestone2", 187500}, {"scoreMilestone3", 281300}, {"isMaxMovesGame", true},
              {"allowedMoves", 5}});
    CampaignVerifier::Settings settings;
    settings.plays = 12;
    const auto failures = CampaignVerifier(folder, settings).verify({1, 2, 3});
    // The verdicts are already held in failures, so the files can go before the checks.
    std::filesystem::remove_all(folder);
    const auto said = [&](const std::string& start) {
        return std::any_of(failures.begin(), failures.end(), [&](const std::string& f) { return f.starts_with(start); });
    };
    EXPECT_TRUE(said("0001.json: the star scores 150000, 20000 and 30000"));
    EXPECT_TRUE(said("0002.json: a casual player cannot make its special pieces"));
    EXPECT_FALSE(said("0003.json: the star scores"));
    EXPECT_FALSE(said("0001.json: a casual player"));
}

// Measuring a level as it stands: the check intervals hold the rates, and a score goal above the
// fixed star scores gets its own, spaced above it (a smaller one keeps the fixed ones).
TEST(LevelGen, TheReportMeasuresALevelAsItStands) {
    const LevelGenerator generator(campaignPlan());
    TuneSettings settings;
    settings.plays = 6;
    settings.greedyPlays = 6;
    settings.starPlays = 2;
    const LevelTuner tuner(generator, settings);
    GeneratedLevel g = generator.generate(2);
    ASSERT_EQ(g.goals, "score");
    // A reference into g, so the goal set here reaches the tuner and what measuring writes into
    // the level can be read back.
    auto& rules = g.json["VynWinningConditions"];
    // The order matters: both goals go into the same level, so the milestones written for the
    // first are still in the rules when the second is measured, and must be gone afterwards.
    for (const int goal : {150000, 12000}) {
        SCOPED_TRACE(goal);
        rules["scoreToReach"] = goal;
        LevelReport r;
        tuner.measureReport(g, r, 5000);
        EXPECT_EQ(r.plannerPlays, 6);
        EXPECT_LE(r.plannerCheckLow, r.plannerRate);
        EXPECT_GE(r.plannerCheckHigh, r.plannerRate);
        EXPECT_LE(r.greedyCheckLow, r.greedyRate);
        EXPECT_GE(r.greedyCheckHigh, r.greedyRate);
        EXPECT_EQ(r.checkPlays, checkRunPlays);
        if (goal > 20000) {
            // No play reaches such a goal at these points: two stars a quarter above it, three half again.
            EXPECT_EQ(rules["scoreMilestone2"], 187500);
            EXPECT_EQ(rules["scoreMilestone3"], 281300);
        } else {
            EXPECT_FALSE(rules.contains("scoreMilestone2"));
            EXPECT_FALSE(rules.contains("scoreMilestone3"));
        }
    }
}
