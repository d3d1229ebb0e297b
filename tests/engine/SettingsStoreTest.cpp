/*
 * Checks that settings survive being written, reopened, interrupted and damaged. One typed suite
 * runs the same checks on the memory store and the file store: each test changes values, usually
 * reopens, and reads back through the common interface. A second fixture covers the file store
 * alone, putting broken, interrupted or blocked files on disk and comparing the values loaded, the
 * files left behind and the log text. Stores that must be finished before the next one opens live
 * in inner scopes, because opening a store can itself move or delete files. The log belongs to the
 * fixture and gathers messages across openings unless a test clears it.
 */
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"

namespace fs = std::filesystem;
using engine::FileSettingsStore;
using engine::Log;
using engine::MemorySettingsStore;
using engine::SettingsStore;
using engine::SettingsBatch;

namespace {

// Owns a fresh directory and removes it with all its contents on destruction, so it must outlive
// the stores that write into it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "chainfall-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The overload taking an error code reports failure without throwing; an exception leaving
        // a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A file that can't be opened gives an empty string, the same as an empty file, so a test that
// cares about the difference must check existence separately.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is flushed and closed when it goes out of scope, so a store opened after the call
// sees all the bytes.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keeps the log's order and leaves out other levels, so notes such as a discarded unfinished write
// don't count as errors.
std::vector<std::string> errorsIn(const Log& log) {
    std::vector<std::string> errors;
    for (const auto& e : log.entries())
        if (e.level == Log::Level::Error) errors.push_back(e.text);
    return errors;
}

// Appending with += adds no separator, so prefs.json becomes prefs.json.tmp; the / operator would
// make a path inside prefs.json.
fs::path withSuffix(fs::path path, const char* suffix) { return path += suffix; }

// A type of its own lets EXPECT_THROW tell the staged interruption from a real error.
struct SimulatedCrash {};

// Stops a write exactly where a crash between writing the temporary file and renaming it would.
class CrashingStore : public FileSettingsStore {
public:
    using FileSettingsStore::FileSettingsStore;
    // Tests set this after construction, so opening the store runs normally and just the change
    // under test is interrupted.
    bool crashBeforeRename = false;
    int writes = 0;  // completed writes of the file

protected:
    // Throwing before the base class runs leaves the temporary file on disk and the real file
    // untouched. The flag is checked before the counter, so an interrupted write is not counted.
    std::error_code commit(const fs::path& tmp, const fs::path& file) override {
        if (crashBeforeRename) throw SimulatedCrash{};
        ++writes;
        return FileSettingsStore::commit(tmp, file);
    }
};

// --- The same behaviour from every store -------------------------------------------------------

struct MemoryStores {
    // Nothing lies behind this store, so reopen() has to keep the same object; building a new one
    // would lose the values the tests then read.
    std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
    void reopen() {}
    void expectNoErrors() const {}
};

// Every check reopens the file, so what is asserted is what the next launch sees.
struct FileStores {
    // Members are built in the order declared, and open() uses both dir and log, so store must
    // stay last. Destruction runs the other way: the store goes before its log and its directory.
    TempDir dir;
    Log log;
    std::unique_ptr<SettingsStore> store = open();

