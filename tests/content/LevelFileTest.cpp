/*
 * Feeds level text and file paths to content::parseLevel and content::loadLevelFile and compares
 * the LevelLoad that comes back: the filled-in level when the input is accepted, the list of
 * problems when it is refused. A message gives the file name, then the place inside the JSON where
 * there is one, then the fault; many are pinned word for word, so rewording the loader means
 * changing them here too. Single faults are made by merging a patch into one small valid level,
 * while text that a JSON value cannot hold, such as doubled keys or broken syntax, goes to
 * parseLevel directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/KindCatalog.h"
#include "content/LevelFile.h"
#include "tests/engine/SpecialFiles.h"

namespace {

using nlohmann::json;

// Only a label for parseLevel, which gets the text itself and puts this name at the start of its
// messages. No file has to exist under it.
const std::string badFile = "levels/bad.json";

// A small valid level: 3 × 2, three colours, one piece kind, two panel kinds.
json baseLevel() {
    // Both arrays have 3 × 2 = 6 entries, so a patch to another valid board size must replace them
    // too, or their lengths become extra faults. Cells 1 and 5 use panel kind 1, the one with
    // defaultStrength 2. pStrength and pieceArray are left out, which lets tests see what the
    // loader fills in.
    return json::parse(R"({
        "VynGameManager": { "boardWidth": 3, "boardHeight": 2, "NumOfActiveType": 3 },
        "pieceTypes": [ { "class": "VynNormalPiece" } ],
        "panelTypes": [ { "class": "VynBasicPanel" }, { "class": "VynBasicPanel", "defaultStrength": 2 } ],
        "VynBoardLayout": {
            "panelArray": [0, 1, 0, 0, 0, 1],
            "colorArray": [1, 1, 0, 0, 2, 2]
        }
    })");
}

// Follows the JSON merge patch rules: objects merge key by key, a null member removes that key,
// and an array replaces the old one whole, keeping nulls inside it. So "panelArray": null means
// left out, while the nulls within a colorWeight list reach the loader. The result is written out
// as text and parsed again, so the real parser runs, but comments and doubled keys cannot pass
// through here.
content::LevelLoad loadPatched(const json& patch) {
    json level = baseLevel();
    level.merge_patch(patch);
    return content::parseLevel(level.dump(), badFile);
}

// Puts each problem on its own line for the output of a failed check.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Goes through the JSON files directly in the levels folder; the iterator does not enter
// subfolders, so levels kept deeper are not covered here.
TEST(LevelFile, SampleLevelsLoad) {
    const std::filesystem::path dir = std::filesystem::path(CHAINFALL_SOURCE_DIR) / "levels";
    int square = 0, hexagon = 0, files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const content::LevelLoad load = content::loadLevelFile(entry.path());
        // Has to be an ASSERT: load.level is dereferenced below, and there is no level to read
        // when loading failed.
        ASSERT_TRUE(load.ok()) << joined(load.problems);
        EXPECT_TRUE(load.problems.empty());
        (load.level->gameManager.boardType == VynBoardType::Hexagon ? hexagon : square) += 1;
    }
    // Lower bounds, so new sample levels need no change here, but removing the last one of either
    // board type fails. They also catch an empty folder, where the loop would check nothing and
    // pass.
    EXPECT_GE(files, 3);
    EXPECT_GE(square, 1);
    EXPECT_GE(hexagon, 1);
}

// An empty object is a complete level. Everything below is what the loader supplies by itself: a 4
// × 4 square board with one piece kind and one panel kind, hence per-cell arrays of 16 entries.
TEST(LevelFile, LeftOutFieldsTakeTheirStartValues) {
    const content::LevelLoad load = content::parseLevel("{}", badFile);
    ASSERT_TRUE(load.ok()) << joined(load.problems);
    const content::LevelData& level = *load.level;
    EXPECT_EQ(level.gameManager.boardType, VynBoardType::Square);
    EXPECT_EQ(level.gameManager.boardWidth, 4);
    EXPECT_EQ(level.gameManager.boardHeight, 4);
    EXPECT_EQ(level.gameManager.NumOfActiveType, 3);
    EXPECT_EQ(level.gameManager.minSwipeMatch, 3);
    // The size is asserted first because element 0 is read right after it.
    ASSERT_EQ(level.pieceTypes.size(), 1u);
    EXPECT_EQ(level.pieceTypes[0].className, "VynNormalPiece");
    ASSERT_EQ(level.panelTypes.size(), 1u);
    EXPECT_EQ(level.panelTypes[0].className, "VynBasicPanel");
    EXPECT_TRUE(level.panelTypes[0].fields.hasStartingPiece);
    // Every per-cell array covers the board, and kinds left without skins still show a picture.
    EXPECT_EQ(level.layout.panelArray, std::vector<int>(16, 0));
    EXPECT_EQ(level.layout.pieceArray, std::vector<int>(16, 0));
    EXPECT_EQ(level.layout.colorArray, std::vector<int>(16, 0));
    EXPECT_EQ(level.layout.colorWeight.size(), 16u);
    // Sized by panel kinds and not by cells: one kind, so one entry, where the arrays above have
    // 16.
    EXPECT_EQ(level.layout.randomPanelLimit.size(), 1u);
    // Three is the least that works, since the default NumOfActiveType of 3 needs one skin per
    // colour; a list shorter than that is refused when a file gives it.
    EXPECT_GE(level.pieceTypes[0].fields.skinSquare.size(), 3u);
    // The hexagon list is filled even though this board is square.
    EXPECT_FALSE(level.panelTypes[0].fields.skinHex.empty());
}

// Gives values that differ from the start values where those are known, so a field that was
// silently skipped would show. Enums are written by name, and the board stays 3 × 2 because the
// patch does not touch its size.
TEST(LevelFile, ReadsValuesByTheirDesignNames) {
    // The pieceTypes list replaces the base level's list whole. Its skinHex has exactly three
    // entries, one for each of the three colours still in force.
    const content::LevelLoad load = loadPatched(json::parse(R"({
        "VynGameManager": { "boardType": "Hexagon", "newPieceMode": "FallByGravity", "currentGravity": "LEFT",
                            "squareSwipeMode": "CrossType", "size": 2.5, "usingSpawnery": true },
        "pieceTypes": [ { "class": "VynNormalPiece", "scorePerPiece": 15, "isSpecial": false,
                          "skinListToUse": "HexList", "skinHex": ["a", "b", "c"] } ],
        "VynBoardLayout": { "panelArray": null },
        "VynWinningConditions": { "allowedMoves": 20 }
    })"));
    ASSERT_TRUE(load.ok()) << joined(load.problems);
    const content::LevelData& level = *load.level;
    EXPECT_EQ(level.gameManager.boardType, VynBoardType::Hexagon);
    EXPECT_EQ(level.gameManager.newPieceMode, VynNewPieceMethod::FallByGravity);
    EXPECT_EQ(level.gameManager.currentGravity, VynGravity::LEFT);
    EXPECT_EQ(level.gameManager.squareSwipeMode, VynsquareMode::CrossType);
    // The value 2.5 checks that the fraction survives; fields read as integers refuse one, as the
    // WidthAsFraction case shows.
    EXPECT_FLOAT_EQ(level.gameManager.size, 2.5f);
    EXPECT_TRUE(level.gameManager.usingSpawnery);
    EXPECT_EQ(level.pieceTypes[0].fields.scorePerPiece, 15);
    EXPECT_EQ(level.pieceTypes[0].fields.skinListToUse, SkinList::HexList);
    EXPECT_EQ(level.pieceTypes[0].fields.skinHex, (std::vector<std::string>{"a", "b", "c"}));
    // A panel array left out is all plain, and strengths left out are each kind's default.
    EXPECT_EQ(level.layout.panelArray, std::vector<int>(6, 0));
    // The empty patch leaves the base level as it is, with panelArray 0, 1, 0, 0, 0, 1. Kind 1
    // brings strength 2 to cells 1 and 5, and kind 0 gives 0 elsewhere, which makes 0, 2, 0, 0, 0,
    // 2.
    const content::LevelLoad defaults = loadPatched(json::object());
    ASSERT_TRUE(defaults.ok());
    EXPECT_EQ(defaults.level->layout.pStrength, (std::vector<int>{0, 2, 0, 0, 0, 2}));
    EXPECT_EQ(level.winningConditions.allowedMoves, 20);
}

// One faulty patch and the message it must produce. The patches work against the base level's
// numbers: five panel entries are short of 3 × 2 = 6, panel index 2 is one past the two kinds 0
// and 1, and colour group 4 is one past the groups 0 to 3 of three colours.
struct BadCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    const char* patch;  // merged into the base level
    // The message without the leading file name, which the test puts in front.
    std::string expected;
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

// Needs no set-up of its own; it exists to tie the table of cases to the test body below.
class BadLevel : public testing::TestWithParam<BadCase> {};

// Compares the whole list and not just one entry, so a second message caused by the same fault
// fails the case as surely as a wrong one. A new case must therefore patch in a single fault and
// leave all that depends on it alone.
TEST_P(BadLevel, IsRefusedWithOneClearMessage) {
    const content::LevelLoad load = loadPatched(json::parse(GetParam().patch));
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.problems, std::vector<std::string>{badFile + ": " + GetParam().expected}) << joined(load.problems);
}

// Each case holds exactly one fault: values that depend on a faulty one are not reported again.
INSTANTIATE_TEST_SUITE_P(
    LevelFile, BadLevel,
    testing::Values(
        BadCase{"ZeroWidth", R"({"VynGameManager": {"boardWidth": 0}})",
                "VynGameManager.boardWidth: must be from 1 to 20, got 0"},
        BadCase{"NegativeHeight", R"({"VynGameManager": {"boardHeight": -2}})",
                "VynGameManager.boardHeight: must be from 1 to 20, got -2"},
        BadCase{"TooWide", R"({"VynGameManager": {"boardWidth": 21}})",
                "VynGameManager.boardWidth: must be from 1 to 20, got 21"},
        BadCase{"TenColours", R"({"VynGameManager": {"NumOfActiveType": 10}})",
                "VynGameManager.NumOfActiveType: must be from 1 to 9, got 10"},
        BadCase{"NoColours", R"({"VynGameManager": {"NumOfActiveType": 0}})",
                "VynGameManager.NumOfActiveType: must be from 1 to 9, got 0"},
        BadCase{"WidthAsText", R"({"VynGameManager": {"boardWidth": "3"}})",
                "VynGameManager.boardWidth: expected an integer, got a string (\"3\")"},
        BadCase{"WidthAsFraction", R"({"VynGameManager": {"boardWidth": 3.5}})",
                "VynGameManager.boardWidth: expected an integer, got the number 3.5"},
        BadCase{"SizeAsText", R"({"VynGameManager": {"size": "big"}})",
                "VynGameManager.size: expected a number, got a string (\"big\")"},
        BadCase{"NoTickInterval", R"({"VynGameManager": {"gameUpdateSpeed": 0}})",
                "VynGameManager.gameUpdateSpeed: must be above 0 and at most 10, got 0"},
        BadCase{"FlagAsText", R"({"VynGameManager": {"usingSpawnery": "yes"}})",
                "VynGameManager.usingSpawnery: expected true or false, got a string (\"yes\")"},
        BadCase{"UnknownEnumName", R"({"VynGameManager": {"boardType": "Hex"}})",
                "VynGameManager.boardType: \"Hex\" is not one of Square, Hexagon"},
        BadCase{"MisspelledEnumName", R"({"VynGameManager": {"newPieceMode": "FallByGravty"}})",
                "VynGameManager.newPieceMode: \"FallByGravty\" is not one of Appear, FallByGravity (did you mean "
                "FallByGravity?)"},
        BadCase{"EnumByNumber", R"({"VynGameManager": {"boardType": 1}})",
                "VynGameManager.boardType: expected one of Square, Hexagon, got the number 1"},
        BadCase{"MisspelledField", R"({"VynGameManager": {"boardWidht": 3}})",
                "VynGameManager.boardWidht: unknown field (did you mean boardWidth?)"},
        BadCase{"ShortPanelArray", R"({"VynBoardLayout": {"panelArray": [0, 0, 0, 0, 0]}})",
                "VynBoardLayout.panelArray: has 5 entries, expected boardWidth × boardHeight = 6"},
        BadCase{"LongColorArray", R"({"VynBoardLayout": {"colorArray": [0, 0, 0, 0, 0, 0, 0]}})",
                "VynBoardLayout.colorArray: has 7 entries, expected boardWidth × boardHeight = 6"},
        BadCase{"PanelIndexOutsideKinds", R"({"VynBoardLayout": {"panelArray": [0, 1, 0, 2, 0, 1]}})",
                "VynBoardLayout.panelArray[3]: 2 is not a panel kind index: the level has 2 panel kinds, 0 to 1"},
        BadCase{"PieceIndexOutsideKinds", R"({"VynBoardLayout": {"pieceArray": [1, 0, 0, 0, 0, 0]}})",
                "VynBoardLayout.pieceArray[0]: 1 is not a piece kind index: the level has 1 piece kind, 0 to 0"},
        BadCase{"ColourGroupOutsideColours", R"({"VynBoardLayout": {"colorArray": [0, 0, 4, 0, 0, 0]}})",
                "VynBoardLayout.colorArray[2]: 4 is not a colour group: with NumOfActiveType 3 the groups are 0 to 3"},
        BadCase{"NegativeStrength", R"({"VynBoardLayout": {"pStrength": [-1, 0, 0, 0, 0, 0]}})",
                "VynBoardLayout.pStrength[0]: must be from 0 to 999, got -1"},
        BadCase{"ArrayEntryAsText", R"({"VynBoardLayout": {"pieceArray": [0, "1", 0, 0, 0, 0]}})",
                "VynBoardLayout.pieceArray[1]: expected an integer, got a string (\"1\")"},
        BadCase{"ShortColorWeight", R"({"VynBoardLayout": {"colorWeight": [null, null, null, null]}})",
                "VynBoardLayout.colorWeight: has 4 entries, expected boardWidth × boardHeight = 6"},
        BadCase{"TenWeights",
                R"({"VynBoardLayout": {"colorWeight": [{"useWeights": true, "weights": [1,1,1,1,1,1,1,1,1,1]},
                    null, null, null, null, null]}})",
                "VynBoardLayout.colorWeight[0].weights: has 10 entries, at most 9 allowed"},
        BadCase{"WeightEntryAsNumber", R"({"VynBoardLayout": {"colorWeight": [null, 3, null, null, null, null]}})",
                "VynBoardLayout.colorWeight[1]: expected null (no weights) or an object with useWeights and weights, "
                "got the number 3"},
        BadCase{"RandomLimitPerKindMissing", R"({"VynBoardLayout": {"randomPanelLimit": [{"randomLimit": 2}]}})",
                "VynBoardLayout.randomPanelLimit: has 1 entry, expected one per panel kind = 2"},
        BadCase{"PanelKindInPieceList", R"({"pieceTypes": [{"class": "VynBasicPanel"}]})",
                "pieceTypes[0].class: VynBasicPanel is a panel kind, not a piece kind"},
        BadCase{"KindWithoutClass", R"({"pieceTypes": [{"scorePerPiece": 5}]})",
                "pieceTypes[0]: names no class (add \"class\" with the piece kind's class name)"},
        BadCase{"NoPieceKinds", R"({"pieceTypes": []})", "pieceTypes: lists no piece kind (element 0 is the plain piece)"},
        BadCase{"KindsNotAList", R"({"panelTypes": {"class": "VynBasicPanel"}})",
                "panelTypes: expected a list of panel kinds, got an object"},
        BadCase{"MisspelledKindField", R"({"pieceTypes": [{"class": "VynNormalPiece", "scorPerPiece": 3}]})",
                "pieceTypes[0].scorPerPiece: unknown field (did you mean scorePerPiece?)"},
        BadCase{"TooFewSkinsForTheColours", R"({"pieceTypes": [{"class": "VynNormalPiece", "skinSquare": ["a", "b"]}]})",
                "pieceTypes[0].skinSquare: has 2 skins, but NumOfActiveType 3 needs one per colour"},
        BadCase{"PieceSkinNotATemplateId", R"({"pieceTypes": [{"class": "VynNormalPiece", "skinSquare": ["a", null, "c"]}]})",
                "pieceTypes[0].skinSquare[1]: expected a template id, got null"},
        BadCase{"SkinNotATemplateId", R"({"panelTypes": [{"class": "VynBasicPanel", "skinHex": [""]}, {"class": "VynBasicPanel"}]})",
                "panelTypes[0].skinHex[0]: expected a template id, got a string (\"\")"},
        BadCase{"MisspelledSection", R"({"VynGameManger": {}})", "VynGameManger: unknown section (did you mean VynGameManager?)"},
        BadCase{"LaterSectionNotAnObject", R"({"VynWinningConditions": 3})",
                "VynWinningConditions: expected an object, got the number 3"},
        BadCase{"LayoutNotAnObject", R"({"VynBoardLayout": [0, 0]})", "VynBoardLayout: expected an object, got an array"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The unknown kind is the second in the list, and the base panelArray still points at index 1.
// Only the unknown name may be reported: the entry keeps its place in the count of kinds, so those
// cells are not called out of range.
TEST(LevelFile, UnknownKindNamesAreRefusedNamingTheKnownOnes) {
    const content::LevelLoad load =
        loadPatched({{"panelTypes", json::array({{{"class", "VynBasicPanel"}}, {{"class", "VynGlassPanel"}}})}});
    ASSERT_EQ(load.problems.size(), 1u) << joined(load.problems);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix. The
    // list of known kinds after it comes from the catalogue and may grow, so only one name in it
    // is checked.
    EXPECT_EQ(load.problems[0].rfind(badFile + ": panelTypes[1].class: unknown panel kind \"VynGlassPanel\"; known: ", 0), 0u)
        << load.problems[0];
    EXPECT_NE(load.problems[0].find("VynBasicPanel"), std::string::npos) << load.problems[0];
}

// Puts seven faults in one file and pins both their texts and their order. The order is not that
// of the text: showGrid, which has the wrong type, comes before NumOfActiveType, which is written
// earlier but is out of range. The unknown section comes last.
TEST(LevelFile, EveryProblemIsReported) {
    // The lone colour 7 is reported only for the array's length, 1 against 6 × 6 = 36, and not as
    // a bad group, because the number of colours is itself at fault. The pieceArray has the full
    // 36 entries, so its last one, index 35, is checked and refused.
    const content::LevelLoad load = content::parseLevel(R"({
        "VynGameManager": { "boardWidth": 6, "boardHeight": 6, "NumOfActiveType": 12, "showGrid": 1 },
        "pieceTypes": [ { "class": "VynNormalPiece" }, { "class": "VynSparkPiece" } ],
        "VynBoardLayout": {
            "panelArray": [0, 0, 0],
            "pieceArray": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 9],
            "colorArray": [7]
        },
        "VynVisualManger": {}
    })",
                                                        badFile);
    EXPECT_FALSE(load.ok());
    // Built from the catalogue in its own order, so a new piece class needs no change here. The
    // unknown VynSparkPiece still counts as a kind, which is why the index message speaks of 2
    // piece kinds.
    std::string knownPieceClasses;
    for (const auto& name : content::pieceClassNames()) knownPieceClasses += (knownPieceClasses.empty() ? "" : ", ") + name;
    const std::vector<std::string> expected{
        badFile + ": VynGameManager.showGrid: expected true or false, got the number 1",
        badFile + ": VynGameManager.NumOfActiveType: must be from 1 to 9, got 12",
        badFile + ": pieceTypes[1].class: unknown piece kind \"VynSparkPiece\"; known: " + knownPieceClasses,
        badFile + ": VynBoardLayout.panelArray: has 3 entries, expected boardWidth × boardHeight = 36",
        badFile + ": VynBoardLayout.colorArray: has 1 entry, expected boardWidth × boardHeight = 36",
        badFile + ": VynBoardLayout.pieceArray[35]: 9 is not a piece kind index: the level has 2 piece kinds, 0 to 1",
        badFile + ": VynVisualManger: unknown section (did you mean VynVisualManager?)",
    };
    EXPECT_EQ(load.problems, expected) << joined(load.problems);
}

// Lines and columns count from 1, and the position is where parsing could not go on, not where the
// faulty construct began.
TEST(LevelFile, MalformedJsonIsReportedWithLineAndColumn) {
    const struct {
        const char* text;
        std::string where;
    } cases[] = {
        {"{\n  \"VynGameManager\": {\n    \"boardWidth\": 3,,\n  }\n}", "line 3, column 21"},
        {"{\n  \"VynGameManager\": { \"boardWidth\": 3 }\n", "line 3, column 1"},
        {"", "line 1, column 1"},
    };
    for (const auto& c : cases) {
        const content::LevelLoad load = content::parseLevel(c.text, badFile);
        EXPECT_FALSE(load.ok());
        ASSERT_EQ(load.problems.size(), 1u) << joined(load.problems);
        // Only the start is pinned, up to the words "malformed JSON"; the detail that follows is
        // left free.
        EXPECT_EQ(load.problems[0].rfind(badFile + ": " + c.where + ": malformed JSON: ", 0), 0u) << load.problems[0];
    }
}

// Both halves call parseLevel with raw text, since a json object keeps one value per key and would
// drop the second boardWidth before the loader saw it.
TEST(LevelFile, CommentsAreAllowedAndKeysWrittenTwiceAreNot) {
    const content::LevelLoad commented =
        content::parseLevel("// a level\n{ /* square */ \"VynGameManager\": { \"boardWidth\": 5 } }", badFile);
    ASSERT_TRUE(commented.ok()) << joined(commented.problems);
    EXPECT_EQ(commented.level->gameManager.boardWidth, 5);

    // One key is doubled in a section and one inside a list element, so the path has to name the
    // element's index too. Both are reported: the first does not end the search.
    const content::LevelLoad twice = content::parseLevel(
        R"({"VynGameManager": {"boardWidth": 3, "boardWidth": 4},
            "pieceTypes": [{"class": "VynNormalPiece"}, {"class": "VynNormalPiece", "isSpecial": true, "isSpecial": false}]})",
        badFile);
    EXPECT_EQ(twice.problems, (std::vector<std::string>{badFile + ": VynGameManager.boardWidth: written twice in one object",
                                                         badFile + ": pieceTypes[1].isSpecial: written twice in one object"}))
        << joined(twice.problems);
}

