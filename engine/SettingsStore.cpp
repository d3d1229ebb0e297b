/*
 * Keeps integers and texts by key in a sorted map and mirrors them to one JSON file that carries a
 * version and a checksum. The setters go through put, which cleans the text and reports whether
 * anything differs; a real change calls valuesChanged, which for the file store rewrites the whole
 * file and then tells the listeners. A write fills a temporary file, syncs it and renames it over
 * the real one, and load relies on that order to decide which of the two files to believe. A
 * failed write leaves the values in memory and sets unsaved_.
 */
#include "engine/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Excerpt.h"
#include "engine/Log.h"
#include "engine/SmallFile.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool isAscii(std::string_view text) {
    // Read as unsigned char, since a plain char may be signed and would then never compare as 0x80
    // or more.
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Broken UTF-8 would make the file unwritable, so it becomes U+FFFD as soon as it enters the store.
std::string toText(std::string_view text) {
    // ASCII is already valid UTF-8, so it skips the JSON round trip below.
    if (isAscii(text)) return std::string(text);
    // Dumping replaces the bad sequences, and parsing the quoted result undoes the escapes, so
    // valid text comes back unchanged.
    const std::string repaired = json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
    return json::parse(repaired).get<std::string>();
}

// The replace handler keeps dump from throwing on bad UTF-8; an indent of -1 gives the compact
// one-line form that the checksum needs.
std::string dumped(const json& j, int indent = -1) {
    return j.dump(indent, ' ', false, json::error_handler_t::replace);
}

// FNV-1a over the values' compact text: catches truncation and flipped bits, not tampering.
std::string checksumOf(const json& values) {
    // Existing files carry sums made this way, so a change to the hash or to the compact format
    // would make them read as damaged.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : dumped(values)) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    // Sixteen hex digits and the terminating null; the zero padding gives every hash the same
    // length.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The game's values fill a few KiB; a file far larger is not one the store wrote.
constexpr size_t maxFileBytes = size_t{16} << 20;

// Missing is kept apart from Damaged because a first run without a file simply starts empty, while
// a damaged file is set aside and logged. Only Valid carries values and only Damaged carries a
// problem.
struct ReadResult {
    enum class Kind { Missing, Valid, Damaged } kind;
    MappedSettingsStore::Values values;
    std::string problem;  // what was wrong, for the log line
};

ReadResult damaged(std::string problem) { return {ReadResult::Kind::Damaged, {}, std::move(problem)}; }

ReadResult readSettingsFile(const fs::path& path) {
    const SmallFile read = readSmallFile(path, maxFileBytes);
    // Tested before the bytes, because a missing file has none either and would otherwise count as
    // damaged.
    if (read.missing) return {ReadResult::Kind::Missing, {}, {}};
    if (!read.bytes) return damaged(read.problem);
    std::string problem;
    auto values = readSettingsFileText(*read.bytes, problem);
    if (!values) return damaged(std::move(problem));
    return {ReadResult::Kind::Valid, std::move(*values), {}};
}

std::error_code writeSynced(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {errno, std::generic_category()};
    std::error_code error;
    // write may take only part of the text, so each round goes on from the bytes already done.
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal that arrives before anything was written is no failure; the same range is
            // tried again.
            if (errno == EINTR) continue;
            error = {errno, std::generic_category()};
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the caller renames the file, or a crash could leave the real
    // name on incomplete contents.
    if (!error && ::fsync(fd) != 0) error = {errno, std::generic_category()};
    // Closed after a failure too, but a close error does not replace an earlier one.
    if (::close(fd) != 0 && !error) error = {errno, std::generic_category()};
    return error;
}

// Makes a rename in `file`'s directory durable; some file systems cannot, which is not an error.
void syncDirectoryOf(const fs::path& file) {
    // A bare file name has no parent path, so its directory is the current one.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::error_code renameSynced(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    // The directory is synced after the rename, since the new name is recorded there and not in
    // the file.
    if (!ec) syncDirectoryOf(to);
    return ec;
}

}  // namespace