    std::unique_ptr<SettingsStore> open() {
        return std::make_unique<FileSettingsStore>(dir.path() / "prefs.json", log);
    }
    void reopen() {
        // The old store must be gone before the new one reads the file. Assigning open() directly
        // would build the new store while the old one still existed.
        store.reset();
        store = open();
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    void expectNoErrors() const { EXPECT_TRUE(errorsIn(log).empty()) << errorsIn(log).front(); }
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty store of its
// kind.
template <class Stores>
class SettingsStoreSemantics : public ::testing::Test {
protected:
    // With the file kind, reopen() destroys the store, so a reference taken earlier must not be
    // used afterwards; call store() again.
    SettingsStore& store() { return *stores_.store; }
    void reopen() { stores_.reopen(); }
    // Runs after each test body, so every typed test also requires that no error was logged, over
    // all its reopenings.
    void TearDown() override { stores_.expectNoErrors(); }

private:
    Stores stores_;
};

// Supplies the readable part of the test names. Any kind other than MemoryStores is called File,
// so a third kind would need a branch here.
struct StoreNames {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryStores> ? "Memory" : "File";
    }
};
using StoreKinds = ::testing::Types<MemoryStores, FileStores>;
TYPED_TEST_SUITE(SettingsStoreSemantics, StoreKinds, StoreNames);

TYPED_TEST(SettingsStoreSemantics, MissingKeysGiveTheMissingValue) {
    // The fixture is a template base class, so its members are found only through this->.
    SettingsStore& s = this->store();
    EXPECT_FALSE(s.hasKey("coins"));
    EXPECT_EQ(s.getInt("coins"), 0);
    EXPECT_EQ(s.getInt("coins", 7), 7);
    EXPECT_EQ(s.getString("name"), "");
    EXPECT_EQ(s.getString("name", "none"), "none");
    // A key that differs only in case is a different key.
    s.setInt("Coins", 3);
    // The earlier reads with a fallback also must not have created the key.
    EXPECT_FALSE(s.hasKey("coins"));
    EXPECT_EQ(s.getInt("coins", -1), -1);
}

// Reading a key as the wrong kind gives the caller's fallback, not a conversion, while hasKey() is
// true for either kind. The fallbacks -1 and "?" differ from the stored values, so the two
// outcomes can't be confused.
TYPED_TEST(SettingsStoreSemantics, KeyHoldsEitherAnIntOrAText) {
    this->store().setInt("level", 5);
    this->store().setString("name", "Ann");
    this->reopen();
    SettingsStore& s = this->store();
    EXPECT_TRUE(s.hasKey("level"));
    EXPECT_TRUE(s.hasKey("name"));
    EXPECT_EQ(s.getInt("level", -1), 5);
    EXPECT_EQ(s.getString("level", "?"), "?");
    EXPECT_EQ(s.getString("name", "?"), "Ann");
    EXPECT_EQ(s.getInt("name", -1), -1);

    // Setting the other kind replaces the value instead of keeping both.
    s.setString("level", "five");
    s.setInt("name", 12);
    this->reopen();
    EXPECT_EQ(this->store().getInt("level", -1), -1);
    EXPECT_EQ(this->store().getString("level", "?"), "five");
    EXPECT_EQ(this->store().getInt("name", -1), 12);
    EXPECT_EQ(this->store().getString("name", "?"), "?");
}

TYPED_TEST(SettingsStoreSemantics, IntsKeepTheirExactValue) {
    // The limits and their neighbours show up any rounding or narrowing: passed through a 32-bit
    // float, INT_MAX would come back as 2147483648.
    const std::vector<int> ints = {INT_MIN, INT_MIN + 1, -1, 0, 1, 1 << 24, INT_MAX};
    for (size_t i = 0; i < ints.size(); ++i) this->store().setInt("int" + std::to_string(i), ints[i]);
    this->store().setInt("rewritten", 1);
    this->store().setInt("rewritten", 2);
    this->reopen();
    // The fallback 99 is not in the list, so a lost key can't pass for a stored value.
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(this->store().getInt("int" + std::to_string(i), 99), ints[i]) << ints[i];
    EXPECT_EQ(this->store().getInt("rewritten"), 2);
}

TYPED_TEST(SettingsStoreSemantics, TextsWithAnyCharactersRoundTrip) {
    // The text with a zero byte is given its length, 10, because construction from a plain literal
    // would stop after "nul". The texts must all differ, since each one is also a key and a repeat
    // would overwrite the earlier index.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "say \"hi\"",
        "back\\slash \\n not a newline",
        "line one\nline two\r\n\ttabbed",
        std::string("nul\0inside", 10),
        "\x01\x1f control",
        "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xAE",  // café 中文 🎮
        R"({"version":2,"values":{},"checksum":"0"})",
        std::string(100000, 'x'),
    };
    // Each text is also used as a key, so keys get the same treatment.
    for (size_t i = 0; i < texts.size(); ++i) {
        this->store().setString("text" + std::to_string(i), texts[i]);
        this->store().setInt(texts[i], static_cast<int>(i));
    }
    this->reopen();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(this->store().getString("text" + std::to_string(i), "?"), texts[i]) << i;
        EXPECT_EQ(this->store().getInt(texts[i], -1), static_cast<int>(i)) << i;
    }
}

