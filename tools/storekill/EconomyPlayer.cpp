/*
 * Runs the game without a display on a file store and plays random economy steps, journaling each
 * one. EconomyGame wires settings, clock, scenes and the local store together, and
 * startAndSettle() opens the menu and waits until no paid purchase is pending. runEconomyPlayer()
 * then prepares a step, writes its op line, performs it, writes the ids of paid purchases and
 * finally the done line. That order lets a reader of the journal tell a finished step from one cut
 * short. The loop has no normal end: it runs until the process is killed or an error code is
 * returned.
 */
#include "tools/storekill/EconomyPlayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iostream>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "progression/CoinsMenuPlay.h"
#include "progression/DailyRewards.h"
#include "progression/GameData.h"
#include "progression/MenuScreens.h"
#include "progression/RewardVideoButton.h"
#include "progression/ShopCoins.h"
#include "progression/StartGame.h"
#include "services/BuyingConsumablesCoins.h"
#include "services/LocalPlatform.h"
#include "tools/storekill/EconomyBooks.h"
#include "tools/storekill/Killable.h"

namespace tools {

namespace fs = std::filesystem;

namespace {

// One past the last level, so the start scene does not collide with the levels at 1 to lastLevel.
constexpr int startIndex = progress::lastLevel + 1;

// The player taps "Buy" on every purchase sheet.
class AlwaysYes final : public services::PurchaseConfirmation {
public:
    // Answers before returning, so the purchase does not wait for a later frame.
    void ask(const services::StoreProduct&, std::function<void(bool)> answer) override { answer(true); }
};

// Needs LocalStore::instance to be set. Callers poll it until the game has taken delivery of every
// paid transaction.
bool holdsPaid() {
    for (const auto& t : services::LocalStore::instance->transactions())
        if (t.paid) return true;
    return false;
}

}  // namespace

EconomyGame::EconomyGame(const fs::path& storeFile, const fs::path& configFolder) : yes_(std::make_unique<AlwaysYes>()) {
    // The settings come first because the clock's starting time is read from them just below.
    engine.setSettings(std::make_unique<engine::FileSettingsStore>(storeFile, engine.log()));
    // The wall clock goes on from the last claim, so a claim is never dated before the one kept.
    const std::string claimed = engine.settings().getString(keys::RewardClaimDatetime);
    const auto last = engine::WallClock::parseIso(claimed);
    engine.wallClock().startAt(last ? *last : *engine::WallClock::parseIso("2026-01-01T08:00:00"));
    engine.scenes().add("Start", startIndex, progression::buildStartScene);
    engine.scenes().addRange(1, progress::lastLevel, [](int n) { return "Level " + std::to_string(n); },
                             [](engine::Scene& s) { s.createObject("Coins Offer")->addComponent<CoinsMenuPlay>(); });
    services::LocalPlatform{configFolder, {}, services::LocalStoreMode::Success, false}.install(engine);
    // The store gets a bare pointer while this object keeps ownership, which is why the destructor
    // takes it back.
    services::LocalStore::instance->confirmation = yes_.get();
}

// yes_ is the last member declared and so the first destroyed, ahead of the engine. Clearing the
// pointer here keeps the store from holding a dangling one during the rest of the teardown.
EconomyGame::~EconomyGame() {
    if (services::LocalStore::instance) services::LocalStore::instance->confirmation = nullptr;
}

// Advances the game a tenth of a second at a time, about thirty rounds with the default, and
// returns as soon as the store has settled. A scene that does not load gives false at once.
bool EconomyGame::startAndSettle(double seconds) {
    engine.settings().setInt(keys::PrivacyPolicy, 1);
    if (!engine.scenes().load("Start")) return false;
    for (double waited = 0; waited < seconds; waited += 0.1) {
        backend.advance(0.1);
        // In place of the menu's own purchase sheet, which takes its place when it starts.
        services::LocalStore::instance->confirmation = yes_.get();
        // The controller is tested first: until it exists the store has not started for the game,
        // and an empty list would not yet mean that everything was delivered.
        if (BuyingConsumablesCoins::m_StoreController && !holdsPaid()) return true;
    }
    return false;
}

void EconomyGame::writeCatalog(const fs::path& configFolder, double latencySeconds) {
    fs::create_directories(configFolder);
    nlohmann::json products = nlohmann::json::object();
    // These ids must match those in economy::packCoins(), which credits 0 coins for an id it does
    // not know.
    for (const char* id : {"coins200", "coins420", "coins900", "coins2000", "coins12000", "coins75000"}) products[id] = "$1";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // game is opened on this folder.
    std::ofstream(configFolder / "store.json")
        << nlohmann::json{{"mode", "success"}, {"latencySeconds", latencySeconds}, {"products", products}}.dump();
}

int runEconomyPlayer(const fs::path& storeFile, const fs::path& configFolder, const fs::path& journalFile, uint64_t seed) {
    // A plain descriptor has no buffer inside the process, so a line that was written outlasts
    // SIGKILL. O_APPEND adds to what the file already holds.
    const int journal = ::open(journalFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (journal < 0) {
        std::cerr << "economykill: cannot open the journal " << journalFile << '\n';
        return 2;
    }
    EconomyGame game(storeFile, configFolder);
    game.engine.log().setEcho(true);  // the player's log, in the harness's log file
    // Purchases left paid by an earlier run are delivered before step 1; otherwise the first pack
    // step would journal them as its own.
    if (!game.startAndSettle()) {
        std::cerr << "economykill: the store did not start or did not deliver\n";
        return 3;
    }
    std::mt19937_64 random(seed);
    // Gives 0 to n - 1; n must not be 0.
    const auto below = [&random](uint64_t n) { return static_cast<int>(random() % n); };
    // Lives across all steps, so each transaction id is journaled once, under the step that first
    // saw it paid.
    std::set<std::string> journaledPaid;

    const auto openShop = [&] {
        if (!ShopCoins::instance || !ShopCoins::instance->gameObject().activeInHierarchy()) StartGame::instance->Shop_Button();
    };
    for (int step = 1;; ++step) {
        EconomyOp op;
        // The bounds give 30 boosters, 25 packs, 20 videos, 15 daily claims and 10 skips in 100
        // rolls on average; a roll of 60 is a video.
        const int roll = below(100);
        op.kind = roll < 30   ? EconomyOp::Kind::Booster
                  : roll < 55 ? EconomyOp::Kind::Pack
                  : roll < 75 ? EconomyOp::Kind::Video
                  : roll < 90 ? EconomyOp::Kind::Daily
                              : EconomyOp::Kind::Skip;
        // The switch only chooses and prepares. The change itself waits in `act` until the op line
        // is in the journal.
        std::function<void()> act;
        switch (op.kind) {
            case EconomyOp::Kind::Booster: {
                openShop();
                ShopCoins& shop = *ShopCoins::instance;
                // Each row ties a stock key to its price and buy method. Prices are read from the
                // shop itself, so the journal names what this shop asks.
                const std::array<std::tuple<std::string_view, int, void (ShopCoins::*)()>, 6> items{{
                    {keys::SpecialShovelBoost, shop.amountNeededBuyShovel, &ShopCoins::AddSpecialShovel},
                    {keys::Special5Boost, shop.amountNeededBuy5, &ShopCoins::AddSpecial5},
                    {keys::SpecialHBoost, shop.amountNeededBuyH, &ShopCoins::AddSpecialH},
                    {keys::SpecialVBoost, shop.amountNeededBuyV, &ShopCoins::AddSpecialV},
                    {keys::SpecialBBoost, shop.amountNeededBuyB, &ShopCoins::AddSpecialB},
                    {keys::Special6Boost, shop.amountNeededBuy6, &ShopCoins::AddSpecial6},
                }};
                const auto& [key, price, buy] = items[static_cast<size_t>(below(items.size()))];
                op.key = key;
                op.price = price;
                // The method pointer is copied because `items` is gone by the time `act` runs.
                act = [&shop, buy = buy] { (shop.*buy)(); };
                break;
            }
            case EconomyOp::Kind::Pack: {
                BuyingConsumablesCoins& packs = *BuyingConsumablesCoins::instance;
                const std::array<std::pair<std::string*, void (BuyingConsumablesCoins::*)()>, 6> buttons{{
                    {&packs.coins_200Id, &BuyingConsumablesCoins::Buy200_Coins},
                    {&packs.coins_420Id, &BuyingConsumablesCoins::Buy420_Coins},
                    {&packs.coins_900Id, &BuyingConsumablesCoins::Buy900_Coins},
                    {&packs.coins_2000Id, &BuyingConsumablesCoins::Buy2000_Coins},
                    {&packs.coins_12000Id, &BuyingConsumablesCoins::Buy12000_Coins},
                    {&packs.coins_75000Id, &BuyingConsumablesCoins::Buy75000_Coins},
                }};
                const auto& [id, buy] = buttons[static_cast<size_t>(below(buttons.size()))];
                op.product = *id;
                act = [&packs, buy = buy] { (packs.*buy)(); };
                break;
            }
            case EconomyOp::Kind::Video: {
                openShop();
                if (ShopCoins::instance->VideoMenu) ShopCoins::instance->VideoMenu->setActive(true);
                // An id picked here must also be in the videoSeries table of the books, or
                // applyOp() expects no change from the step.
                op.series = RewardVideoButton::series[static_cast<size_t>(below(RewardVideoButton::series.size()))].id;
                // Calls the handler for a finished video directly, so no video has to play.
                act = [series = op.series] {
                    RewardVideoButton::instance->typeButton = series;
                    RewardVideoButton::instance->FinishedVideoAds();
                };
                break;
            }
            case EconomyOp::Kind::Daily: {
                engine::GameObject* panel = game.engine.activeScene().find("Daily Rewards");
                auto* rewards = panel ? panel->getComponent<DailyRewardSystem::DailyRewards>() : nullptr;
                if (!rewards) return 3;
                // Hours: 23 and one minute, so a claim at 08:00 is followed by one at 07:01 the
                // next day.
                game.engine.wallClock().move(23 + 1.0 / 60);
                // Taken after the move, and no frame runs between here and the claim, so the
                // journal and the game work from the same clock reading.
                op.time = engine::WallClock::toIso(game.engine.wallClock().now());
                act = [rewards] {
                    rewards->ActivateReward();
                    rewards->OnClaimButtonClick();
                };
                break;
            }
            case EconomyOp::Kind::Skip: {
                // Ranges from 1 to lastLevel - 1, so there is always a next level to open.
                op.level = 1 + below(progress::lastLevel - 1);
                if (!game.engine.scenes().load(op.level)) return 3;
                game.backend.step(2);
                act = [] { CoinsMenuPlay::instance->NextLevelButton(); };
                break;
            }
        }
        // Must come before act(): a kill after the change but before this line would leave the
        // store with a step the journal does not know.
        if (!writeAll(journal, economy::opLine(step, op))) return 2;
        act();
        if (op.kind == EconomyOp::Kind::Pack) {
            // The store took the money when the player said yes; the journal names each purchase.
            bool paid = false;
            // insert().second is true only for an id not seen before, so a transaction still
            // listed from earlier is not written again.
            for (const auto& t : services::LocalStore::instance->transactions())
                if (t.paid && journaledPaid.insert(t.id).second) {
                    if (!writeAll(journal, economy::paidLine(step, t.id))) return 2;
                    paid = true;
                }
            if (!paid) {
                std::cerr << "economykill: step " << step << ": the store took no money for " << op.product << '\n';
                return 3;
            }
            // Steps frames until the purchase is delivered, so a done line for a pack also means
            // that the store no longer holds it as paid. Gives up after some 600 frames.
            for (int frame = 0; holdsPaid(); ++frame) {
                if (frame > 600) return 3;
                game.backend.step();
            }
        }
        // A kill between act() and this line leaves the step in flight although the store may hold
        // it; economy::check() accepts it either way.
        if (!writeAll(journal, economy::doneLine(step))) return 2;
        if (op.kind == EconomyOp::Kind::Skip) {
            // The skip is already journaled as done. The pending level load is let through first,
            // then the main menu is opened again, because the other steps need its shop and daily
            // panel.
            for (int frame = 0; game.engine.scenes().loadPending(); ++frame) {
                if (frame > 600) return 3;
                game.backend.step();
            }
            if (!game.startAndSettle()) return 3;
        }
    }
}

}  // namespace tools