std::optional<MappedSettingsStore::Values> readSettingsFileText(std::string_view text, std::string& problem) {
    const auto damaged = [&problem](std::string what) {
        problem = std::move(what);
        return std::nullopt;
    };
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return damaged("not valid JSON");
    if (!doc.is_object()) return damaged("not a JSON object");
    const auto version = doc.find("version");
    // A version written as 1.0 parses as a float and is refused as well.
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != 1)
        return damaged("unknown version");
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return damaged("no values object");
    const auto checksum = doc.find("checksum");
    if (checksum == doc.end() || !checksum->is_string()) return damaged("no checksum");

    MappedSettingsStore::Values result;
    for (const auto& [key, value] : values->items()) {
        // The parser holds non-negative integers as unsigned and negative ones as signed, so the
        // two ranges are tested apart: 2147483647 is taken, 2147483648 is refused, and -2147483648
        // passes the signed test.
        if (value.is_string()) {
            result.emplace(key, value.get<std::string>());
        } else if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t{INT_MAX}) {
            result.emplace(key, static_cast<int>(value.get<uint64_t>()));
        } else if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= INT_MIN &&
                   value.get<int64_t>() <= INT_MAX) {
            result.emplace(key, static_cast<int>(value.get<int64_t>()));
        } else {
            return damaged("value of \"" + excerpt(key) + "\" is not an integer or text");
        }
    }
    // Computed from the parsed values rather than the raw bytes, so different white space in the
    // file does not matter.
    if (checksum->get<std::string>() != checksumOf(*values)) return damaged("bad checksum");
    return result;
}

std::string settingsFileText(const MappedSettingsStore::Values& values) {
    // A default json is null, so without this an empty store would write null, which reading
    // refuses as having no values object.
    json object = json::object();
    // The init capture is needed because C++17 lambdas cannot capture a structured binding by
    // name.
    for (const auto& [key, value] : values) std::visit([&object, &key = key](const auto& v) { object[key] = v; }, value);
    const json doc = {{"version", 1}, {"values", object}, {"checksum", checksumOf(object)}};
    return dumped(doc, 2) + "\n";
}

// --- SettingsBatch ---

const SettingsValue* SettingsBatch::find(std::string_view key) const {
    for (const auto& [name, value] : sets_)
        if (name == key) return &value;
    return nullptr;
}

SettingsBatch& SettingsBatch::set(std::string_view key, SettingsValue value) {
    // A key set again keeps its first position and takes the new value, so applying the batch puts
    // each key once.
    for (auto& [name, held] : sets_)
        if (name == key) {
            held = std::move(value);
            return *this;
        }
    sets_.emplace_back(std::string(key), std::move(value));
    return *this;
}

// --- MappedSettingsStore ---

MappedSettingsStore::Values::const_iterator MappedSettingsStore::find(std::string_view key) const {
    // Keys are stored after toText, so a lookup must clean its key the same way. An ASCII key is
    // unchanged by that and is looked up directly, without a copy.
    return isAscii(key) ? values_.find(key) : values_.find(toText(key));
}

int MappedSettingsStore::getInt(std::string_view key, int missing) const {
    const auto it = find(key);
    if (it == values_.end()) return missing;
    // get_if gives null when the key holds a text, and the caller then gets the missing value as
    // if the key were absent.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : missing;
}

std::string MappedSettingsStore::getString(std::string_view key, std::string_view missing) const {
    const auto it = find(key);
    if (it == values_.end()) return std::string(missing);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(missing);
}

bool MappedSettingsStore::hasKey(std::string_view key) const { return find(key) != values_.end(); }

bool MappedSettingsStore::put(std::string_view key, Value value) {
    // Cleaned before the comparison, or setting the same broken text again would count as a change
    // each time.
    if (std::string* text = std::get_if<std::string>(&value)) *text = toText(*text);
    std::string name = toText(key);
    const auto it = values_.find(name);
    // The variants compare kind as well as value, so replacing the integer 1 with the text "1" is
    // a change.
    if (it != values_.end() && it->second == value) return false;
    values_.insert_or_assign(std::move(name), std::move(value));
    return true;
}

void MappedSettingsStore::setInt(std::string_view key, int value) {
    if (put(key, value)) valuesChanged();
}

void MappedSettingsStore::setString(std::string_view key, std::string_view value) {
    if (put(key, std::string(value))) valuesChanged();
}

