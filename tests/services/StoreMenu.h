#pragma once
#include <gtest/gtest.h>
// The main menu with the local services of a run, from a catalog and manifest written for the test.
#include <filesystem>
#include <fstream>
#include <string>

#include "services/LocalPlatform.h"
#include "tests/progression/MenuScene.h"

namespace storetest {

// A folder of build settings holding `store` as store.json and `update` as update.json.
inline std::filesystem::path configFolder(const std::string& name, const std::string& store, const std::string& update = "") {
    // One folder per test: the tests of a suite run side by side.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("chainfall-" + name + "-" + (test ? std::string(test->name()) : std::string()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "store.json") << store;
    if (!update.empty()) std::ofstream(folder / "update.json") << update;
    return folder;
}

inline const std::string catalog =
    R"({"latencySeconds": 0.5, "pendingSeconds": 5, "products": {"coins200": "$0.99", "coins420": "$1.99",
        "coins900": "$3.99", "coins2000": "$7.99", "coins12000": "$39.99", "coins75000": "$199.99"}})";

struct StoreMenu : menustest::MenuScene {
    explicit StoreMenu(services::LocalPlatform platform) { platform.install(engine); }
    // The main menu, started, with the privacy policy accepted and the store initialised.
    void openMenu() {
        store().setInt(keys::PrivacyPolicy, 1);
        open("Start");
        backend.advance(1.5);
    }
    int coins() { return store().getInt(keys::Coins); }
    // A pack bought through the coin menu and the purchase sheet.
    void buy(const std::string& pack, bool confirm = true) {
        if (!shown("Coin Menu")) tap("Coins Button");
        tap(pack + " Button");
        ASSERT_TRUE(shown("Store Confirm")) << "the purchase sheet asks first";
        tap(confirm ? "Store Buy Button" : "Store Cancel Button");
        backend.advance(1);
    }
};

}  // namespace storetest
