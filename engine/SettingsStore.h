#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Listeners.h"

namespace engine {

class Log;

using SettingsValue = std::variant<int, std::string>;

// Sets that belong together (a price paid and the booster it bought): a store commits them at once,
// so a crash leaves all of them or none.
class SettingsBatch {
public:
    SettingsBatch& setInt(std::string_view key, int value) { return set(key, value); }
    SettingsBatch& setString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }
    // The value this batch sets for `key`, or null when it sets none.
    const SettingsValue* find(std::string_view key) const;
    bool empty() const { return sets_.empty(); }
    const std::vector<std::pair<std::string, SettingsValue>>& sets() const { return sets_; }

private:
    SettingsBatch& set(std::string_view key, SettingsValue value);
    std::vector<std::pair<std::string, SettingsValue>> sets_;  // in order, one per key
};

// Everything the game remembers between launches: integers and texts by key. A key holds either an
// integer or a text; asking for the other kind gives the missing value.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int getInt(std::string_view key, int missing = 0) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual std::string getString(std::string_view key, std::string_view missing = "") const = 0;
    // Texts are UTF-8; broken byte sequences are kept as U+FFFD so every text can be written out.
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Every set of the batch, made at once: one write for a store that keeps a file.
    virtual void setAll(const SettingsBatch& batch) = 0;
    virtual void save() = 0;  // make all changes durable

    // Told after every change of the values (a set, a batch, a deletion), in the order added, until
    // removed by the id given: a screen that shows a stored value follows it so.
    uint64_t addChangeListener(std::function<void()> listener) { return changeListeners_.add(std::move(listener)); }
    void removeChangeListener(uint64_t id) { changeListeners_.remove(id); }

protected:
    void tellChange() const { changeListeners_.tell(); }

private:
    Listeners<> changeListeners_;
};

// The value keeping shared by every store; a store only decides what happens after a change.
class MappedSettingsStore : public SettingsStore {
public:
    using Value = SettingsValue;
    using Values = std::map<std::string, Value, std::less<>>;

    int getInt(std::string_view key, int missing = 0) const override;
    void setInt(std::string_view key, int value) override;
    std::string getString(std::string_view key, std::string_view missing = "") const override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void setAll(const SettingsBatch& batch) override;

    // Every key and its value, in key order: what tools show of a store.
    const Values& values() const { return values_; }

protected:
    MappedSettingsStore() = default;
    // Called after every call that really changed the values (setting an equal value is not a change).
    virtual void changed() {}
    // `changed`, then the change listeners.
    void valuesChanged() {
        changed();
        tellChange();
    }
    void replaceValues(Values values) { values_ = std::move(values); }

private:
    Values::const_iterator find(std::string_view key) const;
    // True when the values really changed.
    bool put(std::string_view key, Value value);

    Values values_;
};

// The text of the file store's file, and back: what `settingsFileText` writes,
// `readSettingsFileText` reads as the same values. A text it cannot read gives no values and says
// why in `problem`.
std::string settingsFileText(const MappedSettingsStore::Values& values);
std::optional<MappedSettingsStore::Values> readSettingsFileText(std::string_view text, std::string& problem);

// Keeps values for one run only; for tests and tools.
class MemorySettingsStore final : public MappedSettingsStore {
public:
    void save() override {}
};

// The game's store: one JSON file, rewritten in full and atomically on every change (a batch is one
// change), so a crash at any moment leaves either the old or the new values. A damaged file is set aside as
// `<file>.damaged` and never stops the game.
class FileSettingsStore : public MappedSettingsStore {
public:
    FileSettingsStore(std::filesystem::path file, Log& log);
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    // Every change is already written; this only retries after a write that failed.
    void save() override;

    const std::filesystem::path& file() const { return file_; }
    // The last write failed: the file holds older values than the store (a full disk, a read-only
    // folder); the next change or `save` tries again.
    bool unsaved() const { return unsaved_; }
    std::filesystem::path tmpFile() const { return withSuffix(".tmp"); }
    // Where a damaged file is kept: `<file>.damaged`, or `.damaged.2`, `.3`, … when earlier damaged
    // files are there already, so that none of them is ever overwritten.
    std::filesystem::path damagedFile() const;

protected:
    void changed() override;
    // Puts the completely written and synced temporary file in place of the real one. Tests override
    // it to stop the write right before the rename, as a crash would.
    virtual std::error_code commit(const std::filesystem::path& tmp, const std::filesystem::path& file);

private:
    std::filesystem::path withSuffix(const char* suffix) const;
    void load();
    void write();

    std::filesystem::path file_;
    Log& log_;
    bool unsaved_ = false;  // the last write failed; the file holds older values
};

}  // namespace engine
