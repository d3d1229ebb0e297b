#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "services/LocalStore.h"

namespace tools {

// The game as the economy harness runs it, headless: the player's file store in `storeFile`, the
// main menu with its shop, video tab, daily rewards and coin packs, the local store of
// `configFolder` (every purchase paid), and a bare level at every build index carrying the offer
// of a lost level. The player's confirmations of purchases are always yes.
class EconomyGame {
public:
    EconomyGame(const std::filesystem::path& storeFile, const std::filesystem::path& configFolder);
    ~EconomyGame();

    engine::Engine engine;
    engine::HeadlessBackend backend{engine};

    // Opens the main menu and lets the store deliver what it holds (what an earlier run left paid);
    // false when the store still holds a paid purchase after `seconds`.
    bool startAndSettle(double seconds = 3);

    // The local store's settings for the harness: the six packs, answers after `latencySeconds`.
    static void writeCatalog(const std::filesystem::path& configFolder, double latencySeconds);

private:
    std::unique_ptr<services::PurchaseConfirmation> yes_;
};

// The player the economy harness kills: opens the game on `storeFile`, then, step after step, buys
// boosters in the shop, coin packs from the store, watches videos, claims the daily reward (moving
// the wall clock on 23 hours) and skips levels, journaling each step before and after. Returns only
// when the journal cannot be written (2) or a step does not finish (3).
int runEconomyPlayer(const std::filesystem::path& storeFile, const std::filesystem::path& configFolder,
                     const std::filesystem::path& journalFile, uint64_t seed);

}  // namespace tools
