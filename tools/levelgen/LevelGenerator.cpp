#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>

#include "kinds/boosters/Booster.h"

namespace tools::levelgen {

using nlohmann::ordered_json;

namespace {

uint64_t mix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

bool has(const std::vector<std::string>& list, const std::string& m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

int uniform(std::mt19937_64& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
double chance(std::mt19937_64& rng) { return std::uniform_real_distribution<double>(0, 1)(rng); }

const std::vector<std::string> obstacleMechanics{"shaded", "rock", "ice", "lock", "block"};
const std::vector<std::string> goalMechanics{"shaded", "rock", "ice", "lock", "block", "colours", "specialGoal", "treasures"};

// What each spread needs on the board.
std::string spreadNeeds(const std::string& m) {
    if (m == "iceSpread") return "ice";
    if (m == "lockSpread") return "lock";
    if (m == "blockSpread") return "block";
    if (m == "shadedSpread") return "shaded";
    return {};
}

// The board under construction: per-cell arrays indexed [x][y], y = 0 the bottom row.
struct Board {
    int w, h;
    std::vector<std::vector<int>> panel, strength, piece, colour;
    Board(int width, int height)
        : w(width), h(height), panel(w, std::vector<int>(h, 0)), strength(panel), piece(panel), colour(panel) {}
    bool free(int x, int y) const { return panel[x][y] == 0 && piece[x][y] == 0; }
    // The file's order: from the top row down.
    ordered_json array(const std::vector<std::vector<int>>& a) const {
        ordered_json out = ordered_json::array();
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) out.push_back(a[x][y]);
        return out;
    }
    int count(int kind) const {
        int n = 0;
        for (const auto& column : panel) n += static_cast<int>(std::count(column.begin(), column.end(), kind));
        return n;
    }
};

// Sets a cell and its mirror image across the middle column.
void setMirrored(Board& b, int x, int y, int kind, int strength) {
    for (int cx : {x, b.w - 1 - x}) {
        b.panel[cx][y] = kind;
        b.strength[cx][y] = strength;
    }
}

// Whether a row would be closed to falling pieces with the cell and its mirror image taken: a
// row keeps at least its middle cell or one mirrored pair without an obstacle.
bool closesRow(const Board& b, int x, int y) {
    int open = 0;
    for (int cx = 0; cx < b.w; ++cx) open += b.panel[cx][y] == 0 && cx != x && cx != b.w - 1 - x;
    return open == 0;
}

// Lays `cells` of an obstacle in one of a few symmetric patterns, on free cells only. An obstacle
// that stops falling pieces never closes a whole row: the cells below it would never refill.
// With `firstStrength` above `strength`, the first four cells laid get it: one board-clear tap,
// which hits most cells once (those in line with the tapped one twice), then leaves some standing.
void layObstacle(Board& b, std::mt19937_64& rng, int kind, int strength, int firstStrength, int cells, int keepRowsBelow,
                 bool stopsFalls) {
    const int pattern = uniform(rng, 0, 3);
    std::vector<std::pair<int, int>> order;
    for (int x = 0; x < (b.w + 1) / 2; ++x)
        for (int y = keepRowsBelow; y < b.h; ++y) order.push_back({x, y});
    std::shuffle(order.begin(), order.end(), rng);
    auto key = [&](const std::pair<int, int>& c) {
        const double cx = (b.w - 1) / 2.0 - c.first, cy = c.second - (b.h - 1) / 2.0;
        switch (pattern) {
            case 0: return -static_cast<double>(c.second);                  // rows from the top
            case 1: return std::hypot(cx, cy);                              // the middle out
            case 2: return -std::max(std::abs(cx) / b.w, std::abs(cy) / b.h); // the frame in
            default: return 0.0;                                            // scattered
        }
    };
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& c) { return key(a) < key(c); });
    int laid = 0;
    for (const auto& [x, y] : order) {
        if (laid >= cells) break;
        if (!b.free(x, y) || !b.free(b.w - 1 - x, y) || (stopsFalls && closesRow(b, x, y))) continue;
        setMirrored(b, x, y, kind, laid < 4 ? std::max(strength, firstStrength) : strength);
        laid += x == b.w - 1 - x ? 1 : 2;
    }
}

void layHoles(Board& b, std::mt19937_64& rng, int kind) {
    switch (uniform(rng, 0, 2)) {
        case 0:  // the top corners cut
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j <= 1 - i; ++j) setMirrored(b, i, b.h - 1 - j, kind, 1);
            break;
        case 1:  // a hole in the middle
            for (int x = b.w / 2 - 1; x <= (b.w - 1) / 2 + 1 - (b.w % 2 == 0); ++x)
                for (int y = b.h / 2 - 1; y <= b.h / 2; ++y) b.panel[x][y] = kind;
            break;
        default:  // two pillars
            for (int y = b.h / 2 - 1; y <= b.h / 2 + 1; ++y) setMirrored(b, 1, y, kind, 1);
            break;
    }
}

