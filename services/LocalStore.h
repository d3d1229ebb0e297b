#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/StoreService.h"

namespace engine {
class Log;
class SettingsStore;
}  // namespace engine

namespace services {

// How the local store answers a confirmed purchase.
enum class LocalStoreMode { Success, Failure, Cancel, Pending, Offline };

// The local store's catalog and behaviour: a setting of the build (config/store.json).
struct LocalStoreSettings {
    std::map<std::string, std::string, std::less<>> prices;  // product id → price text
    LocalStoreMode mode = LocalStoreMode::Success;
    double latencySeconds = 0.5;  // initialisation and every answer
    double pendingSeconds = 5;    // a pending purchase completes this long after the store starts or it was made

    // The settings of `file`; a missing file gives an empty catalog, a bad value keeps its default
    // with a log line.
    static LocalStoreSettings read(const std::filesystem::path& file, engine::Log& log);
    // False for a text that names no mode.
    static bool parseMode(std::string_view text, LocalStoreMode& mode);
};

// Asks the player to confirm a purchase, as the platform's purchase sheet does.
class PurchaseConfirmation {
public:
    virtual ~PurchaseConfirmation() = default;
    virtual void ask(const StoreProduct& product, std::function<void(bool confirmed)> answer) = 0;
};

// The store of this build: the catalog's products, a confirmation by the player, and purchases
// that succeed, fail, are cancelled or wait before they complete, as its mode says. Paid purchases
// are kept in the player's store until the game has processed them, so that one made in an
// earlier run, or while no listener was there, is delivered later. Answers come from routines on
// the engine clock, on the main thread, after the latency.
class LocalStore : public engine::Component, public StoreService, public StoreController {
public:
    static inline LocalStore* instance = nullptr;
    static constexpr const char* transactionsKey = "StoreTransactions";

    LocalStoreSettings settings;
    PurchaseConfirmation* confirmation = nullptr;

    struct Transaction {
        std::string id, product;
        bool paid = false;  // false: pending
    };

    void awake() override;
    void onDestroy() override;

    void Initialize(StoreListener& listener, std::vector<std::string> consumableIds) override;
    void Detach(StoreListener& listener) override;
    const StoreProduct* product(std::string_view id) const override;
    void InitiatePurchase(std::string_view id) override;

    // Every purchase not yet processed by the game, oldest first.
    std::vector<Transaction> transactions() const;

private:
    void initialise();
    void confirmed(const StoreProduct& product);
    void fail(const StoreProduct& product, PurchaseFailureReason reason, std::string_view message);
    void completeLater(const std::string& transactionId, double delay);
    void deliverPaid();
    void save(const std::vector<Transaction>& all, int next);

    StoreListener* listener_ = nullptr;
    std::vector<std::string> wanted_;
    std::map<std::string, StoreProduct, std::less<>> products_;
    bool initialised_ = false;
    bool asking_ = false;
};

}  // namespace services
