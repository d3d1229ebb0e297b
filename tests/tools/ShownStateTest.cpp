// What the window tells a tool that plays it through real input: the buttons a tap reaches and the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "tests/tools/GameRun.h"
#include "tools/sim/ShownState.h"

using gamerun::Game;

namespace {

// A set drops order and repeats, so two states can be compared by which names they offer.
std::set<std::string> buttonNames(const nlohmann::json& state) {
    std::set<std::string> names;
    for (const auto& b : state["buttons"]) names.insert(b["name"].get<std::string>());
    return names;
}

}  // namespace

TEST(ShownState, ListsOnlyTheButtonsATapReaches) {
    Game game({});
    ASSERT_EQ(game.play("scene Start\nwait 4\n"), 0);
    // The consent panel: its toggle, not its accept button before the tick, nor the menu under it
    // nor the hidden world list.
    std::set<std::string> names = buttonNames(tools::shownState(game.sim.engine()));
    EXPECT_TRUE(names.count("Privacy Toggle"));
    EXPECT_FALSE(names.count("Accept Button"));
    EXPECT_FALSE(names.count("Play Button"));
    EXPECT_FALSE(names.count("Maps 1 Button"));

    // The order matters: the accept button cannot be reached until the toggle is ticked, as the
    // first half has just shown.
    ASSERT_EQ(game.play("button Privacy Toggle\nbutton Accept Button\nwait 1\n"), 0);
    const nlohmann::json menu = tools::shownState(game.sim.engine());
    names = buttonNames(menu);
    EXPECT_TRUE(names.count("Play Button"));
    EXPECT_FALSE(names.count("Privacy Toggle"));
    EXPECT_EQ(menu["scene"]["name"], "Start");
    EXPECT_FALSE(menu.contains("board"));
    for (const auto& b : menu["buttons"]) {
        // Entry 0 is the left edge and entry 2 the width, so a box starting at 100 and 50 wide
        // ends at 150, which must not pass the canvas width.
        const auto& box = b["box"];
        EXPECT_GE(box[0].get<float>(), 0) << b;
        EXPECT_LE(box[0].get<float>() + box[2].get<float>(), menu["canvas"]["width"].get<float>()) << b;
    }
}

TEST(ShownState, ALevelShowsItsBoardOnceItSettles) {
    Game game({{1, "levels/rules-moves-6x6.json"}});
    // Scene 1 is the level file given to Game above; the long wait gives the board time to come to
    // rest before it is read.
    ASSERT_EQ(game.play("scene Start\nwait 0.5\nscene 1\nwait 11\n"), 0);
    const nlohmann::json level = tools::shownState(game.sim.engine());
    EXPECT_EQ(level["gameState"], 1);
    EXPECT_TRUE(level["settled"].get<bool>());
    // Six by six cells. Asserting the count first keeps the loop from passing over an empty list.
    ASSERT_EQ(level["board"]["cells"].size(), 36u);
    for (const auto& cell : level["board"]["cells"]) {
        EXPECT_FALSE(cell["colour"].is_null());
        const float x = cell["canvas"][0], y = cell["canvas"][1];
        EXPECT_TRUE(x > 0 && x < level["canvas"]["width"].get<float>() && y > 0 && y < level["canvas"]["height"].get<float>())
            << cell;
    }
}

TEST(ShownState, TheFileHoldsTheStateAndWhatTheGameHolds) {
    Game game({});
    ASSERT_EQ(game.play("scene Start\nwait 4\n"), 0);
    // The process id keeps test runs going on at the same moment out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("shown-state-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // What the callback returns ends up under "memory" in the written file, beside the state
    // itself.
    tools::ShownStateFile file(folder / "shown.json", [] { return nlohmann::json{{"heapInUse", 7}}; });
    ASSERT_TRUE(file.update(game.sim.engine()));
    std::ifstream in(folder / "shown.json");
    const nlohmann::json written = nlohmann::json::parse(in);
    EXPECT_EQ(written["memory"]["heapInUse"], 7);
    // The game is not played on between the update and this fresh reading, so both must list the
    // same buttons.
    EXPECT_EQ(buttonNames(written), buttonNames(tools::shownState(game.sim.engine())));
    // The name with .new must not be left behind once the update has succeeded.
    EXPECT_FALSE(std::filesystem::exists(folder / "shown.json.new"));
    std::filesystem::remove_all(folder);

    // The folder "missing" was never made, and its parent has just been removed, so the update has
    // to report failure instead of creating the path.
    tools::ShownStateFile nowhere(folder / "missing" / "shown.json");
    EXPECT_FALSE(nowhere.update(game.sim.engine()));
}
