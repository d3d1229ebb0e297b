/*
 * Builds the tour as data: each visit pairs a name with a simulator script, and nothing is played
 * here except the short wait inside scrollToEnd. The scripts grow by joining text, from the stored
 * progress to a menu or level, then to the presses that open one panel. What a script cannot
 * express goes into a hook that receives the simulator, such as a manifest on disk, an empty
 * levels folder or a scroll position. The visits that play the levels of tourLevels() count on
 * those boards being in place, since their swipes are written for them.
 */
#include "tools/screens/ScreenTour.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/GameScenes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "services/LocalUpdate.h"
#include "tools/sim/Simulator.h"

namespace tools {

namespace {

// A player past the privacy gate with some progress, coins and boosters.
const std::string player =
    "store PrivacyPolicy 1\nstore landauvaogame 1\nstore TotalLevelOpen 250\nstore Coins 1234\n"
    "store Level1 3\nstore Level2 2\nstore Level3 1\nstore Level101 3\n"
    "store SpecialShovelBoost 3\nstore SpecialHBoost 3\nstore SpecialVBoost 3\nstore SpecialBBoost 3\n"
    "store Special5Boost 3\nstore Special6Boost 3\nstore NumShowVideo2 2\nstore NumShowVideo5 5\nstore NumShowVideo10 10\n"
    "store NumShowVideo20 20\nstore NumShowVideo50 50\n";
// The main menu once its banner shows.
const std::string menu = player + "scene Start\nwait 2.5\n";
// A level once its loading overlay has gone.
std::string level(int n, const std::string& store = "") { return player + store + "scene " + std::to_string(n) + "\nwait 11\n"; }
// Each constant extends an earlier one, so they must stay below what they use: constants in one
// file are initialised from top to bottom. Each piece must also end in a newline, or the first
// command joined after it would run into its last line.
const std::string shop = menu + "button Shop Button\nwait 0.3\n";
const std::string coinPacks = menu + "button Coins Button\nwait 1.5\n";
const std::string videos = shop + "button Shop Videos Button\nwait 0.3\n";
const std::string rewards = menu + "button Daily Reward Button\nwait 0.3\n";
// The swipe visits three cells, (0, 0), (1, 0) and (2, 0), which is the one chain that the lost
// level's board is made for.
const std::string lost = level(lostLevel) + "swipe 0 0 1 0 2 0\nwait 5\n";

// Scrolls the first shown scroll view named `name` to its end.
void scrollToEnd(Simulator& sim, const std::string& name) {
    // Objects of the same name that are hidden or carry no scroll view are passed over, and if
    // none fits, nothing is scrolled.
    for (const auto& o : sim.engine().activeScene().objects())
        if (o->name() == name && o->activeInHierarchy())
            if (auto* view = o->getComponent<engine::ScrollView>()) {
                view->setNormalizedPosition({1, 1});
                break;
            }
    // Setting the position runs no frames, so a short wait is played for the view to be drawn at
    // its new place before the picture is taken.
    std::istringstream wait("wait 0.1\n");
    std::ostringstream out, err;
    sim.run(parseSimScript(wait), out, err);
}

// The update service reports a newer version than the game's.
void newerVersion(Simulator&, content::GameSceneSettings&) {
    const auto manifest = std::filesystem::temp_directory_path() / "chainfall-screens-update.json";
    // The stream is a temporary that closes at the end of this statement, so the manifest is
    // complete on disk before the service is given its path. A file left by an earlier run is
    // overwritten.
    std::ofstream(manifest) << R"({"latestVersion": "99.0.0"})";
    if (services::LocalUpdate::instance) services::LocalUpdate::instance->manifest = manifest;
}

// The levels' folder holds no level: every level shows that it is not available.
void noLevelFiles(Simulator&, content::GameSceneSettings& scenes) {
    const auto empty = std::filesystem::temp_directory_path() / "chainfall-screens-no-levels";
    // A folder that already exists is no error here, so the tour can run repeatedly.
    std::filesystem::create_directories(empty);
    scenes.levelsFolder = empty;
}

// The braces fill ScreenVisit in the order of its fields, so a field added or moved there must be
// matched here. The last one, shows, stays empty unless showing() sets it.
ScreenVisit at(std::string name, std::string script, std::function<void(Simulator&, content::GameSceneSettings&)> before = nullptr,
               std::function<void(Simulator&)> after = nullptr) {
    return {std::move(name), std::move(script), std::move(before), std::move(after), {}};
}

// Wraps a finished visit, so that naming the panel does not need the two hooks spelled out as
// null.
ScreenVisit showing(std::string panel, ScreenVisit visit) {
    visit.shows = std::move(panel);
    return visit;
}

}  // namespace

std::vector<std::pair<int, std::string>> tourLevels() {
    // The two lost levels share one board, so the same swipe loses both; only the number differs,
    // 41 against 3, and with it what the game offers there.
    return {{wonLevel, "tests/fixtures/one-chain-wins-3x3.json"},
            {lostLevel, "tests/fixtures/short-of-moves-3x3.json"},
            {lostEarlyLevel, "tests/fixtures/short-of-moves-3x3.json"},
            {hexagonLevel, "levels/hexagon-7x8.json"}};
}

std::vector<ScreenVisit> screenTour() {
    std::vector<ScreenVisit> tour{
        at("launch", "scene 0\nwait 1.5\n"),
        at("privacy-gate", "scene Start\nwait 0.5\n"),
        at("main-menu", menu),
        at("world-map", menu + "button Play Button\nwait 0.3\n"),
        at("world-map-end", menu + "button Play Button\nwait 0.3\n", nullptr, [](Simulator& sim) { scrollToEnd(sim, "World List"); }),
    };
    // The script stores TotalLevelOpen twice, 250 from the player and then 1500; lines run in
    // order, so the later value holds when the map opens. The third pass gives "level-select-3"
    // with "scene Maps 3".
    for (int world = 1; world <= 15; ++world)
        tour.push_back(at("level-select-" + std::to_string(world),
                        player + "store TotalLevelOpen 1500\nscene Maps " + std::to_string(world) + "\nwait 1\n"));
    // Stores passed to level() land between the player's and the scene line, so they override the
    // player's before the level loads: SpecialBBoost goes from 3 to 0 for the booster shop. The
    // out-of-coins visit instead empties the coins after the loss, just before the button that
    // spends them.
    const std::vector<ScreenVisit> rest{
        at("level-no-boosters", level(2)),
        at("level-square", level(25)),
        at("level-hexagon", level(hexagonLevel)),
        at("booster-armed", level(25) + "button HBoost\nwait 0.3\n"),
        at("booster-used", level(25) + "button BombBoost\ntap 3 3\nwait 2\n"),
        at("level-booster-shop", level(25, "store SpecialBBoost 0\n") + "button BombBoost\nwait 0.3\n"),
        at("level-booster-shop-short", level(25, "store SpecialBBoost 0\nstore Coins 0\n") + "button BombBoost\nwait 0.3\nbutton Buy BombBoost\nwait 0.3\n"),
        showing("Pause Menu", at("pause", level(25) + "button Pause Button\nwait 1.5\n")),
        showing("Pause Menu", at("pause-switches-off", level(25, "store Sound 1\nstore Music 1\nstore Vibrate 1\n") + "button Pause Button\nwait 1.5\n")),
        at("booster-shop", shop),
        at("coin-packs", coinPacks),
        at("store-sheet", coinPacks + "button coins200 Button\nwait 0.3\n"),
        at("videos", videos),
        at("ad-card", videos + "button Video1 Button\nwait 0.5\n"),
        at("daily-waiting", rewards),
        at("daily-ready", menu + "clock +24\nwait 6\nbutton Daily Reward Button\nwait 0.3\n"),
        at("daily-claimed", menu + "clock +24\nwait 6\nbutton Daily Reward Button\nwait 0.3\nbutton Claim Button\nwait 0.3\n"),
        showing("Complete Menu", at("complete", level(wonLevel) + "swipe 0 0 1 0 2 0\nwait 8\n")),
        showing("Game Over Menu", at("game-over", lost)),
        showing("Out Of Coins Menu", at("out-of-coins", lost + "store Coins 0\nbutton BuyMoves Button1\nwait 0.3\n")),
        at("bought-moves", lost + "button BuyMoves Button1\nwait 0.5\n"),
        at("bought-moves-no-boosters", level(lostEarlyLevel) + "swipe 0 0 1 0 2 0\nwait 5\nbutton BuyMoves Button1\nwait 0.5\n"),
        at("update", player + "scene Start\nwait 0.5\n", newerVersion),
        at("level-unavailable", player + "scene 7\nwait 0.5\n", noLevelFiles),
    };
    tour.insert(tour.end(), rest.begin(), rest.end());
    return tour;
}

}  // namespace tools
