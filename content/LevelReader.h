#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

// Every problem found in one level file, each as "file: field.path: what is wrong", on one line.
// Past the first `maxListed` only their number is kept, so a hostile file cannot flood the log.
class Problems {
public:
    static constexpr size_t maxListed = 50;
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void add(std::string_view path, std::string_view what);
    // The problems listed, and a last line counting those left out.
    std::vector<std::string> list() const;
    bool empty() const { return list_.empty(); }

private:
    std::string file_;
    std::vector<std::string> list_;
    size_t unlisted_ = 0;
};

// "a string (\"3\")", "the number 2.5": how a wrong value is named in a message (texts shortened).
std::string describe(const nlohmann::json& value);
// The closest name (few edits away) to a misspelled one, or empty.
std::string closestName(std::string_view wrong, const std::vector<std::string>& names);

// One name per value of an enumeration, in value order: enumerations are written by name.
template <class E>
using EnumNames = std::vector<std::pair<E, std::string>>;

// Reads the fields of one JSON object: each read takes its key (a value left out keeps what the
// target holds, its start value), and `finish` reports every key that no read took. A read answers
// true when the key was there and its value accepted; a wrong value is reported and leaves the
// target unchanged, so later checks see the start value.
class ObjectReader {
public:
    ObjectReader(Problems& problems, const nlohmann::json& object, std::string path);
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view key) const;
    Problems& problems() { return problems_; }

    // The raw value of `key`, marked as taken; null when left out.
    const nlohmann::json* take(std::string_view key);
    bool has(std::string_view key) const;

    bool boolean(std::string_view key, bool& out);
    bool integer(std::string_view key, int& out, int min, int max);
    // `min` is allowed unless `minExclusive`.
    bool number(std::string_view key, float& out, float min, float max, bool minExclusive = false);
    bool text(std::string_view key, std::string& out);
    // A list of template ids (non-empty strings).
    bool textList(std::string_view key, std::vector<std::string>& out);
    // A list of integers, each from `min` to `max`; `maxEntries` < 0 for no limit on the length.
    bool integerList(std::string_view key, std::vector<int>& out, int min, int max, int maxEntries = -1);

    template <class E>
    bool enumeration(std::string_view key, E& out, const EnumNames<E>& names) {
        const nlohmann::json* v = take(key);
        if (!v) return false;
        if (v->is_string())
            for (const auto& [value, name] : names)
                if (name == v->get_ref<const std::string&>()) {
                    out = value;
                    return true;
                }
        std::vector<std::string> allowed;
        for (const auto& n : names) allowed.push_back(n.second);
        wrongName(key, *v, allowed);
        return false;
    }

    // Reports keys no read took, with the nearest known name when one is close.
    void finish();

private:
    void wrongName(std::string_view key, const nlohmann::json& value, const std::vector<std::string>& allowed);

    Problems& problems_;
    const nlohmann::json& object_;
    std::string path_;
    std::vector<std::string> taken_;
};

}  // namespace content
