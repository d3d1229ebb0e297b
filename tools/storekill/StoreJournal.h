#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingsStore.h"

namespace tools {

using StoreValues = engine::MappedSettingsStore::Values;

// One change a writer makes to a settings store.
struct StoreChange {
    enum class Kind { Set, Delete, Clear };
    Kind kind = Kind::Set;
    std::string key;
    engine::MappedSettingsStore::Value value;
};

void applyChange(StoreValues& values, const StoreChange& change);

// What a writer did to a store, as it went: the values it started from, each change before it is
// made, and after it whether the store saved it. One JSON line each, appended with one write, so a
// kill leaves at most the last line torn.
namespace journal {

std::string baseLine(const StoreValues& values);
std::string changeLine(int step, const StoreChange& change);
std::string outcomeLine(int step, bool saved);

// What a store may hold after the writer was killed at any moment: the values after the last
// saved change, or after the change in flight (written whole or not at all). `before` is what the
// store held when the writer started; the journal's base must agree, and stands for it when the
// kill came before the writer wrote a line.
struct Verdict {
    std::optional<std::string> problem;  // set when the store holds neither
    int saved = 0, unsaved = 0;          // changes the writer saw saved and not saved
    bool inFlight = false;               // a change was begun and its outcome never written
    bool tookInFlight = false;           // … and the store holds its values
};
Verdict check(std::string_view journalText, const StoreValues& before, const StoreValues& loaded);

}  // namespace journal

}  // namespace tools
