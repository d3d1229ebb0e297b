/*
 * Turns the text of a level file into LevelData, or into a list of problems that name the place of
 * each fault. The text becomes a JSON tree through a builder that watches for duplicate keys and
 * deep nesting; then one reader per section copies values into the level. The order of the readers
 * matters: board size, colours and kind lists come first, because layout and rules are checked
 * against them. The readers share a Reading, whose flags hold back follow-up checks on values that
 * were themselves refused. A level is handed out only if the problem list is empty.
 */
#include "content/LevelFile.h"

#include <algorithm>
#include <limits>

#include "content/LevelReader.h"
#include "content/Art.h"
#include "engine/Excerpt.h"
#include "engine/SmallFile.h"

namespace content {

using nlohmann::json;

namespace {

// With 20 by 20 as the largest board, the cell counts used as limits below come to at most 400.
constexpr int maxBoardSide = 20;
constexpr int maxColours = 9;
constexpr int maxStrength = 999;
constexpr float maxSeconds = 600;
// Shipped levels are a few KiB; anything near this is not a level, and is refused before parsing.
constexpr size_t maxLevelBytes = size_t{1} << 20;

const EnumNames<VynBoardType> boardTypeNames{{VynBoardType::Square, "Square"}, {VynBoardType::Hexagon, "Hexagon"}};
const EnumNames<VynsquareMode> squareModeNames{{VynsquareMode::CrossType, "CrossType"},
                                               {VynsquareMode::Box9x9Type, "Box9x9Type"}};
const EnumNames<VynNewPieceMethod> newPieceNames{{VynNewPieceMethod::Appear, "Appear"},
                                                 {VynNewPieceMethod::FallByGravity, "FallByGravity"}};
const EnumNames<VynGravity> gravityNames{
    {VynGravity::UP, "UP"}, {VynGravity::DOWN, "DOWN"}, {VynGravity::LEFT, "LEFT"}, {VynGravity::RIGHT, "RIGHT"}};
const EnumNames<SkinList> skinListNames{
    {SkinList::Auto, "Auto"}, {SkinList::SquareList, "SquareList"}, {SkinList::HexList, "HexList"}};

// The kind list descriptions below hold references to these strings, so they must live as long as
// those descriptions.
const std::string gameManagerSection = "VynGameManager";
const std::string layoutSection = "VynBoardLayout";
const std::string pieceKindsSection = "pieceTypes";
const std::string panelKindsSection = "panelTypes";

// For example, "pieceTypes" and 2 give "pieceTypes[2]". The index counts from 0, like the values
// in the layout arrays.
std::string indexed(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Chooses the singular for exactly 1, so 0 takes the plural: "0 entries", "1 entry".
std::string counted(size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "line L, column C" of the byte at `offset`, counted as the parser counts them (from 1; a column
// is a byte of its line). The parser may stand one past the end.
std::string lineAndColumn(std::string_view text, size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const size_t lastBreak = before.rfind('\n');
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t column = lastBreak == std::string_view::npos ? offset : offset - lastBreak - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document from the parser's events, as the library's own builder would, and on the way
// reports keys written twice in one object (the last would be kept silently), refuses nesting
// deeper than a level ever needs, and words a syntax error with its place and a shortened token.
class LevelJsonBuilder {
public:
    // Keeps a view of the text and a reference to the problem list, so both must outlive the
    // builder.
    LevelJsonBuilder(std::string_view text, Problems& problems) : text_(text), problems_(problems) {}

    json& root() { return root_; }

    // The parser goes on as long as a handler returns true. False stops it, which happens on too
    // deep a nesting and on a parse error.
    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(json::number_integer_t v) { return add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return add(v); }
    bool string(json::string_t& v) { return add(std::move(v)); }
    // JSON text cannot contain binary values; the handler is here because the library's event
    // interface requires it.
    bool binary(json::binary_t& v) { return add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k) {
        // Stored before the check, so that pendingPath already ends in the repeated key. Parsing
        // goes on to find further faults, but the reported problem is enough to refuse the level.
        keys_.back() = std::move(k);
        if (stack_.back()->contains(keys_.back())) problems_.add(pendingPath(), "written twice in one object");
        return true;
    }
    bool parse_error(std::size_t position, const std::string& lastToken, const json::exception& e) {
        std::string what = e.what();
        // The library's text: "[json.exception.parse_error.101] parse error at line L, column C: what";
        // the place is given in front, so only "what" is kept.
        if (const size_t id = what.find("] "); id != std::string::npos) what.erase(0, id + 2);
        // Leaves the text as it is when the expected prefix is not found, so a different wording
        // loses nothing.
        if (const size_t column = what.find(", column "); what.starts_with("parse error at line ") &&
                                                          column != std::string::npos)
            if (const size_t colon = what.find(": ", column); colon != std::string::npos) what.erase(0, colon + 2);
        // It quotes the whole token, however long: quote a shortened one.
        if (!lastToken.empty())
            if (const size_t at = what.find(lastToken); at != std::string::npos)
                what.replace(at, lastToken.size(), engine::excerpt(lastToken));
        const std::string where = lineAndColumn(text_, position);
        // An oversized number is well-formed JSON, so it is reported under the path of its value,
        // with the position added. Other errors have no reliable path and are reported under their
        // line and column.
        if (e.id == numberOverflow)
            problems_.add(pendingPath(), "the number " + engine::excerpt(lastToken) + " is too large (" + where + ")");
        else
            problems_.add(where, "malformed JSON: " + what);
        return false;
    }

private:
    static constexpr int numberOverflow = 406;
    static constexpr size_t maxDepth = 64;

    // The path of the value that comes next: the current key of each object, the index of each list.
    std::string pendingPath() const {
        std::string path;
        for (size_t i = 0; i < stack_.size(); ++i) {
            if (stack_[i]->is_array()) {
                const size_t size = stack_[i]->size();
                // The innermost list has not yet received the coming value, so its size is the new
                // index. An outer list already holds the container being read, so the index there
                // is one less.
                path = indexed(path, i + 1 == stack_.size() ? size : size - 1);
            } else {
                path += (path.empty() ? "" : ".") + engine::excerpt(keys_[i]);
            }
        }
        return path;
    }
    // Puts a value where the open containers say it belongs and returns its address. The addresses
    // on the stack stay valid because a list grows only while it is the innermost container, when
    // none of its own elements is on the stack.
    json* place(json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // For a repeated key this is the existing slot, so the later value replaces the earlier
        // one; key() has already reported it.
        json& slot = parent[keys_.back()];
        slot = std::move(v);
        return &slot;
    }
    bool add(json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(json&& container) {
        // The check comes before placing, so 64 containers may be open at once and the 65th is
        // refused. The path is shortened too, since at this depth it can be very long.
        if (stack_.size() >= maxDepth) {
            problems_.add(engine::excerpt(pendingPath(), 120),
                          "lists and objects nested deeper than " + std::to_string(maxDepth) + " levels");
            return false;
        }
        stack_.push_back(place(std::move(container)));
        // Lists get an empty key as well, although they do not use it. That keeps both stacks the
        // same length, so the index in pendingPath fits both.
        keys_.emplace_back();
        return true;
    }
    bool close() {
        // Removes the container from both stacks; its value stays in the tree, where place() put
        // it.
        stack_.pop_back();
        keys_.pop_back();
        return true;
    }
    std::string_view text_;
    Problems& problems_;
    json root_;
    // The open containers from the outermost to the innermost, as pointers into root_; the builder
    // must not be copied while parsing.
    std::vector<json*> stack_;
    std::vector<std::string> keys_;  // per open container: the key whose value is being read
};

// Parses JSON with comments; null after a problem, reported with its place.
std::optional<json> parseJson(std::string_view text, Problems& problems) {
    LevelJsonBuilder builder(text, problems);
    // The last two arguments demand that nothing follows the value and that comments are skipped.
    // A false result means that a handler has already reported the reason.
    if (!json::sax_parse(text, &builder, json::input_format_t::json, true, true)) return std::nullopt;
    return std::move(builder.root());
}

// Each read reports its own problems; the flags say whether the values that other checks depend on
// were read as written (so a bad board size does not also report every layout array).
struct Reading {
    // Both are references to objects of parseLevel, so a Reading is usable only while that call
    // runs.
    Problems& problems;
    LevelData& level;
    // The flags start as true because a value left out keeps its start value, and checks may rely
    // on that.
    bool sizeValid = true;
    bool coloursValid = true;
    bool pieceKindsValid = true;
    bool panelKindsValid = true;
};

// Fills the board settings and decides whether size and colours can serve later checks. A missing
// section is no fault: the start values stand.
void readGameManager(Reading& rd, const json* section) {
    if (!section) return;
    if (!section->is_object()) {
        rd.problems.add(gameManagerSection, "expected an object, got " + describe(*section));
        return;
    }
    VynGameManagerSettings& s = rd.level.gameManager;
    ObjectReader r(rd.problems, *section, gameManagerSection);
    r.enumeration("boardType", s.boardType, boardTypeNames);
    r.enumeration("squareSwipeMode", s.squareSwipeMode, squareModeNames);
    r.enumeration("squareSplashMode", s.squareSplashMode, squareModeNames);
    r.boolean("usingSpawnery", s.usingSpawnery);
    // A field left out counts as valid. A width of 25 is refused, sizeValid becomes false, and the
    // per-cell arrays are not measured against a width the file did not mean.
    const bool widthOk = !r.has("boardWidth") || r.integer("boardWidth", s.boardWidth, 1, maxBoardSide);
    // Read in a statement of its own, so that a bad height is reported even when the width was
    // already refused.
    const bool heightOk = !r.has("boardHeight") || r.integer("boardHeight", s.boardHeight, 1, maxBoardSide);
    rd.sizeValid = widthOk && heightOk;
    r.number("size", s.size, 0, 1000, true);
    r.number("spacingPercentage", s.spacingPercentage, 0, 99);
    r.number("paddingPercentage", s.paddingPercentage, 0, 99);
    r.boolean("showCorners", s.showCorners);
    r.boolean("showGrid", s.showGrid);
    r.boolean("showPaddedTile", s.showPaddedTile);
    r.boolean("showToolTips", s.showToolTips);
    rd.coloursValid = !r.has("NumOfActiveType") || r.integer("NumOfActiveType", s.NumOfActiveType, 1, maxColours);
    r.boolean("moveOnlyAfterSettle", s.moveOnlyAfterSettle);
    r.number("gameUpdateSpeed", s.gameUpdateSpeed, 0, 10, true);
    r.number("noMoreMoveResetTime", s.noMoreMoveResetTime, 0, maxSeconds);
    r.number("suggestionTimer", s.suggestionTimer, 0, maxSeconds);
    // The bound is the cell count of the largest board, 400, and not that of this level's board.
    r.integer("minSwipeMatch", s.minSwipeMatch, 1, maxBoardSide * maxBoardSide);
    r.boolean("showSwipedIndicator", s.showSwipedIndicator);
    r.boolean("showSwipeLine", s.showSwipeLine);
    r.enumeration("newPieceMode", s.newPieceMode, newPieceNames);
    r.number("appearModeDelay", s.appearModeDelay, 0, maxSeconds);
    r.number("appearModeSpeed", s.appearModeSpeed, 0, maxSeconds);
    r.number("gravityDropSpeed", s.gravityDropSpeed, 0, maxSeconds);
    r.boolean("pieceDropExtraEffect", s.pieceDropExtraEffect);
    r.boolean("acceleratedVelocity", s.acceleratedVelocity);
    r.boolean("delayedGravity", s.delayedGravity);
    r.number("gravityDelayTime", s.gravityDelayTime, 0, maxSeconds);
    r.enumeration("currentGravity", s.currentGravity, gravityNames);
    r.finish();
}

// How one kind list is read: its section, what its kinds are called, its plain class, how the
// catalogue is asked and how the base definition fields are read.
template <class Data, class Class>
struct KindList {
    // One description serves the templates below for both kind lists. The functions are plain
    // pointers, so the helpers they point to cannot capture anything.
    const std::string& section;
    const char* what;
    const char* otherWhat;
    const char* plainClass;
    const Class* (*find)(std::string_view);
    std::vector<std::string> (*names)();
    // Asks the other list's catalogue, so that a kind put in the wrong list gets its own message
    // instead of "unknown".
    bool (*isOther)(std::string_view);
    void (*readBase)(ObjectReader&, Data&);
};

// The class an entry names, or null after reporting a missing or unknown name (or a kind of the
// other list).
template <class Data, class Class>
const Class* kindClass(ObjectReader& r, const KindList<Data, Class>& k) {
    // The reader is the entry's own, so messages carry its path, such as "panelTypes[2]". There
    // are three ways to fail: no class, a class that is not text, and a name the catalogue lacks.
    const json* v = r.take("class");
    if (!v) {
        r.problems().add(r.path(), std::string("names no class (add \"class\" with the ") + k.what + " kind's class name)");
        return nullptr;
    }
    if (!v->is_string()) {
        r.problems().add(r.pathOf("class"), "expected a class name, got " + describe(*v));
        return nullptr;
    }
    // Taking a reference is allowed here because the string type was checked just above; on
    // another type the library would throw.
    const std::string& name = v->get_ref<const std::string&>();
    if (const Class* c = k.find(name)) return c;
    std::string message;
    if (k.isOther(name)) {
        // For example, "VynRockPanel" in pieceTypes gives "VynRockPanel is a panel kind, not a
        // piece kind".
        message = name + " is a " + k.otherWhat + " kind, not a " + k.what + " kind";
    } else {
        const auto known = k.names();
        message = std::string("unknown ") + k.what + " kind \"" + engine::excerpt(name) + "\"";
        // The suggestion appears only when a listed name is close enough; the full list of names
        // follows in either case.
        if (auto near = closestName(name, known); !near.empty()) message += " (did you mean " + near + "?)";
        std::string list;
        for (const auto& n : known) list += (list.empty() ? "" : ", ") + n;
        message += "; known: " + list;
    }
    r.problems().add(r.pathOf("class"), message);
    return nullptr;
}

// A kind list: an array of objects, each naming its class; left out, the plain kind alone with its
// start values. Answers whether the number of kinds is known (the layout's indexes are checked
// against it).
template <class Data, class Class>
bool readKinds(Reading& rd, const json* section, const KindList<Data, Class>& k, std::vector<Data>& out) {
    const auto readKnown = [&](ObjectReader& r, const Class& c, Data& d) {
        // The name has to be set first: readBase uses it to choose the generated skins.
        d.className = c.name;
        k.readBase(r, d);
        // The class's own fields are read now, so faults show up with the file, while the setter
        // is kept with the data to be applied to a definition.
        if (c.readFields) d.applyFields = c.readFields(r);
        r.finish();
    };
    if (!section) {
        // Reading an empty object sends the plain kind down the same path as a written one, so its
        // skins and its extra fields get their start values in one place. It is static because the
        // reader is given a reference to it.
        static const json empty = json::object();
        ObjectReader r(rd.problems, empty, k.section);
        const Class* plainClass = k.find(k.plainClass);
        if (!plainClass) {
            rd.problems.add(k.section, std::string("must be given: the plain class ") + k.plainClass + " is not available");
            return false;
        }
        Data plain;
        readKnown(r, *plainClass, plain);
        out.push_back(std::move(plain));
        return true;
    }
    if (!section->is_array()) {
        rd.problems.add(k.section, std::string("expected a list of ") + k.what + " kinds, got " + describe(*section));
        return false;
    }
    // An empty list is a fault and not the same as a missing one, since layout value 0 needs an
    // element 0 to refer to.
    if (section->empty()) {
        rd.problems.add(k.section, std::string("lists no ") + k.what + " kind (element 0 is the plain " + k.what + ")");
        return false;
    }
    for (size_t i = 0; i < section->size(); ++i) {
        // Faulty entries are kept too. If the second of three is bad, the list still has three
        // elements, so the layout value 2 keeps its meaning and is not reported as out of range.
        const json& entry = (*section)[i];
        const std::string path = indexed(k.section, i);
        Data d;
        if (!entry.is_object()) {
            rd.problems.add(path, std::string("expected an object naming a ") + k.what + " kind, got " + describe(entry));
        } else {
            ObjectReader r(rd.problems, entry, path);
            if (const Class* c = kindClass(r, k))
                readKnown(r, *c, d);
            else
                k.readBase(r, d);  // its other fields are still checked; strays cannot be judged
        }
        out.push_back(std::move(d));
    }
    // True means that the count can be trusted, not that the entries are free of faults.
    return true;
}

// Reads the skin lists shared by both definition classes; a list left out (or refused) gets the
// generated art of the kind, so later checks do not report it again.
template <class Fields>
void readSkins(ObjectReader& r, Fields& f, const std::vector<std::string>& square, const std::vector<std::string>& hex) {
    r.enumeration("skinListToUse", f.skinListToUse, skinListNames);
    if (!r.textList("skinSquare", f.skinSquare)) f.skinSquare = square;
    if (!r.textList("skinHex", f.skinHex)) f.skinHex = hex;
}

void readPieceBase(ObjectReader& r, PieceKindData& d) {
    // The fields are the start values of the definition; a field missing from the file leaves its
    // value alone.
    auto& f = d.fields;
    r.boolean("isSpecial", f.isSpecial);
    r.boolean("isDestructible", f.isDestructible);
    r.boolean("allowGravity", f.allowGravity);
    r.boolean("landslideEffect", f.landslideEffect);
    r.boolean("ignoreReset", f.ignoreReset);
    r.integer("scorePerPiece", f.scorePerPiece, -1000000, 1000000);
    // Comes after isSpecial is read, because the generated skins depend on it. Pieces use the same
    // set on square and hexagonal boards.
    const auto skins = art::pieceSkins(d.className, f.isSpecial);
    readSkins(r, f, skins, skins);
}

void readPanelBase(ObjectReader& r, PanelKindData& d) {
    auto& f = d.fields;
    r.boolean("isInFront", f.isInFront);
    r.boolean("hasStartingPiece", f.hasStartingPiece);
    r.boolean("hasDefaultPanel", f.hasDefaultPanel);
    r.boolean("hasNoSkin", f.hasNoSkin);
    r.integer("defaultStrength", f.defaultStrength, 0, maxStrength);
    // Panels have different generated skins per board shape: false asks for the square ones, true
    // for the hexagonal ones.
    readSkins(r, f, art::panelSkins(d.className, false), art::panelSkins(d.className, true));
}

// Small adapters with the signature KindList::isOther expects. They are crossed on purpose: the
// piece list asks about panels and the panel list about pieces.
bool isPanelClass(std::string_view name) { return findPanelClass(name) != nullptr; }
bool isPieceClass(std::string_view name) { return findPieceClass(name) != nullptr; }

const KindList<PieceKindData, PieceKindClass> pieceKinds{
    pieceKindsSection, "piece", "panel", "VynNormalPiece", findPieceClass, pieceClassNames, isPanelClass, readPieceBase};
const KindList<PanelKindData, PanelKindClass> panelKinds{
    panelKindsSection, "panel", "piece", "VynBasicPanel", findPanelClass, panelClassNames, isPieceClass, readPanelBase};

void readColorWeights(Reading& rd, ObjectReader& r) {
    // Reads the per-cell weights. Every element of the list adds one entry, even a faulty one, so
    // positions still match cells and the length check in readLayout sees the length that was
    // written.
    const json* v = r.take("colorWeight");
    if (!v) return;
    const std::string path = r.pathOf("colorWeight");
    if (!v->is_array()) {
        rd.problems.add(path, "expected a list with one entry per cell, got " + describe(*v));
        return;
    }
    auto& out = rd.level.layout.colorWeight;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        // Starts with the default weights, which is what a null element keeps.
        VynWeightedLayout w;
        if (e.is_object()) {
            ObjectReader er(rd.problems, e, indexed(path, i));
            er.text("name", w.name);
            er.boolean("useWeights", w.useWeights);
            er.integerList("weights", w.weights, 0, 1000000, maxColours);
            er.finish();
        } else if (!e.is_null()) {
            rd.problems.add(indexed(path, i), "expected null (no weights) or an object with useWeights and weights, got " +
                                                  describe(e));
        }
        out.push_back(std::move(w));
    }
}

// Follows the same plan as the colour weights, one entry per panel kind, except that null is not
// accepted here.
void readPanelLimits(Reading& rd, ObjectReader& r) {
    const json* v = r.take("randomPanelLimit");
    if (!v) return;
    const std::string path = r.pathOf("randomPanelLimit");
    if (!v->is_array()) {
        rd.problems.add(path, "expected a list with one entry per panel kind, got " + describe(*v));
        return;
    }
    auto& out = rd.level.layout.randomPanelLimit;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        VynPanelLimit limit;
        if (e.is_object()) {
            ObjectReader er(rd.problems, e, indexed(path, i));
            er.text("name", limit.name);
            // A limit beyond 400 could not be reached even on the largest board.
            er.integer("randomLimit", limit.randomLimit, 0, maxBoardSide * maxBoardSide);
            er.finish();
        } else {
            rd.problems.add(indexed(path, i), "expected an object with randomLimit, got " + describe(e));
        }
        out.push_back(std::move(limit));
    }
}

// Per-cell arrays hold one entry per cell and per-kind lists one per kind: anything shorter would be
// read past its end, anything longer is a mistake of the same kind.
bool checkLength(Reading& rd, const std::string& path, size_t have, size_t expected, const std::string& expectedText) {
    // The answer lets the caller skip index checks on a list of the wrong length. On a 9 by 9
    // board, 80 entries are reported as "has 80 entries, expected boardWidth × boardHeight = 81".
    if (have == expected) return true;
    rd.problems.add(path, "has " + counted(have, "entry", "entries") + ", expected " + expectedText + " = " +
                              std::to_string(expected));
    return false;
}

void checkIndexes(Reading& rd, const std::string& path, const std::vector<int>& values, int limit,
                  const std::string& what) {
    // Tests the upper limit only, as the lists were read with 0 as their lowest value. Each bad
    // entry gets its own message with its index.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] >= limit) rd.problems.add(indexed(path, i), std::to_string(values[i]) + " is not " + what);
}

// Works in three steps: read what is written, check lengths and indexes against the board and the
// kind lists, then fill in what was left out. It needs the size, colour and kind flags already
// set.
void readLayout(Reading& rd, const json* section) {
    VynBoardLayoutData& l = rd.level.layout;
    // Left out (start values fill in), or written and read without fault (then checked further).
    bool given[4] = {false, false, false, false};
    bool good[4] = {false, false, false, false};
    // The index in this table is used by number below: 0 panels, 1 strengths, 2 pieces, 3 colours.
    // Reordering it means changing those numbers as well.
    const char* arrays[4] = {"panelArray", "pStrength", "pieceArray", "colorArray"};
    std::vector<int>* targets[4] = {&l.panelArray, &l.pStrength, &l.pieceArray, &l.colorArray};
    bool limitsGiven = false, weightsGiven = false;
    if (section && !section->is_object()) {
        rd.problems.add(layoutSection, "expected an object, got " + describe(*section));
        return;
    }
    if (section) {
        ObjectReader r(rd.problems, *section, layoutSection);
        r.boolean("randomOnStart", l.randomOnStart);
        r.boolean("useSelector", l.useSelector);
        r.boolean("showHexGrid", l.showHexGrid);
        r.boolean("hidePanel1", l.hidePanel1);
        r.boolean("hidePanel2", l.hidePanel2);
        r.boolean("hidePanel3", l.hidePanel3);
        limitsGiven = r.has("randomPanelLimit");
        readPanelLimits(rd, r);
        for (int a = 0; a < 4; ++a) {
            given[a] = r.has(arrays[a]);
            // Strengths have a fixed upper limit. The other lists hold indexes whose limit depends
            // on the level, so here they are bounded only by int and are checked against the
            // counts further down.
            good[a] = r.integerList(arrays[a], *targets[a], 0, a == 1 ? maxStrength : std::numeric_limits<int>::max());
        }
        weightsGiven = r.has("colorWeight");
        readColorWeights(rd, r);
        r.finish();
    }

    const auto& gm = rd.level.gameManager;
    // Both sides lie between 1 and 20 when they come from the file, so the product is small.
    const size_t cells = static_cast<size_t>(gm.boardWidth) * static_cast<size_t>(gm.boardHeight);
    const std::string perCell = "boardWidth × boardHeight";
    const std::string layout = layoutSection + ".";
    const auto panelCount = rd.level.panelTypes.size();
    const auto pieceCount = rd.level.pieceTypes.size();

    // After a bad board size the expected length is unknown, so no per-cell list is measured.
    if (rd.sizeValid) {
        for (int a = 0; a < 4; ++a)
            if (good[a] && !checkLength(rd, layout + arrays[a], targets[a]->size(), cells, perCell)) good[a] = false;
        if (weightsGiven) checkLength(rd, layout + "colorWeight", l.colorWeight.size(), cells, perCell);
    }
    if (rd.panelKindsValid && limitsGiven)
        checkLength(rd, layout + "randomPanelLimit", l.randomPanelLimit.size(), panelCount, "one per panel kind");

    // With three panel kinds the text reads "a panel kind index: the level has 3 panel kinds, 0 to
    // 2". It is built only after the kind list proved valid, hence not empty, so n - 1 does not
    // wrap.
    const auto kindsText = [](size_t n, const char* what) {
        return std::string("a ") + what + " kind index: the level has " +
               counted(n, std::string(what) + " kind", std::string(what) + " kinds") + ", 0 to " + std::to_string(n - 1);
    };
    if (good[0] && rd.panelKindsValid)
        checkIndexes(rd, layout + "panelArray", l.panelArray, static_cast<int>(panelCount), kindsText(panelCount, "panel"));
    if (good[2] && rd.pieceKindsValid)
        checkIndexes(rd, layout + "pieceArray", l.pieceArray, static_cast<int>(pieceCount), kindsText(pieceCount, "piece"));
    // The limit is one more than the colour count because group 0 is allowed as well: with five
    // colours the values 0 to 5 pass.
    if (good[3] && rd.coloursValid)
        checkIndexes(rd, layout + "colorArray", l.colorArray, gm.NumOfActiveType + 1,
                     "a colour group: with NumOfActiveType " + std::to_string(gm.NumOfActiveType) + " the groups are 0 to " +
                         std::to_string(gm.NumOfActiveType));

    // What was left out takes its start value: plain panels at their kind's default strength, no
    // designed pieces, no groups, no weights, no random limits.
    for (int a : {0, 2, 3})
        if (!given[a]) targets[a]->assign(cells, 0);
    // Has to follow the filling of panelArray, since a cell's strength comes from its panel kind:
    // a cell of kind 2 whose default strength is 3 gets 3.
    if (!given[1]) {
        l.pStrength.assign(cells, 0);
        // panelArray may be written but faulty, so its length and each index are tested again
        // before use. Cells that fail keep strength 0.
        if (rd.panelKindsValid)
            for (size_t i = 0; i < cells && i < l.panelArray.size(); ++i)
                if (l.panelArray[i] >= 0 && static_cast<size_t>(l.panelArray[i]) < panelCount)
                    l.pStrength[i] = rd.level.panelTypes[static_cast<size_t>(l.panelArray[i])].fields.defaultStrength;
    }
    if (!weightsGiven) l.colorWeight.assign(cells, VynWeightedLayout{});
    if (!limitsGiven)
        for (const auto& kind : rd.level.panelTypes) l.randomPanelLimit.push_back({kind.className, 0});
}

// The colours of plain pieces are skin indexes, so the skin list a plain kind shows on this board
// needs one skin per colour in play. Treasures take their skins in turn, whatever their number.
void checkPieceSkins(Reading& rd) {
    // Needs both the colour count and the piece kinds as written; a fault in either is already
    // reported.
    if (!rd.coloursValid || !rd.pieceKindsValid) return;
    const auto& gm = rd.level.gameManager;
    for (size_t i = 0; i < rd.level.pieceTypes.size(); ++i) {
        const auto& f = rd.level.pieceTypes[i].fields;
        if (f.isSpecial || rd.level.pieceTypes[i].className == "VynTreasurePiece") continue;
        // Auto follows the board's shape, while HexList and SquareList override it. Only the list
        // that will be shown is measured, so a short list for the other shape passes.
        const bool hex = f.skinListToUse == SkinList::HexList ||
                         (f.skinListToUse == SkinList::Auto && gm.boardType == VynBoardType::Hexagon);
        const auto& list = hex ? f.skinHex : f.skinSquare;
        // More skins than colours are fine. With NumOfActiveType 6, a list of five is reported.
        if (list.size() < static_cast<size_t>(gm.NumOfActiveType))
            rd.problems.add(indexed(pieceKindsSection, i) + (hex ? ".skinHex" : ".skinSquare"),
                            "has " + counted(list.size(), "skin", "skins") + ", but NumOfActiveType " +
                                std::to_string(gm.NumOfActiveType) + " needs one per colour");
    }
}

const std::string rulesSection = "VynWinningConditions";

// The goal cells: [x, y] pairs of cells on the board.
void readTreasureGoal(Reading& rd, ObjectReader& r, std::vector<ArrayRef>& out) {
    // Needs the board size, so the game manager section must be read before the rules.
    const json* v = r.take("treasureGoal");
    if (!v) return;
    const std::string path = r.pathOf("treasureGoal");
    if (!v->is_array()) {
        rd.problems.add(path, "expected a list of cells [x, y], got " + describe(*v));
        return;
    }
    const auto& gm = rd.level.gameManager;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        // The list and length tests come first, so the two element accesses run only on a pair.
        if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer() || !e[1].is_number_integer()) {
            rd.problems.add(indexed(path, i), "expected a cell [x, y] of two integers, got " + describe(e));
            continue;
        }
        const ArrayRef cell{e[0].get<int>(), e[1].get<int>()};
        // Coordinates count from 0: on a board 7 wide, x = 6 is accepted and x = 7 is not. If the
        // size itself was refused, the cell is kept without this test.
        if (rd.sizeValid && (cell[0] < 0 || cell[1] < 0 || cell[0] >= gm.boardWidth || cell[1] >= gm.boardHeight))
            rd.problems.add(indexed(path, i), e.dump() + " is not a cell of the " + std::to_string(gm.boardWidth) +
                                                  " x " + std::to_string(gm.boardHeight) + " board");
        else
            out.push_back(cell);
    }
}

// Compares class names exactly. An entry whose class was refused did not get a name from the
// catalogue, so it does not match.
bool listsKind(const std::vector<PanelKindData>& kinds, std::string_view className) {
    return std::any_of(kinds.begin(), kinds.end(), [&](const PanelKindData& k) { return k.className == className; });
}

// The level rules: limits, goals and the board changes. Goal arrays must be as long as what they
// are compared with, and a change must find the kind it makes among the level's kinds.
void readWinningConditions(Reading& rd, const json* section) {
    // Without the section the rules keep their start values, and the cross-checks at the end are
    // skipped as well.
    if (!section) return;
    if (!section->is_object()) {
        rd.problems.add(rulesSection, "expected an object, got " + describe(*section));
        return;
    }
    // A reference into the level: the tables below store pointers and references to its members,
    // so reading through them fills the level directly.
    VynWinningConditionsSettings& w = rd.level.winningConditions;
    ObjectReader r(rd.problems, *section, rulesSection);
    constexpr int many = 1000000;
    constexpr int cells = maxBoardSide * maxBoardSide;
    constexpr float longest = 3600;
    r.boolean("startGameImmediately", w.startGameImmediately);
    r.number("checkSpeed", w.checkSpeed, 0, maxSeconds, true);
    r.boolean("specialTheLeftovers", w.specialTheLeftovers);
    r.number("secondsPerSpecial", w.secondsPerSpecial, 0, longest, true);
    r.integer("movesPerSpecial", w.movesPerSpecial, 1, many);
    r.boolean("popSpecialsBeforeEnd", w.popSpecialsBeforeEnd);
    r.boolean("isTimerGame", w.isTimerGame);
    r.number("TimeGiven", w.TimeGiven, 0, longest);
    r.boolean("isMaxMovesGame", w.isMaxMovesGame);
    r.integer("allowedMoves", w.allowedMoves, 0, many);
    // Each row pairs a key with the flag it sets. Further on/off rules can be added here without
    // another read call.
    const std::pair<const char*, bool*> flags[] = {
        {"gravityRotateLeft", &w.gravityRotateLeft},       {"gravityRotateRight", &w.gravityRotateRight},
        {"gravityLeftRight", &w.gravityLeftRight},         {"gravityUpDown", &w.gravityUpDown},
        {"gravityLeftRightUp", &w.gravityLeftRightUp},     {"gravityLeftRightDown", &w.gravityLeftRightDown},
        {"gravityUpDownLeft", &w.gravityUpDownLeft},       {"gravityUpDownRight", &w.gravityUpDownRight},
        {"gravityRandom", &w.gravityRandom},               {"gravityStartRandom", &w.gravityStartRandom},
        {"gravityStartRandomLR", &w.gravityStartRandomLR}, {"gravityStartRandomUD", &w.gravityStartRandomUD},
        {"rotateCameraLeft", &w.rotateCameraLeft},         {"rotateCameraRight", &w.rotateCameraRight},
        {"rotateCameraLeftRight", &w.rotateCameraLeftRight}, {"rotateLeft45", &w.rotateLeft45},
        {"rotateRight45", &w.rotateRight45},               {"rotateLeftRight45", &w.rotateLeftRight45},
        {"rotateCameraRandom", &w.rotateCameraRandom},     {"rotateCameraRandom90_45", &w.rotateCameraRandom90_45},
        {"cloudCoated", &w.cloudCoated},                   {"cloudRandom", &w.cloudRandom},
        {"createCloud", &w.createCloud},
    };
    for (const auto& [key, flag] : flags) r.boolean(key, *flag);
    r.integer("numberCloudCreate", w.numberCloudCreate, 0, 50);
    r.number("minScaleCloud", w.minScaleCloud, 0, 20);
    r.number("maxScaleCloud", w.maxScaleCloud, 0, 20);
    r.number("minSpeedMove", w.minSpeedMove, 0, 10000);
    r.number("maxSpeedMove", w.maxSpeedMove, 0, 10000);

    // The three keys and three targets of one change made at random cells: whether it happens, how
    // many cells it takes and how strong the new panel is.
    struct Spread {
        const char *flag, *count, *streng;
        bool& on;
        int &n, &s;
    };
    const Spread spreads[] = {
        {"lockConvertRandom", "numLockConvert", "strengLock", w.lockConvertRandom, w.numLockConvert, w.strengLock},
        {"iceConvertRandom", "numIceConvert", "strengIce", w.iceConvertRandom, w.numIceConvert, w.strengIce},
        {"rockConvertRandom", "numRockConvert", "strengRock", w.rockConvertRandom, w.numRockConvert, w.strengRock},
        {"blockConvertRandom", "numBlockConvert", "strengBlock", w.blockConvertRandom, w.numBlockConvert, w.strengBlock},
    };
    for (const Spread& sp : spreads) {
        r.boolean(sp.flag, sp.on);
        // The count is bounded by the largest board, 400 cells, not by this level's own.
        r.integer(sp.count, sp.n, 0, cells);
        r.integer(sp.streng, sp.s, 0, maxStrength);
    }
    r.boolean("pieceConvertRandom", w.pieceConvertRandom);
    r.integer("numPieceConvert", w.numPieceConvert, 0, cells);
    r.boolean("shadedConvertRandom", w.shadedConvertRandom);
    r.boolean("playGame", w.playGame);
    r.integer("numShaded", w.numShaded, 0, cells);
    r.integer("strengShaded", w.strengShaded, 0, maxStrength);
    r.boolean("isPannelCreateForTime", w.isPannelCreateForTime);
    r.integer("timeCreatePiece", w.timeCreatePiece, 0, many);
    r.integer("numCreatePiece", w.numCreatePiece, 0, cells);
    // The same idea for changes repeated during play, with a period in place of the switch; a
    // period of 0 leaves the change out of the kind check below.
    struct Timed {
        const char *period, *count, *streng;
        int &t, &n, &s;
    };
    const Timed timed[] = {
        {"timeCreateShaded", "numCreateShaded", "strengShadedCreate", w.timeCreateShaded, w.numCreateShaded, w.strengShadedCreate},
        {"timeCreateRock", "numCreatRock", "strengRockCreate", w.timeCreateRock, w.numCreatRock, w.strengRockCreate},
        {"timeCreateIce", "numCreateIce", "strengIceCreate", w.timeCreateIce, w.numCreateIce, w.strengIceCreate},
        {"timeCreateLock", "numCreateLock", "strengLockCreate", w.timeCreateLock, w.numCreateLock, w.strengLockCreate},
        {"timeCreateBlock", "numCreateBlock", "strengBlockCreate", w.timeCreateBlock, w.numCreateBlock, w.strengBlockCreate},
    };
    for (const Timed& tc : timed) {
        r.integer(tc.period, tc.t, 0, many);
        r.integer(tc.count, tc.n, 0, cells);
        // The range is 1 to 1000 here, while the random changes above take 0 to 999.
        r.integer(tc.streng, tc.s, 1, maxStrength + 1);
    }

    r.boolean("isScoreGame", w.isScoreGame);
    r.integer("scoreToReach", w.scoreToReach, 0, std::numeric_limits<int>::max());
    // Stays 10000 below the largest int, so adding up to 10000 to this milestone cannot overflow.
    r.integer("scoreMilestone2", w.scoreMilestone2, 0, std::numeric_limits<int>::max() - 10000);
    r.integer("scoreMilestone3", w.scoreMilestone3, 0, std::numeric_limits<int>::max());
    r.boolean("clearShaded", w.clearShaded);
    r.boolean("clearRock", w.clearRock);
    r.boolean("clearIce", w.clearIce);
    r.boolean("clearLock", w.clearLock);
    r.boolean("clearBlock", w.clearBlock);
    r.boolean("getTypesGame", w.getTypesGame);
    r.integerList("numToGet", w.numToGet, 0, many, maxColours);
    r.boolean("boomTarget", w.boomTarget);
    // Serves both as a bound while reading and as the exact minimum checked further down, so the
    // two cannot drift apart.
    constexpr size_t specialCounters = 5;
    r.integerList("boomToGet", w.boomToGet, 0, many, static_cast<int>(specialCounters));
    r.boolean("isTreasureGame", w.isTreasureGame);
    r.integer("numOfTreasures", w.numOfTreasures, 0, cells);
    r.integer("maxOnScreen", w.maxOnScreen, 0, cells);
    r.integer("chanceToSpawn", w.chanceToSpawn, 0, 100);
    // Read into a list of its own first, because the target has a fixed size. Values are copied
    // only when the count matches exactly, so a wrong list neither runs past the end nor fills the
    // target halfway.
    std::vector<int> limits;
    const bool limitsGiven = r.has("treasureLimit");
    if (r.integerList("treasureLimit", limits, 0, many, static_cast<int>(w.treasureLimit.size())) &&
        checkLength(rd, r.pathOf("treasureLimit"), limits.size(), w.treasureLimit.size(), "one per treasure kind"))
        std::copy(limits.begin(), limits.end(), w.treasureLimit.begin());
    readTreasureGoal(rd, r, w.treasureGoal);
    r.finish();

    // From here on fields are compared with each other, which needs the whole section read. Equal
    // bounds are allowed and give a fixed scale or speed.
    if (w.maxScaleCloud < w.minScaleCloud)
        rd.problems.add(r.pathOf("maxScaleCloud"), "is below minScaleCloud");
    if (w.maxSpeedMove < w.minSpeedMove) rd.problems.add(r.pathOf("maxSpeedMove"), "is below minSpeedMove");
    // Compared colour by colour with the pieces destroyed, special by special with the screen's counters.
    const auto& gm = rd.level.gameManager;
    // A longer list passes, a shorter one does not: with NumOfActiveType 5, four entries are
    // reported.
    if (w.getTypesGame && rd.coloursValid && w.numToGet.size() < static_cast<size_t>(gm.NumOfActiveType))
        rd.problems.add(r.pathOf("numToGet"), "has " + counted(w.numToGet.size(), "entry", "entries") +
                                                   ", but NumOfActiveType " + std::to_string(gm.NumOfActiveType) +
                                                   " needs one per colour in play");
    if (w.boomTarget && w.boomToGet.size() < specialCounters)
        rd.problems.add(r.pathOf("boomToGet"),
                        "has " + counted(w.boomToGet.size(), "entry", "entries") +
                            ", expected one per special kind = 5 (BoomH, BoomV, BoomZpow, BoomRaibow, BoomS6)");
    // The limits are demanded only of treasure levels; elsewhere a missing list keeps its start
    // values.
    if (w.isTreasureGame && !limitsGiven)
        rd.problems.add(r.pathOf("treasureLimit"), "must be given in a treasure level: one target per treasure kind");
    // Reports a list that is missing or written empty. If entries were written but all refused,
    // they have their own messages and this one stays silent. The key test must come before the
    // lookup, since reading a missing key of a constant object is not allowed.
    if (w.isTreasureGame && w.treasureGoal.empty() && (!r.has("treasureGoal") || (*section)["treasureGoal"].empty()))
        rd.problems.add(r.pathOf("treasureGoal"), "must list the goal cells of a treasure level");
    // Skipped when the piece list itself was refused, because the missing kind would then be a
    // consequence and not a second fault.
    if (w.isTreasureGame && rd.pieceKindsValid &&
        std::none_of(rd.level.pieceTypes.begin(), rd.level.pieceTypes.end(),
                     [](const PieceKindData& k) { return k.className == "VynTreasurePiece"; }))
        rd.problems.add(r.pathOf("isTreasureGame"), "pieceTypes lists no VynTreasurePiece: no treasure would come down");

    // A change names the kind it makes; the level must have it.
    if (!rd.panelKindsValid) return;
    // Timed changes count only when their common switch is on and their own period is above 0.
    const bool timedOn = w.isPannelCreateForTime;
    struct Needs {
        bool wanted;
        const char* field;
        const char* kind;
    };
    // Links each change to the panel class it produces; note that the "ice" fields make
    // VynFrostPanel. A new kind of change needs a row here, or a level without its panel kind
    // would load.
    const Needs needs[] = {
        {w.lockConvertRandom, "lockConvertRandom", "VynLockedPanel"},
        {w.iceConvertRandom, "iceConvertRandom", "VynFrostPanel"},
        {w.rockConvertRandom, "rockConvertRandom", "VynRockPanel"},
        {w.blockConvertRandom, "blockConvertRandom", "VynBlockPanel"},
        {w.shadedConvertRandom, "shadedConvertRandom", "VynShadedPanel"},
        {timedOn && w.timeCreateShaded > 0, "timeCreateShaded", "VynShadedPanel"},
        {timedOn && w.timeCreateRock > 0, "timeCreateRock", "VynRockPanel"},
        {timedOn && w.timeCreateIce > 0, "timeCreateIce", "VynFrostPanel"},
        {timedOn && w.timeCreateLock > 0, "timeCreateLock", "VynLockedPanel"},
        {timedOn && w.timeCreateBlock > 0, "timeCreateBlock", "VynBlockPanel"},
    };
    for (const Needs& n : needs)
        if (n.wanted && !listsKind(rd.level.panelTypes, n.kind))
            rd.problems.add(r.pathOf(n.field), std::string("makes ") + n.kind + " panels, but panelTypes lists no " + n.kind);
}

}  // namespace

// Names of sections that are accepted and kept as raw JSON. Only their being objects is checked
// here.
const std::vector<std::string>& laterSectionNames() {
    static const std::vector<std::string> names{"VynVisualManager", "VynAudioPlayer", "VynDefaultAnimations"};
    return names;
}

// Collects as many problems as possible in one pass: after the root is known to be an object, a
// fault in one section does not stop the reading of the others.
LevelLoad parseLevel(std::string_view text, const std::string& file) {
    LevelLoad result;
    Problems problems(file);
    if (text.size() > maxLevelBytes) {
        // The shift turns bytes into MiB: 1048576 gives 1.
        problems.add("", "is larger than " + std::to_string(maxLevelBytes >> 20) + " MiB");
        result.problems = problems.list();
        return result;
    }
    const std::optional<json> root = parseJson(text, problems);
    if (root && !root->is_object()) problems.add("", "a level is a JSON object with one section per component, got " +
                                                         describe(*root));
    // Covers both a failed parse and a root of another type. In both cases a problem is already
    // listed, so the result cannot look like success.
    if (!root || !root->is_object()) {
        result.problems = problems.list();
        return result;
    }

    LevelData level;
    level.file = file;
    Reading rd{problems, level};
    // Hands out pointers into the tree, valid while root exists; null stands for a section that
    // was left out.
    const auto section = [&](const std::string& name) -> const json* {
        const auto it = root->find(name);
        return it == root->end() ? nullptr : &*it;
    };
    // This sets the size and colour flags, so it runs first. The two kind lists follow, as
    // readLayout takes its index limits from them and the rules look up kinds in them.
    readGameManager(rd, section(gameManagerSection));
    rd.pieceKindsValid = readKinds(rd, section(pieceKindsSection), pieceKinds, level.pieceTypes);
    rd.panelKindsValid = readKinds(rd, section(panelKindsSection), panelKinds, level.panelTypes);
    readLayout(rd, section(layoutSection));
    checkPieceSkins(rd);
    readWinningConditions(rd, section(rulesSection));

    // Includes the later sections, so a slip in one of their names gets a suggestion too.
    std::vector<std::string> known{gameManagerSection, layoutSection, pieceKindsSection, panelKindsSection, rulesSection};
    known.insert(known.end(), laterSectionNames().begin(), laterSectionNames().end());
    for (const auto& [name, value] : root->items()) {
        const auto& later = laterSectionNames();
        if (std::find(later.begin(), later.end(), name) != later.end()) {
            if (value.is_object())
                level.laterSections[name] = value;
            else
                problems.add(name, "expected an object, got " + describe(value));
        } else if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::string what = "unknown section";
            if (auto near = closestName(name, known); !near.empty()) what += " (did you mean " + near + "?)";
            // The name comes from the file and can be of any length, so it is shortened for the
            // message.
            problems.add(engine::excerpt(name), what);
        }
    }

    // All or nothing: one problem from any step, including a duplicate key found while parsing,
    // withholds the level. Callers get either a level or the reasons, not both.
    if (problems.empty())
        result.level = std::move(level);
    else
        result.problems = problems.list();
    return result;
}

LevelLoad loadLevelFile(const std::filesystem::path& path) {
    // The generic form uses forward slashes on every platform, so messages about the same file
    // read alike.
    const std::string file = path.generic_string();
    // The same size limit goes to the file reader, so an oversized file is refused at this stage;
    // parseLevel tests it again for text that comes from elsewhere.
    engine::SmallFile read = engine::readSmallFile(path, maxLevelBytes);
    if (read.bytes) return parseLevel(*read.bytes, file);
    LevelLoad result;
    Problems problems(file);
    // A file that could not be read is reported in the same form as a faulty one, so callers
    // handle a single kind of failure.
    problems.add("", read.problem);
    result.problems = problems.list();
    return result;
}

}  // namespace content
