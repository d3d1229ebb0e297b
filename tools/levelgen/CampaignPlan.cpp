/*
 * Reads the campaign's JSON plan into a CampaignPlan and answers from it how often a level should
 * be won and which mechanics it may use. The loader gathers problems as it goes and hands out a
 * plan when there are none. Level numbers run from 1 across all worlds; the queries split them
 * into a world index and a place n within that world, so they need a level from 1 to levelCount().
 */
#include "tools/levelgen/CampaignPlan.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "progression/TutorialCards.h"

namespace tools::levelgen {

// Its order is the order of knownAt's result, and the loader refuses a plan that names a mechanic
// missing here.
const std::vector<std::string>& mechanicNames() {
    static const std::vector<std::string> names{
        "chain",     "shaded",  "rock",       "ice",          "specials",    "merges",       "colours",
        "specialGoal", "lock",  "block",      "timed",        "hexagon",     "holes",        "portals",
        "treasures", "iceSpread", "lockSpread", "blockSpread", "shadedSpread", "timedCreation", "recolour",
        "rainbow",   "gravityTurn", "cameraTurn", "clouds"};
    return names;
}

// Follows a straight line from winStart to winEnd, then shifts it for an introduction, else a
// peak, else a breather. With the defaults and no introduction, level 10 gets 0.9 - 0.3 * 9 / 99 -
// 0.1 = 0.773, and level 11 gets 0.870 + 0.12, cut to 0.97.
double CampaignPlan::targetWinRate(int level) const {
    const WorldPlan& w = worldOf(level);
    const int n = (level - 1) % levelsPerWorld + 1;
    double t = w.winStart + (w.winEnd - w.winStart) * (n - 1) / std::max(1, levelsPerWorld - 1);
    if (introducedAt(level)) t += introRise;
    else if (hardEvery > 0 && n % hardEvery == 0) t -= peakDrop;
    else if (hardEvery > 0 && n % hardEvery == 1 && n > 1) t += breatherRise;
    // The target stays half a band above the floor: with the defaults level 100 comes to 0.6 - 0.1
    // = 0.5 and is lifted to 0.65 + 0.05 = 0.70.
    const double low = level <= levelsPerWorld ? worldOneFloor : floor;
    return std::clamp(t, low + band / 2, 0.97);
}

// If two mechanics share a level, the first in `introduces` is returned; the loader fills that
// list in nlohmann::json's sorted key order.
std::optional<std::string> CampaignPlan::introducedAt(int level) const {
    const int w = (level - 1) / levelsPerWorld, n = (level - 1) % levelsPerWorld + 1;
    for (const Introduction& i : worlds[static_cast<size_t>(w)].introduces)
        if (i.level == n) return i.mechanic;
    return std::nullopt;
}

// At 100 levels per world, level 5 of the second world gives 1 * 100 + 5 = 105. Levels start at 1,
// which leaves 0 free to mean never, as knownAt expects.
int CampaignPlan::introductionOf(const std::string& mechanic) const {
    for (size_t w = 0; w < worlds.size(); ++w)
        for (const Introduction& i : worlds[w].introduces)
            if (i.mechanic == mechanic) return static_cast<int>(w) * levelsPerWorld + i.level;
    return 0;
}

std::vector<std::string> CampaignPlan::knownAt(int level) const {
    std::vector<std::string> out;
    for (const std::string& m : mechanicNames())
        if (const int at = introductionOf(m); at > 0 && at <= level) out.push_back(m);
    return out;
}

namespace {

// A missing key keeps the default already in `out`. A wrong type adds a problem and also leaves
// `out` as it was, since get throws before the assignment.
template <class T>
void read(const nlohmann::json& o, const char* key, T& out, const std::string& where, std::vector<std::string>& problems) {
    if (!o.contains(key)) return;
    try {
        out = o.at(key).get<T>();
    } catch (const std::exception&) {
        problems.push_back(where + "." + key + ": wrong type");
    }
}

}  // namespace

PlanLoad loadCampaignPlan(const std::filesystem::path& path) {
    PlanLoad load;
    std::ifstream in(path);
    if (!in) {
        load.problems.push_back(path.string() + ": cannot be read");
        return load;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        // The last argument lets the plan file carry comments.
        j = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const std::exception& e) {
        load.problems.push_back(path.string() + ": malformed JSON: " + e.what());
        return load;
    }
    auto& problems = load.problems;
    const std::string file = path.string();
    CampaignPlan plan;
    read(j, "seed", plan.seed, file, problems);
    read(j, "levelsPerWorld", plan.levelsPerWorld, file, problems);
    read(j, "band", plan.band, file, problems);
    read(j, "hardEvery", plan.hardEvery, file, problems);
    read(j, "peakDrop", plan.peakDrop, file, problems);
    read(j, "breatherRise", plan.breatherRise, file, problems);
    read(j, "introRise", plan.introRise, file, problems);
    read(j, "worldOneFloor", plan.worldOneFloor, file, problems);
    read(j, "floor", plan.floor, file, problems);
    const auto& names = mechanicNames();
    auto known = [&](const std::string& m) { return std::find(names.begin(), names.end(), m) != names.end(); };
    // contains is also false for a root that is not an object, so such a file is reported here. It
    // must come before operator[], which would insert a missing key.
    if (!j.contains("worlds") || !j["worlds"].is_array() || j["worlds"].empty())
        problems.push_back(file + ": worlds: a list of worlds is needed");
    else
        for (size_t w = 0; w < j["worlds"].size(); ++w) {
            const nlohmann::json& o = j["worlds"][w];
            const std::string where = file + ": worlds[" + std::to_string(w) + "]";
            WorldPlan world;
            read(o, "name", world.name, where, problems);
            read(o, "identity", world.identity, where, problems);
            read(o, "shapes", world.shapes, where, problems);
            read(o, "minSize", world.minSize, where, problems);
            read(o, "maxSize", world.maxSize, where, problems);
            read(o, "minColours", world.minColours, where, problems);
            read(o, "maxColours", world.maxColours, where, problems);
            read(o, "timedShare", world.timedShare, where, problems);
            read(o, "mix", world.mix, where, problems);
            read(o, "winStart", world.winStart, where, problems);
            read(o, "winEnd", world.winEnd, where, problems);
            if (o.contains("introduces") && o["introduces"].is_object())
                for (const auto& [m, at] : o["introduces"].items()) {
                    // The type test comes first because get<int> would throw on a string, outside
                    // any try. The upper bound needs levelsPerWorld to have been read already.
                    if (!at.is_number_integer() || at.get<int>() < 1 || at.get<int>() > plan.levelsPerWorld)
                        problems.push_back(where + ".introduces." + m + ": a level of the world is needed");
                    else
                        world.introduces.push_back({m, at.get<int>()});
                }
            for (const std::string& s : world.shapes)
                if (s != "square" && s != "hexagon") problems.push_back(where + ".shapes: unknown shape \"" + s + "\"");
            if (world.shapes.empty()) problems.push_back(where + ".shapes: at least one shape is needed");
            for (const std::string& m : world.mix)
                if (!known(m)) problems.push_back(where + ".mix: unknown mechanic \"" + m + "\"");
            for (const Introduction& i : world.introduces)
                if (!known(i.mechanic)) problems.push_back(where + ".introduces: unknown mechanic \"" + i.mechanic + "\"");
            if (world.minSize < 4 || world.maxSize > 12 || world.minSize > world.maxSize)
                problems.push_back(where + ": board sizes must lie within 4 … 12");
            if (world.minColours < 3 || world.maxColours > 7 || world.minColours > world.maxColours)
                problems.push_back(where + ": colours must lie within 3 … 7");
            // A world with problems is kept too, so the indices in the checks below still match
            // the file's.
            plan.worlds.push_back(std::move(world));
        }
    // Every first appearance is on a level whose loading card teaches it.
    for (size_t w = 0; w < plan.worlds.size(); ++w)
        for (const Introduction& i : plan.worlds[w].introduces) {
            const int level = static_cast<int>(w) * plan.levelsPerWorld + i.level;
            const int card = progression::tutorialCardFor(level);
            // A level without a card gets an empty list, so its mechanic is reported. The
            // conditional yields a temporary, which the reference keeps alive.
            const auto& teaches = card < 0 ? std::vector<std::string_view>{} : progression::tutorialCards()[card].teaches;
            if (std::find(teaches.begin(), teaches.end(), i.mechanic) == teaches.end())
                problems.push_back(file + ": worlds[" + std::to_string(w) + "].introduces." + i.mechanic + ": level " +
                                   std::to_string(level) + " shows no card that teaches it");
        }
    // A count of 0 is allowed: knownAt then leaves the mechanic out.
    for (const std::string& m : names) {
        int count = 0;
        for (const WorldPlan& w : plan.worlds)
            for (const Introduction& i : w.introduces) count += i.mechanic == m;
        if (count > 1) problems.push_back(file + ": mechanic \"" + m + "\" is introduced more than once");
    }
    // All or nothing: a single problem withholds the plan.
    if (problems.empty()) load.plan = std::move(plan);
    return load;
}

}  // namespace tools::levelgen