void MappedSettingsStore::setAll(const SettingsBatch& batch) {
    bool any = false;
    // put stands left of the || so that it runs for every entry; the other way round, the first
    // change would skip the rest.
    for (const auto& [key, value] : batch.sets()) any = put(key, value) || any;
    if (any) valuesChanged();
}

void MappedSettingsStore::deleteKey(std::string_view key) {
    const auto it = find(key);
    // Deleting an absent key is no change, so nothing is written and no listener is told.
    if (it == values_.end()) return;
    values_.erase(it);
    valuesChanged();
}

void MappedSettingsStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    valuesChanged();
}

// --- FileSettingsStore ---

FileSettingsStore::FileSettingsStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) { load(); }

fs::path FileSettingsStore::withSuffix(const char* suffix) const {
    fs::path path = file_;
    // Appends to the file name, where /= would add a path component, so the new path stays in the
    // same directory as the file.
    path += suffix;
    return path;
}

fs::path FileSettingsStore::damagedFile() const {
    fs::path kept = withSuffix(".damaged");
    std::error_code ec;
    // symlink_status looks at a link itself, so even a dangling link counts as a taken name. With
    // .damaged and .damaged.2 present the result ends in .damaged.3.
    for (int n = 2; fs::exists(fs::symlink_status(kept, ec)); ++n) kept = withSuffix((".damaged." + std::to_string(n)).c_str());
    return kept;
}

void FileSettingsStore::load() {
    const fs::path tmp = tmpFile();
    const ReadResult main = readSettingsFile(file_);
    std::error_code ec;

    // A missing file comes here too, with empty values, so the temporary file of a first write
    // that was never renamed is discarded as well.
    if (main.kind != ReadResult::Kind::Damaged) {
        replaceValues(main.values);
        // The file is intact, so any temporary file is a write whose rename never happened: the
        // values from before it are the ones that count.
        if (fs::exists(fs::symlink_status(tmp, ec))) {
            fs::remove(tmp, ec);
            log_.info("settings: discarded unfinished write " + tmp.string());
        }
        return;
    }

    std::string line = "settings: " + file_.string() + " is damaged (" + main.problem + ")";
    // Moved away before the recovery below, whose rename to the same name would replace it.
    const fs::path kept = damagedFile();
    const std::error_code keepError = renameSynced(file_, kept);

    // Only a completed write leaves a valid temporary file; its rename is all that is missing.
    ReadResult fromTmp = readSettingsFile(tmp);
    if (fromTmp.kind == ReadResult::Kind::Valid) {
        replaceValues(std::move(fromTmp.values));
        line += "; recovered from " + tmp.string();
        // The recovered values are then in memory but not under the real name, so the next save
        // has to write them.
        if (renameSynced(tmp, file_)) unsaved_ = true;
    } else {
        line += "; starting with empty values";
        fs::remove(tmp, ec);
    }
    if (keepError)
        line += "; could not keep the damaged file (" + keepError.message() + ")";
    else
        line += "; the damaged file is kept as " + kept.string();
    log_.error(line);
}

void FileSettingsStore::changed() { write(); }

void FileSettingsStore::save() {
    if (unsaved_) write();
}

std::error_code FileSettingsStore::commit(const fs::path& tmp, const fs::path& file) { return renameSynced(tmp, file); }

void FileSettingsStore::write() {
    const fs::path tmp = tmpFile();
    std::error_code error;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
    // Each step runs only when the ones before it succeeded, so a partly written temporary file
    // does not replace the real one.
    if (!error) error = writeSynced(tmp, settingsFileText(values()));
    if (!error) error = commit(tmp, file_);
    if (!error) {
        // The flag still tells of the earlier failure here, so the recovery is logged once before
        // it is cleared.
        if (unsaved_) log_.info("settings: saved " + file_.string() + " again");
        unsaved_ = false;
        return;
    }
    std::error_code ignored;
    // Uses its own error code, so the message below names the failure that stopped the write.
    fs::remove(tmp, ignored);
    // One line per failing spell rather than one per change.
    if (!unsaved_) log_.error("settings: could not save " + file_.string() + " (" + error.message() + ")");
    unsaved_ = true;
}

}  // namespace engine
