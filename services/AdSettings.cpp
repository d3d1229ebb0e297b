/*
 * Reads the advertising settings from JSON, checks them field by field and holds the one set the
 * program runs with. The path is read, which applies a file over the built-in values, then use,
 * which installs the result for inUse to hand out. A bad field costs only itself: it is reported
 * and the rest still apply.
 */
#include "services/AdSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/Log.h"

namespace {

// Created on first call with the built-in values, so inUse works even before use has been called.
AdSettings& running() {
    static AdSettings settings;
    return settings;
}

// The characters are taken as unsigned because std::isdigit is undefined for negative values,
// which a plain char can hold.
bool isDigits(const std::string& s, size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool isHex(const std::string& s, size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Ad units are opaque to the game, but they go into every request: printable, no spaces, bounded.
bool isUnit(const std::string& s) {
    // Accepts 1 to 200 bytes of visible ASCII; control characters, DEL and the bytes of accented
    // letters fail too.
    return !s.empty() && s.size() <= 200 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

std::vector<std::string> AdSettings::apply(const nlohmann::json& json) {
    std::vector<std::string> refused;
    // Anything but an object, an array for example, changes no field.
    if (!json.is_object()) return {"not a JSON object"};
    struct Text {
        const char* name;
        std::string* value;
        bool (*valid)(const std::string&);
        const char* rule;
    };
    // Each entry points at a field of this object, so an accepted value is written straight
    // through the table. A new text setting needs one line here with its check and the wording for
    // a refusal.
    const Text texts[] = {
        {"openAppUnit", &openAppUnit, isUnit, "an ad unit"},
        {"bannerUnit", &bannerUnit, isUnit, "an ad unit"},
        {"interstitialUnit", &interstitialUnit, isUnit, "an ad unit"},
        {"rewardedInterstitialUnit", &rewardedInterstitialUnit, isUnit, "an ad unit"},
        {"rewardedUnit", &rewardedUnit, isUnit, "an ad unit"},
        {"secondNetworkGameId", &secondNetworkGameId, [](const std::string& s) { return isDigits(s, 7); }, "seven digits"},
        {"testDeviceId", &testDeviceId, [](const std::string& s) { return isHex(s, 32); }, "32 hexadecimal digits"},
        {"requestKeyword", &requestKeyword, isUnit, "a word"},
    };
    struct Number {
        const char* name;
        double* value;
        double low, high;
    };
    // Both bounds are allowed values: a fillRate of 1 passes, 1.5 is refused and leaves the field
    // as it was.
    const Number numbers[] = {{"fillRate", &fillRate, 0, 1},           {"loadLatency", &loadLatency, 0, 600},
                              {"loadFailureRate", &loadFailureRate, 0, 1}, {"showFailureRate", &showFailureRate, 0, 1},
                              {"earlyCloseRate", &earlyCloseRate, 0, 1}, {"adSeconds", &adSeconds, 0.1, 600}};
    for (const auto& [key, value] : json.items()) {
        if (key == "testMode") {
            if (value.is_boolean())
                testMode = value.get<bool>();
            else
                refused.push_back(key + ": not true or false");
            continue;
        }
        // The key is captured under a new name because C++17 lambdas cannot capture a structured
        // binding directly.
        if (const auto* t = std::find_if(std::begin(texts), std::end(texts), [&key = key](const Text& f) { return key == f.name; });
            t != std::end(texts)) {
            // The type is tested first, since get throws on a JSON value that is not a string.
            if (value.is_string() && t->valid(value.get<std::string>()))
                *t->value = value.get<std::string>();
            else
                refused.push_back(key + ": not " + t->rule);
            continue;
        }
        if (const auto* n = std::find_if(std::begin(numbers), std::end(numbers), [&key = key](const Number& f) { return key == f.name; });
            n != std::end(numbers)) {
            if (value.is_number() && value.get<double>() >= n->low && value.get<double>() <= n->high)
                *n->value = value.get<double>();
            else
                refused.push_back(key + ": not a number from " + nlohmann::json(n->low).dump() + " to " + nlohmann::json(n->high).dump());
            continue;
        }
        refused.push_back(key + ": unknown setting");
    }
    return refused;
}

AdSettings AdSettings::read(const std::filesystem::path& file, engine::Log& log) {
    AdSettings settings;
    std::ifstream in(file);
    if (!in) return settings;
    // With exceptions off, broken JSON yields a discarded value; apply sees no object in it, so it
    // ends as one warning and the built-in values.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    for (const auto& problem : settings.apply(json)) log.warning(file.string() + ": " + problem + "; the built-in value stays");
    return settings;
}

// Replaces the contents in place: a reference from inUse stays valid but shows the new values.
void AdSettings::use(AdSettings settings) { running() = std::move(settings); }

const AdSettings& AdSettings::inUse() { return running(); }
