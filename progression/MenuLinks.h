#pragma once
#include <filesystem>
#include <string>

namespace engine {
class Log;
}

// The web addresses the main menu opens. They are settings of the build, read from
// config/links.json (see config/README.md); a missing file keeps the built-in ones.
struct MenuLinks {
    std::string privacyPolicy = "https://chainfall.example/privacy";
    // The store's page of one app is this address followed by the application identifier.
    std::string storeDetails = "https://play.google.com/store/apps/details?id=";
    std::string applicationId = "com.chainfall.game";
    std::string developerPage = "https://play.google.com/store/apps/developer?id=Chainfall";

    std::string rateAddress() const { return storeDetails + applicationId; }

    // The links of `file`; a value that is not a web address (or, for the identifier, not an
    // identifier) keeps its built-in one, with a log line saying why.
    static MenuLinks read(const std::filesystem::path& file, engine::Log& log);

    // The links the menus of this run open.
    static void use(MenuLinks links);
    static const MenuLinks& inUse();
};