// Faults that belong to the file as a whole, so the message has no field path between the file
// name and the text.
TEST(LevelFile, WholeFileProblems) {
    const content::LevelLoad notAnObject = content::parseLevel("[1, 2]", badFile);
    EXPECT_EQ(notAnObject.problems,
              std::vector<std::string>{badFile + ": a level is a JSON object with one section per component, got an array"});

    // Goes through loadLevelFile, so the message starts with the path that was asked for and not
    // with badFile.
    const content::LevelLoad missing = content::loadLevelFile("levels/no-such-level.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.problems, std::vector<std::string>{"levels/no-such-level.json: cannot open the file"});
}

// Files a hostile user or a broken disk may hand over: each is refused with a short message on one
// line, quickly and without holding more than the file's size in memory.
TEST(LevelFile, HostileFilesAreRefusedWithAShortMessage) {
    // Far longer than the 400 bytes a message may have, so a message that quoted it in full would
    // fail the length check.
    const std::string longText(30000, 'A');
    // The texts are std::string because one holds zero bytes: the binary case gives its length, 7,
    // and splits the literal so that the E is not read as part of the hex escape. Columns can be
    // counted out: seven characters open the unterminated string, so with 30000 letters the text
    // ends before column 30008. In the first case 1e400 fills columns 27 to 31, and the last of
    // them is reported.
    const struct {
        const char* name;
        std::string text;
        std::string start;  // of the only message, after "file: "
    } cases[] = {
        {"number beyond a double", R"({"VynGameManager":{"size":1e400}})",
         "VynGameManager.size: the number 1e400 is too large (line 1, column 31)"},
        {"number beyond a double in a list", R"({"VynBoardLayout":{"panelArray":[0,-1e999]}})",
         "VynBoardLayout.panelArray[1]: the number -1e999 is too large"},
        {"number beyond a double at the top", "1e400", "the number 1e400 is too large"},
        {"long unterminated string", "{\"x\": \"" + longText, "line 1, column 30008: malformed JSON: "},
        {"deep lists", std::string(100000, '['),
         "[0][0][0]"},
        {"deep objects", [] {
             // Opens 20000 objects and closes none. The expected start is the repeated field path
             // and not a syntax error, so the depth has to be noticed before the end of the text
             // is reached.
             std::string t;
             for (int i = 0; i < 20000; ++i) t += "{\"VynGameManager\":";
             return t;
         }(), "VynGameManager.VynGameManager."},
        {"larger than a level", "{\"x\": \"" + std::string(2 << 20, 'A') + "\"}", "is larger than 1 MiB"},
        {"control characters in a key", "{\"Vyn\\u0001Game\\r\\n\": {}}", "Vyn\\u0001Game\\r\\n: unknown section"},
        {"raw control character", "{\"a\x01\": 1}", "line 1, column 4: malformed JSON: "},
        {"long bad key", "{\"" + std::string(900000, 'K') + "\": 1}", "KKKKKKKKKK"},
        {"long bad value", R"({"VynGameManager":{"boardType":")" + std::string(900000, 'H') + "\"}}",
         "VynGameManager.boardType: \"HHHH"},
        {"binary", std::string("\x7f" "ELF\0\0\x01", 7), "line 1, column 1: malformed JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const content::LevelLoad load = content::parseLevel(c.text, badFile);
        EXPECT_FALSE(load.ok());
        // One message even for 100000 open brackets: the loader has to stop at the first such
        // fault and not report each level.
        ASSERT_EQ(load.problems.size(), 1u) << joined(load.problems);
        const std::string& message = load.problems[0];
        EXPECT_EQ(message.rfind(badFile + ": " + c.start, 0), 0u) << message;
        // Bounds the whole message, path and quoted value included. The key and the value of
        // 900000 characters can meet it only when they are cut short.
        EXPECT_LT(message.size(), 400u) << message;
        for (unsigned char ch : message) EXPECT_GE(ch, 0x20) << message;
    }
}

// Two objects and 70 lists make a depth of 72, past the limit of 64, and the message must come
// from the limit although the brackets are never closed. The balanced text at the end reaches 2 +
// 40 = 42 and is accepted.
TEST(LevelFile, DeepNestingNamesTheFieldAndTheLimit) {
    const content::LevelLoad load = content::parseLevel(R"({"VynGameManager": {"size": )" + std::string(70, '[') , badFile);
    ASSERT_EQ(load.problems.size(), 1u) << joined(load.problems);
    EXPECT_EQ(load.problems[0].rfind(badFile + ": VynGameManager.size[0][0]", 0), 0u) << load.problems[0];
    EXPECT_NE(load.problems[0].find(": lists and objects nested deeper than 64 levels"), std::string::npos)
        << load.problems[0];
    // The levels that ship nest far less.
    EXPECT_TRUE(content::parseLevel(R"({"VynVisualManager": {"a": )" + std::string(40, '[') + std::string(40, ']') + "}}",
                                    badFile)
                    .ok());
}

// The list is capped: the first 50 problems are kept and one closing line counts the rest, so 5000
// unknown fields give 51 entries and 5000 - 50 = 4950 in the last.
TEST(LevelFile, ThousandsOfProblemsAreCounted) {
    json level = baseLevel();
    // Each key is a field the section does not know, which makes exactly one problem apiece in an
    // otherwise valid level.
    for (int i = 0; i < 5000; ++i) level["VynGameManager"]["stray" + std::to_string(i)] = i;
    const content::LevelLoad load = content::parseLevel(level.dump(), badFile);
    ASSERT_EQ(load.problems.size(), 51u);
    EXPECT_EQ(load.problems.back(), badFile + ": and 4950 more problems");
}

// The kind of file has to be found out before reading: /dev/zero never ends, and opening a named
// pipe for reading normally waits until someone writes to it. A loader that just opened the path
// could hang here instead of failing.
TEST(LevelFile, FilesThatAreNoLevelFiles) {
    // Made before the table, which takes the paths of its pipe and socket, and kept alive until
    // the loop is done.
    const specialfiles::SpecialFiles special("level-special");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is a device, not a file"},
        {"/dev/null", "/dev/null: is a device, not a file"},
        {special.fifo.string(), special.fifo.string() + ": is a named pipe (FIFO), not a file"},
        {special.socket.string(), special.socket.string() + ": is a socket, not a file"},
        {CHAINFALL_SOURCE_DIR "/levels", CHAINFALL_SOURCE_DIR "/levels: is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const content::LevelLoad load = content::loadLevelFile(c.path);
        ASSERT_EQ(load.problems.size(), 1u) << joined(load.problems);
        // A prefix check, so the loader may add more after these words.
        EXPECT_EQ(load.problems[0].rfind(c.message, 0), 0u) << load.problems[0];
    }
}

}  // namespace