TYPED_TEST(SettingsStoreSemantics, BrokenUtf8IsKeptAsReplacementCharacter) {
    // The literal is split because a hex escape takes in every hex digit that follows, so the B
    // would become part of \xFF. The final \xC3 opens a two-byte character that never gets its
    // second byte.
    this->store().setString("name", "A\xFF" "B\xC3");
    this->store().setInt("bad\x80key", 4);
    this->reopen();
    // Each broken byte turns into the three bytes of U+FFFD, while the letters around it stay.
    EXPECT_EQ(this->store().getString("name"), "A\xEF\xBF\xBD" "B\xEF\xBF\xBD");
    // Lookup succeeds with the original broken key as well as the repaired one, so keys are
    // repaired on reading as they are on writing.
    EXPECT_EQ(this->store().getInt("bad\x80key"), 4);
    EXPECT_EQ(this->store().getInt("bad\xEF\xBF\xBDkey"), 4);
}

TYPED_TEST(SettingsStoreSemantics, DeleteKeyRemovesOnlyThatKey) {
    this->store().setInt("coins", 10);
    this->store().setString("name", "Ann");
    this->store().deleteKey("coins");
    // Deleting a key that was never set must do nothing, and TearDown() checks that it logs no
    // error either.
    this->store().deleteKey("never set");
    this->reopen();
    EXPECT_FALSE(this->store().hasKey("coins"));
    EXPECT_EQ(this->store().getInt("coins", -1), -1);
    EXPECT_EQ(this->store().getString("name"), "Ann");
}

TYPED_TEST(SettingsStoreSemantics, DeleteAllForgetsEverythingAndStoreStaysUsable) {
    this->store().setInt("coins", 10);
    this->store().setString("name", "Ann");
    this->store().deleteAll();
    // Reopening without save() shows that deleteAll() reaches the file by itself. The name is
    // checked again after the later write, so old values can't return with it.
    this->reopen();
    EXPECT_FALSE(this->store().hasKey("coins"));
    EXPECT_FALSE(this->store().hasKey("name"));
    this->store().setInt("coins", 1);
    this->store().save();
    this->reopen();
    EXPECT_EQ(this->store().getInt("coins"), 1);
    EXPECT_FALSE(this->store().hasKey("name"));
}

// --- The file store ----------------------------------------------------------------------------

class FileSettingsStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    Log log;
    // The order matters here too: file is built from dir, and tmp and damaged from file. The
    // suffixes must match the names the store itself uses beside its file.
    fs::path file = dir.path() / "prefs.json";
    fs::path tmp = withSuffix(file, ".tmp");
    fs::path damaged = withSuffix(file, ".damaged");

    // A file as the store writes it, holding `coins` 1234 and `name` "Ann".
    std::string validFile() {
        {
            // A separate log keeps this preparation out of the one the test inspects. The inner
            // scope ends the store before its file is read.
            Log quiet;
            FileSettingsStore s(file, quiet);
            s.setInt("coins", 1234);
            s.setString("name", "Ann");
        }
        std::string bytes = readBytes(file);
        // Removing the file lets the caller start from a missing one, so call this before putting
        // test content in place.
        fs::remove(file);
        return bytes;
    }
};

