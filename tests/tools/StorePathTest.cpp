// A coin pack bought in the simulator through the store's sheet, paid only after the game was
// closed and opened again.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/sim/SimScript.h"
#include "tools/sim/Simulator.h"

namespace {

// Gives the first entry of that name, or a null value when there is none. Indexing that null
// temporary with "text" yields another null, so a label missing from the dump fails its EXPECT_EQ
// instead of throwing.
nlohmann::json ui(const nlohmann::json& dump, const std::string& name) {
    for (const auto& entry : dump["ui"])
        if (entry["name"] == name) return entry;
    return nullptr;
}

TEST(StorePath, APendingPurchaseIsPaidAfterARestartAndCreditedOnce) {
    tools::Simulator sim(5);
    sim.setStoreMode(services::LocalStoreMode::Pending);
    content::GameSceneSettings scenes;
    scenes.levelsFolder = std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels";
    sim.useGameScenes(std::move(scenes));
    // Five dump commands give the five output lines parsed below: before the purchase, with the
    // confirm sheet open, one second after buying, and 22 seconds (16 + 6, then 22 at once) after
    // each of the two restarts.
    std::istringstream in(
        "scene Start\nbutton Privacy Toggle\nbutton Accept Button\nwait 1.5\ndump\n"
        "button Coins Button\nbutton coins900 Button\ndump\nbutton Store Buy Button\nwait 1\ndump\n"
        "restart\nwait 16\nwait 6\ndump\nrestart\nwait 22\ndump\n");
    const auto script = tools::parseSimScript(in);
    ASSERT_FALSE(script.error);
    std::ostringstream out, err;
    ASSERT_EQ(sim.run(script, out, err), 0) << err.str();
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 5u);
    const int before = dumps[0]["store"]["Coins"];
    EXPECT_EQ(ui(dumps[1], "coins900 Price")["text"], "$3.99");
    EXPECT_EQ(ui(dumps[1], "Store Confirm Text")["text"], "Buy 900 coins for $3.99?");
    ASSERT_EQ(dumps[2]["purchases"].size(), 1u);
    EXPECT_EQ(dumps[2]["purchases"][0]["product"], "coins900");
    EXPECT_EQ(dumps[2]["purchases"][0]["paid"], false);
    // The purchase is on record but unpaid, so the balance must not have moved yet.
    EXPECT_EQ(dumps[2]["store"]["Coins"], before);
    EXPECT_EQ(dumps[3]["scene"]["name"], "Start");
    EXPECT_EQ(dumps[3]["store"]["Coins"], before + 900);
    EXPECT_TRUE(dumps[3]["purchases"].empty());
    // A second credit after the second restart would show here as before + 1800.
    EXPECT_EQ(dumps[4]["store"]["Coins"], before + 900);
    EXPECT_FALSE(dumps[3]["notifications"].empty()) << "each start of the game schedules a greeting";
}

}  // namespace