// A few ready colour groups of three or four cells, so every level starts from its own design.
void layColourGroups(Board& b, std::mt19937_64& rng, int colours) {
    const int groups = std::min(colours, uniform(rng, 2, 4));
    for (int g = 1; g <= groups; ++g) {
        int x = uniform(rng, 0, b.w - 1), y = uniform(rng, 0, b.h - 1);
        const int length = uniform(rng, 3, 4);
        for (int i = 0, tries = 0; i < length && tries < 40; ++tries) {
            if (b.free(x, y) && b.colour[x][y] == 0) {
                b.colour[x][y] = g;
                ++i;
            }
            const int d = uniform(rng, 0, 3);
            x = std::clamp(x + (d == 0) - (d == 1), 0, b.w - 1);
            y = std::clamp(y + (d == 2) - (d == 3), 0, b.h - 1);
        }
    }
}

std::string joined(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

}  // namespace

int firstBoardClearLevel() {
    const Booster::Kind* kind = Booster::kindNamed("Special6Boost");
    return kind ? kind->hiddenUpTo + 1 : 1;
}

std::string campaignFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.json", level);
    return name;
}

std::vector<std::string> LevelGenerator::mechanicsOf(int level, std::mt19937_64& rng) const {
    const WorldPlan& world = plan_.worldOf(level);
    const std::vector<std::string> known = plan_.knownAt(level);
    std::vector<std::string> out;
    if (auto intro = plan_.introducedAt(level)) {
        out.push_back(*intro);
    } else if (level == 10) {
        out.push_back("chain");  // the free level of the teaching run
    } else {
        // The mechanic shown last, in the last three levels, stays the main one, alone while teaching.
        int latest = 0;
        for (const std::string& m : known)
            if (const int at = plan_.introductionOf(m); level - at >= 1 && level - at <= 3 && m != "chain" && at > latest) {
                latest = at;
                out = {m};
            }
        if (level <= 14 && out.empty()) out.push_back("chain");
        if (level > 14) {
            std::vector<std::string> pool;
            for (const std::string& m : world.mix)
                if (has(known, m)) pool.push_back(m);
            const double difficulty = std::clamp((0.97 - plan_.targetWinRate(level)) / 0.7, 0.0, 1.0);
            const int more = (out.empty() ? 1 : 0) + (chance(rng) < difficulty ? 1 : 0) + (chance(rng) < difficulty * 0.5 ? 1 : 0);
            for (int i = 0, tries = 0; i < more && !pool.empty() && tries < 20; ++tries) {
                const std::string& m = pool[static_cast<size_t>(uniform(rng, 0, static_cast<int>(pool.size()) - 1))];
                if (has(out, m)) continue;
                out.push_back(m);
                ++i;
            }
            if (out.empty()) out.push_back("chain");
        }
    }
    // What a mechanic cannot go without, and what does not go together.
    for (size_t i = 0; i < out.size(); ++i)
        if (const std::string need = spreadNeeds(out[i]); !need.empty() && !has(out, need)) out.push_back(need);
    if (has(out, "timedCreation") &&
        std::none_of(obstacleMechanics.begin(), obstacleMechanics.end(), [&](const auto& m) { return has(out, m); }))
        out.push_back("lock");
    if (has(out, "treasures")) std::erase_if(out, [](const std::string& m) { return m == "gravityTurn" || m == "cameraTurn"; });
    // The wall is the portals' rock, and a hole beside a portal would starve it.
    if (has(out, "portals")) std::erase_if(out, [](const std::string& m) { return m == "rock" || m == "holes"; });
    return out;
}

