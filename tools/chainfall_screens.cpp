// Walks every screen of the game in several window shapes, checks what a player would see and
// writes a contact sheet of them. Usage:
//   chainfall-screens --out DIR [--size WxH]... [--only NAME]... [--jobs J]
// Exit code 0 when every screen reads right, 1 when one does not, 2 on bad arguments.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameScenes.h"
#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "tools/bot/ParallelRunner.h"
#include "tools/screens/ContactSheet.h"
#include "tools/screens/ScreenCheck.h"
#include "tools/screens/ScreenTour.h"
#include "tools/sim/Simulator.h"

namespace {

// Hands back 2 so a caller can print the help and leave with the bad-arguments exit code in one
// `return usage()`.
int usage() {
    std::cerr << "usage: chainfall-screens --out DIR [--size WxH]... [--only NAME]... [--jobs J (0: all cores)]\n";
    return 2;
}

// Whether the frame drew `name` wholly inside the window: a panel still sliding or growing in is not shown yet.
bool shown(const tools::ScreenPicture& shot, const std::string& name, tools::Window window) {
    // One drawn widget of that name inside the window is enough, even if others of the same name
    // stick out. Touching the edge counts as inside: in a window 540 wide, a widget at x 500
    // passes with width 40 and fails with width 41.
    for (const engine::DrawnWidget& d : shot.drawn)
        if (d.object && d.object->name() == name && d.rect.x >= 0 && d.rect.y >= 0 &&
            d.rect.x + d.rect.w <= static_cast<float>(window.width) && d.rect.y + d.rect.h <= static_cast<float>(window.height))
            return true;
    return false;
}

// One screen in one window: its picture under `out`, and what reads wrong on it.
tools::SheetEntry visit(const tools::ScreenVisit& screen, tools::Window window, const std::filesystem::path& out) {
    // Screen name and window are filled in first because they alone decide the file names. The
    // picture name stays empty if the visit ends early.
    tools::SheetEntry entry{screen.name, window, {}, {}};
    content::GameSceneSettings scenes;
    scenes.levelsFolder = engine::shippedFolder("levels");
    std::vector<std::string> problems;
    for (const auto& [n, file] : tools::tourLevels()) content::placeLevelAt(scenes, n, engine::shippedFolder(".") / file, problems);
    // A fixed seed, so the random draws of a screen do not depend on the run or on which worker
    // takes it.
    tools::Simulator sim(7);
    sim.engine().setWindowSize(window.width, window.height);
    // Must come before the settings are moved into the simulator on the next line: whatever
    // `before` changes in `scenes` has to be there by then.
    if (screen.before) screen.before(sim, scenes);
    sim.useGameScenes(std::move(scenes));
    std::istringstream script(screen.script);
    std::ostringstream said, err;
    // A level that could not be placed skips the script altogether. Both ways in leave at least
    // one fault, because the text of `err` is added even when it is empty, so the screen can't
    // count as passed.
    if (!problems.empty() || sim.run(tools::parseSimScript(script), said, err) != 0) {
        for (const auto& p : problems) entry.faults.push_back({"the tour", p});
        entry.faults.push_back({"the tour", err.str()});
        return entry;
    }
    // Runs between the script and the picture, so the checks and the saved image both see what it
    // did.
    if (screen.after) screen.after(sim);
    // The checks, the test for `shows` and the PNG all use this one shot, so a fault and the
    // picture beside it speak of the same frame.
    const tools::ScreenPicture shot = tools::photograph(sim.engine());
    // This assigns the whole list, so the tour's own faults have to be added after it.
    entry.faults = tools::checkScreen(sim.engine(), shot);
    if (!screen.shows.empty() && !shown(shot, screen.shows, window))
        entry.faults.push_back({"the tour", screen.shows + " is not on screen when the picture is taken"});
    // A bare name such as "shop-540x960.png", relative to `out`, where index.html is written too.
    entry.picture = screen.name + "-" + std::to_string(window.width) + "x" + std::to_string(window.height) + ".png";
    std::string error;
    if (!engine::savePng(shot.picture, (out / entry.picture).string(), &error)) entry.faults.push_back({"the tour", error});
    return entry;
}

// What a worker found, kept beside the picture until the sheet is written.
std::filesystem::path findingsFile(const std::filesystem::path& out, const tools::SheetEntry& e) {
    // Built from screen name and window only, so main can work out the same path without anything
    // handed back from the worker.
    return out / (e.screen + "-" + std::to_string(e.window.width) + "x" + std::to_string(e.window.height) + ".faults.json");
}

void keep(const tools::SheetEntry& e, const std::filesystem::path& file) {
    nlohmann::json faults = nlohmann::json::array();
    for (const auto& f : e.faults) faults.push_back({{"rule", f.rule}, {"what", f.what}});
    // The stream is a temporary that closes at the end of this statement, so the file is flushed
    // before the worker's task returns.
    std::ofstream(file) << nlohmann::json{{"picture", e.picture}, {"faults", faults}}.dump();
}

tools::SheetEntry reread(tools::SheetEntry e, const std::filesystem::path& file) {
    std::ifstream in(file);
    // With `false` as third argument a parse error gives a discarded value and no exception. A
    // missing or cut-off file is therefore not an object, which is how a worker that died before
    // `keep` shows up as a fault.
    const nlohmann::json kept = nlohmann::json::parse(in, nullptr, false);
    if (!kept.is_object()) {
        e.faults.push_back({"the tour", "the check of this screen did not finish"});
        return e;
    }
    e.picture = kept.value("picture", "");
    for (const auto& f : kept["faults"]) e.faults.push_back({f.value("rule", ""), f.value("what", "")});
    // Removed once read, so a later run into the same folder can't take these findings for its
    // own.
    std::filesystem::remove(file);
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::vector<tools::Window> windows;
    std::vector<std::string> only;
    int jobs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            tools::Window w{};
            if (std::sscanf(argv[++i], "%dx%d", &w.width, &w.height) != 2 || w.width < 16 || w.height < 16 || w.width > 8192 ||
                w.height > 8192)
                return usage();
            windows.push_back(w);
        } else if (arg == "--only" && i + 1 < argc) {
            only.emplace_back(argv[++i]);
        } else if (arg == "--jobs" && i + 1 < argc) {
            // 0 is accepted and later becomes the number of cores.
            if (std::sscanf(argv[++i], "%d", &jobs) != 1 || jobs < 0 || jobs > 1024) return usage();
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();
    if (windows.empty()) windows = tools::checkedWindows();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::cerr << "chainfall-screens: cannot make " << out << ": " << ec.message() << '\n';
        return 2;
    }

