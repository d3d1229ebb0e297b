/*
 * Checks the fields of a JSON object one by one and collects a readable message for whatever is
 * wrong, instead of stopping at the first fault. Each typed read fetches its value through `take`,
 * tests its type, then its range or entries, and writes the target only once that has passed.
 * Failures go to a `Problems` object held by reference, so several readers can add to one list.
 * `take` also records the requested keys, which `finish` compares with the keys present, so it has
 * to run after the last read.
 */
#include "content/LevelReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Excerpt.h"

namespace content {

using nlohmann::json;

// Keeps the order of discovery. With 53 problems, 50 are stored and `unlisted_` ends at 3, which
// `list` turns into a closing "and 3 more problems". The counter rises only once the list is full,
// so `empty` can look at the list alone.
void Problems::add(std::string_view path, std::string_view what) {
    if (list_.size() >= maxListed) {
        ++unlisted_;
        return;
    }
    std::string line = file_ + ": ";
    if (!path.empty()) line.append(path).append(": ");
    line.append(what);
    // Input is shortened where it is quoted; this keeps the line whole and on one line whatever slips by.
    list_.push_back(engine::excerpt(line, 2000));
}

std::vector<std::string> Problems::list() const {
    std::vector<std::string> all = list_;
    if (unlisted_ > 0)
        all.push_back(engine::excerpt(file_, 2000) + ": and " + std::to_string(unlisted_) + " more problems");
    return all;
}

std::string describe(const json& value) {
    switch (value.type()) {
    case json::value_t::string: return "a string (\"" + engine::excerpt(value.get_ref<const std::string&>()) + "\")";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::null: return "null";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "the number " + value.dump();
    }
}

namespace {

// Levenshtein distance ignoring case, kept in one row: before pass i, `row[j]` is the cost of
// turning the first i-1 letters of `a` into the first j of `b`. For "ab" and "b" the row goes from
// 0,1 to 1,1 and then 2,1, so the distance is 1.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value has to be saved before it is overwritten: it is the diagonal neighbour
            // of the next column.
            const size_t up = row[j];
            // `std::tolower` is undefined for negative values, which a plain char can hold for
            // non-ASCII bytes, hence the casts.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The value of an integer JSON number when it lies from `min` to `max`.
std::optional<int64_t> integerIn(const json& v, int64_t min, int64_t max) {
    // Unsigned numbers are compared as unsigned first, since 18446744073709551615 read as int64_t
    // would turn into -1 and could pass a range that includes it. A negative `max` is ruled out
    // before its cast, which would make it huge.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (max < 0 || u > static_cast<uint64_t>(max)) return std::nullopt;
        const auto s = static_cast<int64_t>(u);
        return s < min ? std::nullopt : std::optional<int64_t>(s);
    }
    const int64_t s = v.get<int64_t>();
    return s < min || s > max ? std::nullopt : std::optional<int64_t>(s);
}

std::string rangeText(int64_t min, int64_t max, const json& got) {
    return "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + got.dump();
}

// Whole bounds read as integers: "from 0 to 99", not "from 0.0 to 99.0".
std::string numberText(double v) {
    // The size test comes before the cast, so the value is sure to fit a long long. A fraction
    // such as 0.5 falls through and is written as JSON writes it.
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return json(v).dump();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace

// Returns an empty string when nothing is near enough; on a tie the earlier name in `names` wins.
// "boardWidht" has 10 letters, so 10 / 4 = 2 edits are allowed, just what its two swapped letters
// cost. Names of up to 7 letters get one edit.
std::string closestName(std::string_view wrong, const std::vector<std::string>& names) {
    // A quarter of the name's letters may be wrong: "boardWidht" finds "boardWidth", but
    // "VynGlassPanel" is not taken for "VynBasicPanel".
    const size_t allowed = std::max<size_t>(1, wrong.size() / 4);
    std::string best;
    // Starting one above the limit lets the single `<` below enforce both the limit and the best
    // match so far.
    size_t bestDistance = allowed + 1;
    for (const auto& n : names) {
        // Lengths further apart than that cannot match, and a long wrong name costs nothing.
        if (std::max(wrong.size(), n.size()) - std::min(wrong.size(), n.size()) > allowed) continue;
        const size_t d = editDistance(wrong, n);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

// Only the path is owned. The problem list and the JSON object are held by reference and must
// outlive the reader.
ObjectReader::ObjectReader(Problems& problems, const json& object, std::string path)
    : problems_(problems), object_(object), path_(std::move(path)) {}

// The key is shortened because `finish` passes keys straight from the input, of whatever length.
// At the root, where the path is empty, the key stands without a leading dot.
std::string ObjectReader::pathOf(std::string_view key) const {
    const std::string shown = engine::excerpt(key);
    return path_.empty() ? shown : path_ + "." + shown;
}

// The key is recorded even when it is absent: that is how `finish` can suggest the right name for
// a misspelled field. The pointer refers into the object itself, not to a copy.
const json* ObjectReader::take(std::string_view key) {
    taken_.emplace_back(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

// Does not mark the key as taken, so a key only tested here is still reported by `finish`.
bool ObjectReader::has(std::string_view key) const { return object_.contains(key); }

bool ObjectReader::boolean(std::string_view key, bool& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        problems_.add(pathOf(key), "expected true or false, got " + describe(*v));
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ObjectReader::integer(std::string_view key, int& out, int min, int max) {
    const json* v = take(key);
    if (!v) return false;
    // Goes by how the number is written: 3 passes, 3.0 is a floating-point value and is refused.
    if (!v->is_number_integer()) {
        problems_.add(pathOf(key), "expected an integer, got " + describe(*v));
        return false;
    }
    const auto value = integerIn(*v, min, max);
    if (!value) {
        problems_.add(pathOf(key), rangeText(min, max, *v));
        return false;
    }
    out = static_cast<int>(*value);
    return true;
}

bool ObjectReader::number(std::string_view key, float& out, float min, float max, bool minExclusive) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_number()) {
        problems_.add(pathOf(key), "expected a number, got " + describe(*v));
        return false;
    }
    const double value = v->get<double>();
    // Compared as double, before narrowing, so that a value like 1e300 is refused instead of
    // reaching the cast to float.
    if (value < min || value > max || (minExclusive && value == min)) {
        problems_.add(pathOf(key), std::string("must be ") + (minExclusive ? "above " : "from ") + numberText(min) +
                                       (minExclusive ? " and at most " : " to ") + numberText(max) + ", got " +
                                       v->dump());
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ObjectReader::text(std::string_view key, std::string& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_string()) {
        problems_.add(pathOf(key), "expected a text, got " + describe(*v));
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool ObjectReader::textList(std::string_view key, std::vector<std::string>& out) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_array()) {
        problems_.add(pathOf(key), "expected a list of template ids, got " + describe(*v));
        return false;
    }
    std::vector<std::string> values;
    bool ok = true;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        if (!e.is_string() || e.get_ref<const std::string&>().empty()) {
            problems_.add(pathOf(key) + "[" + std::to_string(i) + "]",
                          "expected a template id, got " + describe(e));
            ok = false;
        } else {
            values.push_back(e.get<std::string>());
        }
    }
    // All or nothing: one bad entry leaves the target as it was, though the loop still reports the
    // others. An empty list is accepted and empties the target.
    if (ok) out = std::move(values);
    return ok;
}

bool ObjectReader::integerList(std::string_view key, std::vector<int>& out, int min, int max, int maxEntries) {
    const json* v = take(key);
    if (!v) return false;
    if (!v->is_array()) {
        problems_.add(pathOf(key), "expected a list of integers, got " + describe(*v));
        return false;
    }
    // Checked ahead of the entries, so an overlong list gives one problem, not one for each bad
    // entry.
    if (maxEntries >= 0 && v->size() > static_cast<size_t>(maxEntries)) {
        problems_.add(pathOf(key), "has " + std::to_string(v->size()) + " entries, at most " +
                                       std::to_string(maxEntries) + " allowed");
        return false;
    }
    std::vector<int> values;
    bool ok = true;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        const std::string at = pathOf(key) + "[" + std::to_string(i) + "]";
        if (!e.is_number_integer()) {
            problems_.add(at, "expected an integer, got " + describe(e));
            ok = false;
        } else if (!integerIn(e, min, max)) {
            problems_.add(at, rangeText(min, max, e));
            ok = false;
        } else {
            // The range was checked against int bounds just above, so this conversion cannot lose
            // anything.
            values.push_back(e.get<int>());
        }
    }
    if (ok) out = std::move(values);
    return ok;
}

// Shared by the `enumeration` reads of every type, which pass just the names. A value that is not
// a string gets the list of names but no suggestion, having no spelling to compare.
void ObjectReader::wrongName(std::string_view key, const json& value, const std::vector<std::string>& allowed) {
    std::string what = value.is_string() ? "\"" + engine::excerpt(value.get_ref<const std::string&>()) + "\" is not one of " + joined(allowed)
                                         : "expected one of " + joined(allowed) + ", got " + describe(value);
    if (value.is_string())
        if (auto near = closestName(value.get_ref<const std::string&>(), allowed); !near.empty())
            what += " (did you mean " + near + "?)";
    problems_.add(pathOf(key), what);
}

void ObjectReader::finish() {
    for (const auto& [key, value] : object_.items()) {
        // Matches exactly, case included, while the suggestion ignores case: with "size" taken,
        // "Size" is unknown but is answered with "did you mean size?".
        if (std::find(taken_.begin(), taken_.end(), key) != taken_.end()) continue;
        std::string what = "unknown field";
        if (auto near = closestName(key, taken_); !near.empty()) what += " (did you mean " + near + "?)";
        problems_.add(pathOf(key), what);
    }
}

}  // namespace content
