#pragma once
#include <string>
#include <string_view>
#include <vector>

// The store-purchase service for consumable products, as the game calls it; a phone build puts
// the platform's store behind it, this build the local store.
namespace services {

struct StoreProduct {
    std::string id;
    std::string localizedPriceString;
    std::string transactionId;  // set on a purchase that is delivered
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    PaymentDeclined,
    UserCancelled,
    Unknown
};
enum class ProcessingResult { Complete, Pending };

const char* reasonName(InitializationFailureReason reason);
const char* reasonName(PurchaseFailureReason reason);

// What the store has once it is initialised: the products and the purchases.
class StoreController {
public:
    virtual ~StoreController() = default;
    // Null when the store has no such product.
    virtual const StoreProduct* product(std::string_view id) const = 0;
    virtual void InitiatePurchase(std::string_view id) = 0;
};

// Told what the store did; every call comes on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, std::string_view message) = 0;
    // A paid purchase; answering Pending keeps it with the store, which delivers it again later.
    virtual ProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason, std::string_view message) = 0;
};

class StoreService {
public:
    // The store of this run; null while there is none.
    static inline StoreService* current = nullptr;

    virtual ~StoreService() = default;
    // Registers the consumables and initialises; the listener hears the outcome and then every
    // purchase, including those still undelivered from earlier runs. One listener at a time.
    virtual void Initialize(StoreListener& listener, std::vector<std::string> consumableIds) = 0;
    // The listener goes away (its scene ends); purchases that complete meanwhile wait for the next.
    virtual void Detach(StoreListener& listener) = 0;
};

}  // namespace services