    // Every screen in every window, each on a worker process of its own: a level keeps statics.
    std::vector<std::pair<tools::ScreenVisit, tools::Window>> tasks;
    for (const tools::ScreenVisit& screen : tools::screenTour()) {
        // Without --only every screen is chosen. Names must match exactly, and one given twice
        // still picks its screen once.
        bool chosen = only.empty();
        for (const auto& name : only) chosen = chosen || screen.name == name;
        if (chosen)
            for (const tools::Window w : windows) tasks.emplace_back(screen, w);
    }
    const tools::bot::ParallelRunner runner(jobs == 0 ? tools::bot::coreCount() : jobs);
    // The returned count is not used here: the findings reach main through the files that `keep`
    // writes.
    runner.run<int>(static_cast<int>(tasks.size()), [&](int i) {
        const auto& [screen, w] = tasks[static_cast<size_t>(i)];
        const tools::SheetEntry e = visit(screen, w, out);
        keep(e, findingsFile(out, e));
        return static_cast<int>(e.faults.size());
    });
    std::vector<tools::SheetEntry> sheet;
    int passed = 0, failed = 0;
    // Goes through the tasks in tour order, with a screen's windows together, so neither the
    // printout nor the sheet depends on which worker ended first.
    for (const auto& [screen, w] : tasks) {
        tools::SheetEntry asked{screen.name, w, {}, {}};
        sheet.push_back(reread(asked, findingsFile(out, asked)));
        const tools::SheetEntry& e = sheet.back();
        (e.faults.empty() ? passed : failed) += 1;
        for (const auto& f : e.faults) std::cout << e.screen << " " << w.width << "x" << w.height << ": " << f.rule << ": " << f.what << '\n';
    }
    if (!tools::writeContactSheet(sheet, windows, out / "index.html")) {
        std::cerr << "chainfall-screens: cannot write " << (out / "index.html") << '\n';
        return 2;
    }
    std::cout << "contact sheet: " << (out / "index.html").string() << '\n';
    std::cout << "screens: " << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
