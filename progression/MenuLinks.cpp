/*
 * Reads the menu's links from a JSON file and holds the set in use for the whole run. read()
 * begins with the built-in values and overwrites just those that pass their check, so it returns a
 * complete set whatever the file holds. use() stores a set in the one static copy, which inUse()
 * hands out by reference.
 */
#include "progression/MenuLinks.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

// Made on the first call with the built-in links, so inUse() works before use() has been called.
MenuLinks& running() {
    static MenuLinks links;
    return links;
}

// Only http and https addresses without spaces or control characters reach the system's opener,
// so that the file cannot make it start a program or open a local file.
bool isWebAddress(const std::string& s) {
    const bool scheme = s.starts_with("https://") || s.starts_with("http://");
    return scheme && s.size() <= 2048 &&
           std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

// The identifier is appended to a store address, so characters such as & or # that would change
// the query are refused.
bool isApplicationId(const std::string& s) {
    return !s.empty() && s.size() <= 255 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

}  // namespace

MenuLinks MenuLinks::read(const std::filesystem::path& file, engine::Log& log) {
    MenuLinks links;
    std::ifstream in(file);
    if (!in) return links;
    // With exceptions off, broken JSON yields a discarded value, which is not an object and so
    // meets the same warning.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    const std::string where = file.string() + ": ";
    if (!json.is_object()) {
        log.warning(where + "not a JSON object; the built-in links stay");
        return links;
    }
    struct Field {
        const char* name;
        std::string* value;
        bool (*valid)(const std::string&);
    };
    const Field fields[] = {{"privacyPolicy", &links.privacyPolicy, isWebAddress},
                            {"storeDetails", &links.storeDetails, isWebAddress},
                            {"applicationId", &links.applicationId, isApplicationId},
                            {"developerPage", &links.developerPage, isWebAddress}};
    for (const auto& [key, value] : json.items()) {
        const auto* field = std::find_if(std::begin(fields), std::end(fields), [&key = key](const Field& f) { return key == f.name; });
        if (field == std::end(fields)) {
            log.warning(where + key + ": unknown setting");
            continue;
        }
        // The type is tested first, because reading a number or null as a string throws.
        if (!value.is_string() || !field->valid(value.get<std::string>())) {
            log.warning(where + key + ": not a valid " + (field->valid == isApplicationId ? "identifier" : "http or https address") +
                        "; the built-in one stays");
            continue;
        }
        *field->value = value.get<std::string>();
    }
    return links;
}

void MenuLinks::use(MenuLinks links) { running() = std::move(links); }

const MenuLinks& MenuLinks::inUse() { return running(); }