GeneratedLevel LevelGenerator::generate(int level, int variant, double goalScale) const {
    std::mt19937_64 rng(mix64(plan_.seed * 1000003ULL + static_cast<uint64_t>(level) * 7919ULL +
                              static_cast<uint64_t>(variant) * 104729ULL));
    const WorldPlan& world = plan_.worldOf(level);
    const std::vector<std::string> known = plan_.knownAt(level);
    GeneratedLevel g;
    g.level = level;
    g.target = plan_.targetWinRate(level);
    g.mechanics = mechanicsOf(level, rng);
    const auto& m = g.mechanics;
    const double difficulty = std::clamp((0.97 - g.target) / 0.7, 0.0, 1.0);

    // Board.
    g.shape = "square";
    if (has(m, "hexagon")) g.shape = "hexagon";
    else if (has(known, "hexagon") && !has(m, "portals"))
        g.shape = world.shapes[static_cast<size_t>(uniform(rng, 0, static_cast<int>(world.shapes.size()) - 1))];
    const bool teaching = level <= 14;
    g.width = teaching ? 6 + (level > 6) : uniform(rng, world.minSize, world.maxSize);
    g.height = std::min(12, g.width + (teaching ? 0 : uniform(rng, 0, 1)));
    if (has(m, "portals")) g.height = std::max(g.height, 8);
    // A taller hexagon board reaches under the level screen's goal counters once fitted.
    if (g.shape == "hexagon") g.height = std::min(g.height, 9);
    g.colours = teaching ? 4 : uniform(rng, world.minColours, world.maxColours);
    // A level that teaches shows its mechanic under moves, unless the mechanic is the clock itself.
    bool teachingLevel = teaching || plan_.introducedAt(level).has_value();
    for (const std::string& k : known)
        if (const int at = plan_.introductionOf(k); k != "chain" && level - at >= 1 && level - at <= 3) teachingLevel = true;
    g.timed = has(m, "timed") || (!teachingLevel && has(known, "timed") && chance(rng) < world.timedShare);
    if (g.timed && !has(g.mechanics, "timed")) g.mechanics.push_back("timed");

    // Kinds. Line pieces and bombs join chains of their colour; the five and the six start any chain.
    const int score = 10;
    ordered_json pieces = ordered_json::array({{{"class", "VynNormalPiece"}, {"scorePerPiece", score}}});
    if (has(m, "rainbow")) pieces.push_back({{"class", "VynRainbowPiece"}, {"scorePerPiece", score}});
    int treasureKind = 0;
    if (has(m, "treasures")) {
        treasureKind = static_cast<int>(pieces.size());
        pieces.push_back({{"class", "VynTreasurePiece"}, {"isSpecial", true}, {"isDestructible", false}});
    }
    // The line pieces and the bomb on every level: the finale turns leftover moves and seconds into
    // them. The five and the six come with the specials' card.
    const int firstSpecial = static_cast<int>(pieces.size());
    for (const char* c : {"VynHorizontalPiece", "VynVerticalPiece", "VynBombPiece"})
        pieces.push_back({{"class", c}, {"isSpecial", false}, {"scorePerPiece", score}});
    if (has(known, "specials"))
        for (const char* c : {"VynSpecialFive", "VynSpecialSix"})
            pieces.push_back({{"class", c}, {"isSpecial", true}, {"scorePerPiece", score}});

    ordered_json panels = ordered_json::array({{{"class", "VynBasicPanel"}, {"hasNoSkin", true}}});
    std::map<std::string, int> panelIndex;
    auto panelKind = [&](const std::string& name, ordered_json entry) {
        if (auto it = panelIndex.find(name); it != panelIndex.end()) return it->second;
        panels.push_back(std::move(entry));
        return panelIndex[name] = static_cast<int>(panels.size()) - 1;
    };

    Board b(g.width, g.height);
    ordered_json rules = ordered_json::object();
    std::vector<std::string> goals;

    if (has(m, "holes")) layHoles(b, rng, panelKind("holes", {{"class", "VynEmptyPanel"}, {"hasStartingPiece", false}}));
    if (has(m, "portals")) {
        // A wall across the middle that never breaks; two portal pairs cross it, left to right.
        const int wall = panelKind("wall", {{"class", "VynRockPanel"}, {"hasStartingPiece", false}});
        const int entry = panelKind("portalA", {{"class", "VynPortalA"}, {"hasStartingPiece", false}});
        const int exit = panelKind("portalB", {{"class", "VynPortalB"}, {"hasStartingPiece", false}});
        const int wy = g.height / 2;
        for (int x = 0; x < g.width; ++x) {
            b.panel[x][wy] = wall;
            b.strength[x][wy] = 30;
        }
        // Every piece below the wall comes through a portal: fewer than two would refill it so slowly
        // that the board hardly ever comes to rest.
        const int pairs = difficulty > 0.5 ? 2 : 3;
        for (int p = 0; p < pairs; ++p) {
            const int x = p == 0 ? 1 : p == 1 ? g.width / 2 : g.width - 2;
            b.panel[x][wy] = entry;
            b.strength[x][wy] = p + 1;
            b.panel[g.width - 1 - x][wy - 1] = exit;
            b.strength[g.width - 1 - x][wy - 1] = p + 1;
        }
    }

    const int cells = g.width * g.height;
    const double area = cells / 42.0;
    // From here on the bar offers the board clear: no goal may be met by its one tap alone.
    const bool boosterLevel = level >= firstBoardClearLevel();
    auto strengthFor = [&](int most) {
        return std::min(most, 1 + (chance(rng) < difficulty ? 1 : 0) + (chance(rng) < difficulty * 0.6 ? 1 : 0));
    };
    struct Obstacle {
        const char* mechanic;
        const char* cls;
        const char* goal;
        bool inFront, holdsPiece, stopsFalls;
        int most;
    };
    const Obstacle obstacles[] = {{"shaded", "VynShadedPanel", "clearShaded", false, true, false, 3},
                                  {"ice", "VynFrostPanel", "clearIce", true, true, true, 3},
                                  {"lock", "VynLockedPanel", "clearLock", true, true, true, 3},
                                  {"rock", "VynRockPanel", "clearRock", false, false, true, 4},
                                  {"block", "VynBlockPanel", "clearBlock", false, false, true, 3}};
    int obstacleKinds = 0;
    for (const Obstacle& o : obstacles) obstacleKinds += has(m, o.mechanic);
    for (const Obstacle& o : obstacles) {
        if (!has(m, o.mechanic)) continue;
        ordered_json entry = {{"class", o.cls}, {"defaultStrength", 1}};
        if (o.inFront) entry["isInFront"] = true;
        if (!o.holdsPiece) entry["hasStartingPiece"] = false;
        const int kind = panelKind(o.mechanic, entry);
        const double share = (0.14 + 0.22 * difficulty) / std::sqrt(static_cast<double>(obstacleKinds));
        const int count = std::max(2, static_cast<int>(std::lround(cells * share * goalScale * (o.holdsPiece ? 1.0 : 0.6))));
        // Treasures need the bottom row free to land on.
        layObstacle(b, rng, kind, strengthFor(o.most), boosterLevel ? 2 : 1, count,
                    o.holdsPiece && !has(m, "treasures") ? 0 : 1, o.stopsFalls);
        rules[o.goal] = true;
        goals.push_back(o.goal);
    }

    if (has(m, "colours")) {
        rules["getTypesGame"] = true;
        std::vector<int> want(static_cast<size_t>(g.colours), 0);
        const int wanted = std::min(g.colours, uniform(rng, 2, 3));
        std::vector<int> order(static_cast<size_t>(g.colours));
        for (int i = 0; i < g.colours; ++i) order[static_cast<size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (int i = 0; i < wanted; ++i)
            want[static_cast<size_t>(order[static_cast<size_t>(i)])] =
                std::max(3, static_cast<int>(std::lround((8 + 14 * difficulty) * area * goalScale)));
        // More of one colour than a board clear can take: every piece of it on the board, and then some.
        if (boosterLevel) {
            int& most = want[static_cast<size_t>(order[0])];
            most = std::max(most, static_cast<int>(std::ceil(1.6 * cells / g.colours)) + 3);
        }
        rules["numToGet"] = want;
        goals.push_back("colours");
    }
    if (has(m, "specialGoal")) {
        rules["boomTarget"] = true;
        // The specials a hasty chain-maker makes come first: it draws the longest chain it sees, and on
        // square boards (eight neighbours) or with four colours those are long enough for a colour
        // clear or a board clear, while a line piece asks for a chain of exactly five. On a hexagon
        // board of five colours or more, chains stay short and the line piece comes first. A vertical
        // line piece needs a chain whose last step is straight up or down: it comes last but one.
        const bool longChains = g.shape == "square" || g.colours <= 4;
        const std::array<int, 5> easiest = longChains ? std::array<int, 5>{3, 4, 2, 0, 1} : std::array<int, 5>{0, 2, 3, 1, 4};
        std::vector<int> want(5, 0);
        want[static_cast<size_t>(easiest[0])] = 1;
        if (difficulty > 0.3 && goalScale >= 0.8) want[static_cast<size_t>(easiest[1])] = 1;
        if (difficulty > 0.55 && goalScale >= 0.8) want[static_cast<size_t>(easiest[2])] = 1;
        if (difficulty > 0.8 && goalScale >= 1) want[static_cast<size_t>(easiest[3])] = 1;
        for (int& w : want) w = w ? std::max(1, static_cast<int>(std::lround(w * goalScale * (1 + difficulty)))) : 0;
        rules["boomToGet"] = want;
        goals.push_back("specials");
    }
    if (has(m, "treasures")) {
        // Once the board clear is offered, the second treasure comes with the refills: a tap can bring
        // down only those on the board.
        const int count = boosterLevel || (goalScale >= 0.8 && difficulty >= 0.4) ? 2 : 1;
        const int placed = boosterLevel ? 1 : count;
        rules["isTreasureGame"] = true;
        rules["treasureLimit"] = count == 1 ? std::vector<int>{0, 1, 0, 0} : std::vector<int>{0, 1, 1, 0};
        ordered_json goalCells = ordered_json::array();
        for (int x = 0; x < g.width; ++x)
            if (b.panel[x][0] == 0) goalCells.push_back({x, 0});
        rules["treasureGoal"] = goalCells;
        rules["numOfTreasures"] = 2;
        rules["maxOnScreen"] = 2;
        rules["chanceToSpawn"] = 10;
        for (int t = 0, x = g.width / 2 - 1; t < placed; ++t, x += 1 + (g.width > 6))
            if (b.free(x, g.height - 1)) b.piece[x][g.height - 1] = treasureKind;
        goals.push_back("treasures");
    }
    if (has(m, "merges")) {
        // Two specials side by side in the bottom row, ready to merge: line and line, then bomb and line.
        const int x = g.width / 2 - 1;
        b.piece[x][0] = firstSpecial + (level % 2 ? 0 : 2);
        b.piece[x + 1][0] = firstSpecial + 1;
    }
    if (goals.empty()) {
        rules["isScoreGame"] = true;
        rules["scoreToReach"] = static_cast<int>(std::lround((60 + 140 * difficulty) * area * goalScale)) * score;
        goals.push_back("score");
    } else {
        rules["isScoreGame"] = false;
    }

    // Board changes.
    auto spread = [&](const char* mech, const char* flag, const char* num, const char* strength) {
        if (!has(m, mech)) return;
        rules[flag] = true;
        rules[num] = 1;
        rules[strength] = 0;
    };
    spread("iceSpread", "iceConvertRandom", "numIceConvert", "strengIce");
    spread("lockSpread", "lockConvertRandom", "numLockConvert", "strengLock");
    spread("blockSpread", "blockConvertRandom", "numBlockConvert", "strengBlock");
    if (has(m, "shadedSpread")) {
        rules["shadedConvertRandom"] = true;
        rules["playGame"] = true;
        rules["numShaded"] = 1;
        rules["strengShaded"] = 0;
    }
    if (has(m, "timedCreation")) {
        rules["isPannelCreateForTime"] = true;
        const int period = 20 - static_cast<int>(std::lround(8 * difficulty));
        for (const auto& [mech, time, num, strength] :
             {std::tuple{"shaded", "timeCreateShaded", "numCreateShaded", "strengShadedCreate"},
              {"block", "timeCreateBlock", "numCreateBlock", "strengBlockCreate"},
              {"ice", "timeCreateIce", "numCreateIce", "strengIceCreate"},
              {"lock", "timeCreateLock", "numCreateLock", "strengLockCreate"}})
            if (has(m, mech)) {
                rules[time] = period;
                rules[num] = 1;
                rules[strength] = 1;
            }
    }
    if (has(m, "recolour")) {
        rules["pieceConvertRandom"] = true;
        rules["numPieceConvert"] = 1 + (difficulty > 0.6);
    }
    if (has(m, "gravityTurn")) {
        const char* turns[] = {"gravityRotateLeft", "gravityRotateRight", "gravityUpDown", "gravityLeftRight"};
        rules[turns[uniform(rng, 0, 3)]] = true;
    }
    if (has(m, "cameraTurn")) {
        const char* turns[] = {"rotateCameraLeft", "rotateCameraRight", "rotateCameraLeftRight"};
        rules[turns[uniform(rng, 0, 2)]] = true;
    }
    if (has(m, "clouds")) {
        switch (uniform(rng, 0, 2)) {
            case 0: rules["cloudCoated"] = true; break;
            case 1: rules["cloudRandom"] = true; break;
            default:
                rules["createCloud"] = true;
                rules["numberCloudCreate"] = uniform(rng, 2, 3);
        }
    }

    // The limit: a first guess; the tuner sets it from plays.
    if (g.timed) {
        rules["isTimerGame"] = true;
        rules["TimeGiven"] = 90;
    } else {
        rules["isMaxMovesGame"] = true;
        rules["allowedMoves"] = 25;
    }

    layColourGroups(b, rng, g.colours);

    ordered_json layout = ordered_json::object();
    bool anyPanel = false, anyPiece = false, anyColour = false;
    for (int x = 0; x < b.w; ++x)
        for (int y = 0; y < b.h; ++y) {
            anyPanel = anyPanel || b.panel[x][y];
            anyPiece = anyPiece || b.piece[x][y];
            anyColour = anyColour || b.colour[x][y];
        }
    if (anyPanel) {
        // A strength per cell; cells without an obstacle keep 1.
        std::vector<std::vector<int>> strength = b.strength;
        for (auto& column : strength)
            for (int& s : column) s = std::max(s, 1);
        layout["panelArray"] = b.array(b.panel);
        layout["pStrength"] = b.array(strength);
    }
    if (anyPiece) layout["pieceArray"] = b.array(b.piece);
    if (anyColour) layout["colorArray"] = b.array(b.colour);

    g.goals = joined(goals, "+");
    g.json = ordered_json::object();
    g.json["VynGameManager"] = {{"boardType", g.shape == "hexagon" ? "Hexagon" : "Square"},
                                {"boardWidth", g.width},
                                {"boardHeight", g.height},
                                {"NumOfActiveType", g.colours},
                                {"newPieceMode", "FallByGravity"}};
    g.json["pieceTypes"] = pieces;
    g.json["panelTypes"] = panels;
    g.json["VynBoardLayout"] = layout;
    g.json["VynWinningConditions"] = rules;
    return g;
}

std::string levelFileText(const GeneratedLevel& level) {
    const int world = (level.level - 1) / 100 + 1, n = (level.level - 1) % 100 + 1;
    std::ostringstream out;
    out << "// Campaign level " << level.level << " (world " << world << ", level " << n << "): "
        << joined(level.mechanics, ", ") << "; goals " << level.goals << ".\n"
        << "// Written by chainfall-levelgen and tuned by the bot; edits by hand are kept until the level is\n"
        << "// generated again.\n{\n";
    const auto& j = level.json;
    size_t section = 0;
    for (const auto& [name, value] : j.items()) {
        out << "  \"" << name << "\": ";
        if (value.is_array()) {
            out << "[\n";
            for (size_t i = 0; i < value.size(); ++i) out << "    " << value[i].dump() << (i + 1 < value.size() ? "," : "") << '\n';
            out << "  ]";
        } else if (name == "VynBoardLayout" && !value.empty()) {
            out << "{\n";
            size_t field = 0;
            for (const auto& [key, cells] : value.items()) {
                out << "    \"" << key << "\": [\n";
                for (int row = 0; row < level.height; ++row) {
                    out << "      ";
                    for (int x = 0; x < level.width; ++x) {
                        const size_t i = static_cast<size_t>(row * level.width + x);
                        out << cells[i].dump() << (i + 1 == cells.size() ? "" : x + 1 < level.width ? ", " : ",");
                    }
                    out << '\n';
                }
                out << "    ]" << (++field < value.size() ? "," : "") << '\n';
            }
            out << "  }";
        } else if (value.is_object() && value.dump().size() > 100) {
            out << "{\n";
            size_t field = 0;
            for (const auto& [key, v] : value.items())
                out << "    \"" << key << "\": " << v.dump() << (++field < value.size() ? "," : "") << '\n';
            out << "  }";
        } else {
            out << value.dump();
        }
        out << (++section < j.size() ? "," : "") << '\n';
    }
    out << "}\n";
    return out.str();
}

}  // namespace tools::levelgen