TEST_F(FileSettingsStoreTest, FirstLaunchIsQuietAndCreatesTheDirectoryOnFirstChange) {
    const fs::path nested = dir.path() / "user" / "chainfall" / "prefs.json";
    {
        FileSettingsStore s(nested, log);
        // A missing file is a normal start: it logs nothing, and opening and reading alone don't
        // create the file.
        EXPECT_TRUE(log.entries().empty());
        EXPECT_FALSE(s.hasKey("coins"));
        EXPECT_FALSE(fs::exists(nested));
        s.setInt("coins", 5);
        s.setString("name", "Ann");
    }
    const nlohmann::json doc = nlohmann::json::parse(readBytes(nested));
    EXPECT_EQ(doc.at("version"), 1);
    // Values are plain JSON integers and texts keyed by setting name. Objects compare by content,
    // so the order of keys in the file doesn't matter.
    EXPECT_EQ(doc.at("values"), (nlohmann::json{{"coins", 5}, {"name", "Ann"}}));
    EXPECT_TRUE(doc.at("checksum").is_string());
    EXPECT_FALSE(fs::exists(withSuffix(nested, ".tmp")));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FileSettingsStoreTest, CrashBeforeRenameLeavesTheOldValues) {
    struct Case {
        const char* name;
        // Each change goes through the common interface, so one loop covers single sets, deletions
        // and batches.
        std::function<void(SettingsStore&)> change;
    };
    const std::vector<Case> cases = {
        {"overwrite int", [](SettingsStore& s) { s.setInt("coins", 11); }},
        {"overwrite text", [](SettingsStore& s) { s.setString("name", "Bob"); }},
        {"new key", [](SettingsStore& s) { s.setInt("gems", 1); }},
        {"change kind", [](SettingsStore& s) { s.setString("coins", "many"); }},
        {"delete key", [](SettingsStore& s) { s.deleteKey("coins"); }},
        {"delete all", [](SettingsStore& s) { s.deleteAll(); }},
        {"a batch", [](SettingsStore& s) { s.setAll(SettingsBatch().setInt("coins", 11).setString("name", "Bob").setInt("gems", 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the discard message of an earlier case would satisfy the check at the
        // end of this one.
        log.clear();
        fs::remove(file);
        {
            FileSettingsStore s(file, log);
            s.setInt("coins", 10);
            s.setString("name", "Ann");
        }
        {
            CrashingStore s(file, log);
            s.crashBeforeRename = true;
            EXPECT_THROW(c.change(s), SimulatedCrash);
        }
        // If the temporary file were missing, the later check that it is gone would prove nothing,
        // so the test stops here.
        ASSERT_TRUE(fs::exists(tmp));  // the completed, never renamed write

        // The real file is intact, so opening drops the newer temporary one and coins stays 10,
        // even where the interrupted change had set it to 11.
        FileSettingsStore reopened(file, log);
        EXPECT_EQ(reopened.getInt("coins", -1), 10);
        EXPECT_EQ(reopened.getString("name"), "Ann");
        EXPECT_FALSE(reopened.hasKey("gems"));
        EXPECT_FALSE(fs::exists(tmp));
        EXPECT_TRUE(errorsIn(log).empty());
        EXPECT_TRUE(log.contains("settings: discarded unfinished write " + tmp.string()));
    }
}

TEST_F(FileSettingsStoreTest, ABatchIsOneWriteOfAllItsSets) {
    // Used here for its write counter; the crash flag stays off.
    CrashingStore s(file, log);
    s.setInt("coins", 10);
    s.setAll(SettingsBatch().setInt("coins", 9).setInt("stock", 6).setString("ledger", "[\"t1\"]").setInt("coins", 8));
    // The first set is one write and the batch of four sets is the second, in which coins goes to
    // 9 and then 8.
    EXPECT_EQ(s.writes, 2);
    s.setAll(SettingsBatch().setInt("coins", 8).setInt("stock", 6));
    s.setAll(SettingsBatch());
    EXPECT_EQ(s.writes, 2) << "a batch that changes nothing writes nothing";
    // The first store is still alive, so the values must be on disk already, without its
    // destructor having run.
    FileSettingsStore reopened(file, log);
    EXPECT_EQ(reopened.getInt("coins"), 8) << "the last set of a key in a batch counts";
    EXPECT_EQ(reopened.getInt("stock"), 6);
    EXPECT_EQ(reopened.getString("ledger"), "[\"t1\"]");
}

TEST_F(FileSettingsStoreTest, CrashDuringTheVeryFirstWriteLeavesNoValues) {
    {
        CrashingStore s(file, log);
        s.crashBeforeRename = true;
        EXPECT_THROW(s.setInt("coins", 1), SimulatedCrash);
    }
    // The temporary file held coins 1, but with no real file beside it the store deletes it and
    // starts empty.
    FileSettingsStore reopened(file, log);
    EXPECT_FALSE(reopened.hasKey("coins"));
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_TRUE(errorsIn(log).empty());
}

TEST_F(FileSettingsStoreTest, DamagedFileIsKeptAsideAndTheGameStartsEmpty) {
    const std::string valid = validFile();
    // Changes the first match in a copy of the valid file. The texts searched for include the
    // space after the colon, so they depend on how the store lays out its JSON. A missing text
    // fails the check, and replace() then throws.
    const auto replaced = [&valid](const std::string& from, const std::string& to) {
        std::string bytes = valid;
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, from.size(), to);
    };
    // The same checksum goes with every set of values, yet the expected problem names the bad
    // value, so values are checked before the checksum is compared.
    const auto withValues = [](const std::string& values) {
        return R"({"version":1,"checksum":"0000000000000000","values":)" + values + "}";
    };
    struct Case {
        const char* name;
        std::string content;
        std::string problem;
    };
    // 2147483648 and -2147483649 lie one step outside the int range. The edits of 1234 and Ann
    // leave well-formed JSON with allowed values, so the checksum alone can catch them; n to o is
    // a single changed bit.
    const std::vector<Case> cases = {
        {"empty", "", "not valid JSON"},
        {"truncated", valid.substr(0, valid.size() / 2), "not valid JSON"},
        {"garbage", std::string("\x00\xFF\xFE{\x01", 5), "not valid JSON"},
        {"deep nesting", std::string(100000, '['), "not valid JSON"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"no version", R"({"values":{},"checksum":"0"})", "unknown version"},
        {"future version", replaced("\"version\": 1", "\"version\": 2"), "unknown version"},
        {"values not an object", R"({"version":1,"values":[1],"checksum":"0"})", "no values object"},
        {"no checksum", R"({"version":1,"values":{}})", "no checksum"},
        {"checksum not a text", R"({"version":1,"values":{},"checksum":7})", "no checksum"},
        {"float value", withValues(R"({"a":1.5})"), R"(value of "a" is not an integer or text)"},
        {"bool value", withValues(R"({"a":true})"), R"(value of "a" is not an integer or text)"},
        {"null value", withValues(R"({"a":null})"), R"(value of "a" is not an integer or text)"},
        {"list value", withValues(R"({"a":[1]})"), R"(value of "a" is not an integer or text)"},
        {"nested value", withValues(R"({"a":{"b":1}})"), R"(value of "a" is not an integer or text)"},
        {"int too big", withValues(R"({"a":2147483648})"), R"(value of "a" is not an integer or text)"},
        {"int too small", withValues(R"({"a":-2147483649})"), R"(value of "a" is not an integer or text)"},
        {"edited value", replaced("1234", "9999"), "bad checksum"},
        {"flipped bit", replaced("Ann", "Aon"), "bad checksum"},
        {"edited checksum", replaced("\"checksum\": \"", "\"checksum\": \"f"), "bad checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A copy left by the previous case would push this one to the name ending in .damaged.2.
        fs::remove(damaged);
        writeBytes(file, c.content);
        {
            FileSettingsStore s(file, log);
            EXPECT_FALSE(s.hasKey("coins"));
            EXPECT_FALSE(s.hasKey("a"));
            // Comparing the whole list demands exactly one error with this wording, so a change to
            // the message must be made here as well.
            EXPECT_EQ(errorsIn(log), std::vector<std::string>{"settings: " + file.string() + " is damaged (" +
                                                              c.problem + "); starting with empty values; " +
                                                              "the damaged file is kept as " + damaged.string()});
            EXPECT_EQ(readBytes(damaged), c.content);
            s.setInt("coins", 2);
        }
        // The set above wrote a sound new file, so this opening adds no second error and leaves
        // the kept copy alone.
        FileSettingsStore reopened(file, log);
        EXPECT_EQ(reopened.getInt("coins"), 2);
        EXPECT_EQ(errorsIn(log).size(), 1u);
        EXPECT_EQ(readBytes(damaged), c.content);
    }
}

// A named pipe in the file's place would hold the game in its open for ever.
TEST_F(FileSettingsStoreTest, ANamedPipeAsTheFileIsSetAsideAtOnce) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    {
        FileSettingsStore s(file, log);
        EXPECT_TRUE(s.values().empty());
        EXPECT_EQ(errorsIn(log), std::vector<std::string>{"settings: " + file.string() +
                                                          " is damaged (is a named pipe (FIFO), not a file); starting "
                                                          "with empty values; the damaged file is kept as " +
                                                          damaged.string()});
        s.setInt("coins", 3);
    }
    // The pipe itself was moved aside, as it is still a pipe under the new name; its place is then
    // free for a regular file.
    EXPECT_TRUE(fs::is_fifo(damaged));
    EXPECT_EQ(FileSettingsStore(file, log).getInt("coins"), 3);
}

TEST_F(FileSettingsStoreTest, ADamagedFileNeverReplacesOneKeptEarlier) {
    writeBytes(file, "first damage");
    { FileSettingsStore s(file, log); }
    // The first store moved the damaged file away, so this creates a new one. Numbering of further
    // copies starts at 2.
    writeBytes(file, "second damage");
    FileSettingsStore s(file, log);
    EXPECT_EQ(readBytes(damaged), "first damage");
    EXPECT_EQ(readBytes(withSuffix(file, ".damaged.2")), "second damage");
    EXPECT_TRUE(log.contains("the damaged file is kept as " + withSuffix(file, ".damaged.2").string()));
}

// Whatever byte is lost or bit is flipped, the store loads exactly the old values or none at all.
TEST_F(FileSettingsStoreTest, EveryTruncationAndBitFlipIsCaught) {
    const std::string valid = validFile();
    std::vector<std::string> variants;
    // Lengths run from 0 to one short of the full size. With eight flips for each byte, a file of
    // 100 bytes would give 100 + 800 = 900 variants.
    for (size_t length = 0; length < valid.size(); ++length) variants.push_back(valid.substr(0, length));
    for (size_t i = 0; i < valid.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = valid;
            flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
            variants.push_back(flipped);
        }
    for (const std::string& bytes : variants) {
        log.clear();
        writeBytes(file, bytes);
        FileSettingsStore s(file, log);
        // No error is acceptable as long as the values are the old ones: losing white space after
        // the closing brace, for example, would not change the JSON.
        if (errorsIn(log).empty()) {
            EXPECT_EQ(s.getInt("coins"), 1234) << bytes;
            EXPECT_EQ(s.getString("name"), "Ann") << bytes;
        } else {
            EXPECT_FALSE(s.hasKey("coins")) << bytes;
            EXPECT_FALSE(s.hasKey("name")) << bytes;
        }
    }
}

TEST_F(FileSettingsStoreTest, DamagedFileIsRecoveredFromACompletedTemporaryFile) {
    {
        FileSettingsStore s(file, log);
        s.setInt("coins", 1);
    }
    {
        CrashingStore s(file, log);
        s.crashBeforeRename = true;
        EXPECT_THROW(s.setInt("coins", 2), SimulatedCrash);
    }
    const std::string before = readBytes(file);
    // No store may be opened between the interrupted write and this line, since opening with an
    // intact file would discard the temporary one. Now the file, with coins 1, is cut short and
    // the temporary one holds coins 2.
    writeBytes(file, before.substr(0, before.size() - 3));
    {
        FileSettingsStore s(file, log);
        EXPECT_EQ(s.getInt("coins"), 2);
        EXPECT_EQ(errorsIn(log), std::vector<std::string>{"settings: " + file.string() +
                                                          " is damaged (not valid JSON); recovered from " +
                                                          tmp.string() + "; the damaged file is kept as " +
                                                          damaged.string()});
        EXPECT_FALSE(fs::exists(tmp));
    }
    // The recovered values are now the file's own.
    log.clear();
    // A silent opening shows that recovery left a sound file and no leftovers.
    FileSettingsStore again(file, log);
    EXPECT_EQ(again.getInt("coins"), 2);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FileSettingsStoreTest, DamagedTemporaryFileIsNotUsedForRecovery) {
    const std::string valid = validFile();
    writeBytes(file, "garbage");
    // Both files are broken now. The temporary one is simply deleted, while the real one is kept
    // aside.
    writeBytes(tmp, valid.substr(0, valid.size() - 5));
    FileSettingsStore s(file, log);
    EXPECT_FALSE(s.hasKey("coins"));
    EXPECT_TRUE(
        log.contains("settings: " + file.string() + " is damaged (not valid JSON); starting with empty values"));
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_EQ(readBytes(damaged), "garbage");
}

TEST_F(FileSettingsStoreTest, FailedWritesKeepValuesAndSaveRetries) {
    // A regular file where the directory should be makes every write fail.
    const fs::path blocker = dir.path() / "blocker";
    const fs::path blocked = blocker / "prefs.json";
    writeBytes(blocker, "");
    FileSettingsStore s(blocked, log);
    // Both sets fail to reach the disk, yet they take effect in memory and the log gets one error,
    // not one for each failure.
    s.setInt("coins", 1);
    s.setString("name", "Ann");
    EXPECT_EQ(s.getInt("coins"), 1);
    const std::vector<std::string> errors = errorsIn(log);
    ASSERT_EQ(errors.size(), 1u);
    // rfind() from position 0 tests for a prefix; the reason after the bracket comes from the
    // failure and is left open.
    EXPECT_EQ(errors[0].rfind("settings: could not save " + blocked.string() + " (", 0), 0u) << errors[0];

    // With the obstacle gone, save() alone must create the directory and write both values, though
    // nothing has changed since the failed attempts.
    fs::remove(blocker);
    s.save();
    Log quiet;
    FileSettingsStore reopened(blocked, quiet);
    EXPECT_EQ(reopened.getInt("coins"), 1);
    EXPECT_EQ(reopened.getString("name"), "Ann");
    EXPECT_TRUE(quiet.entries().empty());
}

}  // namespace
