/*
 * Writes the journal of a store's changes and later decides from it whether the values found after
 * a kill are allowed. The line builders and the checker share one format: a JSON array with the
 * kind first, then the step, then the key and value where the kind has them. The checker replays
 * the changes through the same applyChange that the writer uses for its own expectation, so both
 * sides agree on what a change means.
 */
#include "tools/storekill/StoreJournal.h"

#include <nlohmann/json.hpp>

#include "engine/Excerpt.h"

namespace tools {

using nlohmann::json;

namespace {

json valueJson(const engine::MappedSettingsStore::Value& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

std::optional<engine::MappedSettingsStore::Value> valueFrom(const json& j) {
    if (j.is_string()) return j.get<std::string>();
    // Fractions, booleans, null and nested values give nullopt, since a store value here is read
    // back only as a string or an int.
    if (j.is_number_integer()) return j.get<int>();
    return std::nullopt;
}

// Dumping without indentation escapes line breaks inside strings, so a newline ends an entry and
// nothing else. Invalid UTF-8 is replaced, where the default handler would throw.
std::string line(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

std::string describe(const StoreValues& values) {
    json j = json::object();
    for (const auto& [key, value] : values) j[key] = valueJson(value);
    return engine::excerpt(j.dump(-1, ' ', false, json::error_handler_t::replace), 300);
}

}  // namespace

void applyChange(StoreValues& values, const StoreChange& change) {
    switch (change.kind) {
    case StoreChange::Kind::Set: values.insert_or_assign(change.key, change.value); break;
    case StoreChange::Kind::Delete: values.erase(change.key); break;
    case StoreChange::Kind::Clear: values.clear(); break;
    }
}

namespace journal {

std::string baseLine(const StoreValues& values) {
    json object = json::object();
    for (const auto& [key, value] : values) object[key] = valueJson(value);
    return line(json::array({"base", object}));
}

std::string changeLine(int step, const StoreChange& change) {
    switch (change.kind) {
    case StoreChange::Kind::Set: return line(json::array({"set", step, change.key, valueJson(change.value)}));
    case StoreChange::Kind::Delete: return line(json::array({"delete", step, change.key}));
    case StoreChange::Kind::Clear: return line(json::array({"clear", step}));
    }
    return {};
}

std::string outcomeLine(int step, bool saved) { return line(json::array({saved ? "saved" : "unsaved", step})); }

Verdict check(std::string_view journalText, const StoreValues& before, const StoreValues& loaded) {
    Verdict verdict;
    // `current` follows every change, `durable` catches up only at a saved outcome. If coins go
    // from 5 to 7 unsaved and then to 9 saved, `durable` steps from 5 straight to 9.
    StoreValues durable = before, current = before;
    int pending = 0;  // the step begun and not yet answered; steps count from 1
    const auto fail = [&verdict](std::string what) {
        verdict.problem = std::move(what);
        return verdict;
    };
    size_t from = 0;
    bool based = false;
    while (from < journalText.size()) {
        const size_t end = journalText.find('\n', from);
        if (end == std::string_view::npos) break;  // torn by the kill: never acted on
        // With exceptions off, bad JSON gives a discarded value, which is not an array and so
        // fails the next test.
        const json entry = json::parse(journalText.substr(from, end - from), nullptr, false);
        from = end + 1;
        if (!entry.is_array() || entry.empty() || !entry[0].is_string()) return fail("journal line is not an entry");
        const std::string kind = entry[0];
        // Accepted once only; a second base line falls through and is refused because its second
        // element is not an integer step.
        if (kind == "base" && entry.size() == 2 && entry[1].is_object() && !based) {
            StoreValues base;
            for (const auto& [key, value] : entry[1].items())
                if (auto v = valueFrom(value)) base.emplace(key, *v);
            if (base != before)
                return fail("the writer opened the store with " + describe(base) + ", not the " + describe(before) +
                            " it held before");
            based = true;
            continue;
        }
        if (!based || entry.size() < 2 || !entry[1].is_number_integer()) return fail("journal has no base or a bad step");
        const int step = entry[1];
        if (kind == "saved" || kind == "unsaved") {
            if (pending == 0 || pending != step) return fail("journal answers a step it never began");
            pending = 0;
            if (kind == "saved") {
                // A save covers the whole store, so changes that went unsaved earlier become
                // durable with it.
                durable = current;
                ++verdict.saved;
            } else {
                ++verdict.unsaved;
            }
            continue;
        }
        // One change at a time may be open, which leaves at most one in flight at the end.
        if (pending != 0) return fail("journal begins a step before the last was answered");
        StoreChange change;
        if (kind == "set" && entry.size() == 4 && entry[2].is_string() && valueFrom(entry[3])) {
            change = {StoreChange::Kind::Set, entry[2], *valueFrom(entry[3])};
        } else if (kind == "delete" && entry.size() == 3 && entry[2].is_string()) {
            change = {StoreChange::Kind::Delete, entry[2], 0};
        } else if (kind == "clear") {
            change.kind = StoreChange::Kind::Clear;
        } else {
            return fail("journal line is not an entry");
        }
        applyChange(current, change);
        pending = step;
    }
    verdict.inFlight = pending != 0;
    // Tested first, so a change in flight that alters nothing, such as deleting an absent key,
    // counts as not taken.
    if (loaded == durable) return verdict;
    if (pending != 0 && loaded == current) {
        verdict.tookInFlight = true;
        return verdict;
    }
    return fail("the store holds " + describe(loaded) + ", but the last saved values were " + describe(durable) +
                (pending != 0 ? " and the change in flight would give " + describe(current) : std::string()));
}

}  // namespace journal

}  // namespace tools
