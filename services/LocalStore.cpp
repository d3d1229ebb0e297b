/*
 * Simulates a store whose only lasting state is one JSON text in the player's settings, read again
 * for each operation and rewritten after each change. Initialize leads to `initialise`, which
 * matches the wanted ids with the catalog and then picks up purchases left from earlier. A new
 * purchase goes from InitiatePurchase through the confirmation to `confirmed`, which records it,
 * and reaches the listener through `deliverPaid`. A record leaves the list only when the listener
 * answers Complete, so anything interrupted before that is offered again.
 */
#include "services/LocalStore.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SmallFile.h"
#include "engine/SettingsStore.h"

namespace services {

namespace {

// The decoded record. `next` is the count for the next transaction id and starts at 1.
struct Saved {
    std::vector<LocalStore::Transaction> all;
    int next = 1;
};

// The purchases kept in the player's store; a damaged record is logged and read as empty.
Saved load(const engine::SettingsStore& store, engine::Log& log) {
    Saved saved;
    const std::string text = store.getString(LocalStore::transactionsKey);
    if (text.empty()) return saved;
    // With exceptions off, broken text gives a discarded value, which fails the object test below
    // just as a wrong type does.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.value("transactions", nlohmann::json()).is_array()) {
        log.error(std::string("store: ") + LocalStore::transactionsKey + " is damaged; its purchases are lost");
        return saved;
    }
    // Each field is taken only when it has its own type: a damaged field is left out, never thrown.
    const auto field = [](const nlohmann::json& t, const char* name) {
        const auto it = t.find(name);
        return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The upper limit keeps the cast to int in range; a count outside 1 to INT_MAX - 1 is ignored
    // and 1 stays.
    if (const auto next = json.find("next"); next != json.end() && next->is_number_integer() &&
                                              next->get<int64_t>() >= 1 && next->get<int64_t>() < INT_MAX)
        saved.next = static_cast<int>(next->get<int64_t>());
    for (const auto& t : json["transactions"]) {
        // An entry without an id or product cannot be delivered or consumed, so it is skipped and
        // the others are kept. A missing or mistyped `paid` reads as pending.
        if (!t.is_object() || field(t, "id").empty() || field(t, "product").empty()) continue;
        const auto paid = t.find("paid");
        saved.all.push_back({field(t, "id"), field(t, "product"), paid != t.end() && paid->is_boolean() && paid->get<bool>()});
    }
    return saved;
}

// A transaction id no earlier purchase has had, even when the store's own list (and with it the
// count) was lost while the game's record of credited ids was kept: the count for people, 64 bits
// from the system's random source for uniqueness.
std::string newTransactionId(int count) {
    std::random_device source;
    // Two draws fill the upper and lower halves of the number. Printed as 16 hex digits it needs
    // 17 characters with the terminator; count 3 gives "local-3-" and those digits.
    const uint64_t nonce = (uint64_t{source()} << 32) ^ source();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(nonce));
    return "local-" + std::to_string(count) + "-" + hex;
}

}  // namespace

// `mode` is written only on an exact match, so `read` can pass its default in and still have it
// after a bad text.
bool LocalStoreSettings::parseMode(std::string_view text, LocalStoreMode& mode) {
    const std::pair<std::string_view, LocalStoreMode> modes[] = {{"success", LocalStoreMode::Success},
                                                                 {"failure", LocalStoreMode::Failure},
                                                                 {"cancel", LocalStoreMode::Cancel},
                                                                 {"pending", LocalStoreMode::Pending},
                                                                 {"offline", LocalStoreMode::Offline}};
    for (const auto& [name, m] : modes)
        if (text == name) {
            mode = m;
            return true;
        }
    return false;
}

LocalStoreSettings LocalStoreSettings::read(const std::filesystem::path& file, engine::Log& log) {
    LocalStoreSettings s;
    const engine::SmallFile read = engine::readSmallFile(file, engine::configFileBytes);
    if (read.missing) {
        log.warning(file.string() + ": missing; the store has no products");
        return s;
    }
    // A file that exists but gave no bytes is parsed as empty text, which is not valid JSON, and
    // so ends in the warning below.
    const nlohmann::json json = nlohmann::json::parse(read.bytes.value_or(""), nullptr, false);
    const std::string where = file.string() + ": ";
    if (!json.is_object()) {
        log.warning(where + "not a JSON object; the store has no products");
        return s;
    }
    if (json.contains("mode") && !(json["mode"].is_string() && parseMode(json["mode"].get<std::string>(), s.mode)))
        log.warning(where + "mode: not one of success, failure, cancel, pending, offline; success stays");
    // Pointers to the two fields let one loop apply the same check: 0 and 3600 are accepted, while
    // -1 or "5" as a text leaves the default.
    for (auto [key, value] : {std::pair{"latencySeconds", &s.latencySeconds}, std::pair{"pendingSeconds", &s.pendingSeconds}}) {
        if (!json.contains(key)) continue;
        if (json[key].is_number() && json[key].get<double>() >= 0 && json[key].get<double>() <= 3600)
            *value = json[key].get<double>();
        else
            log.warning(where + key + ": not a number of seconds from 0 to 3600; " + std::to_string(*value) + " stays");
    }
    if (json.contains("products") && json["products"].is_object()) {
        for (const auto& [id, price] : json["products"].items()) {
            if (price.is_string())
                s.prices[id] = price.get<std::string>();
            else
                log.warning(where + "products." + id + ": the price is not a text; the product is left out");
        }
    } else {
        log.warning(where + "products: missing or not an object; the store has no products");
    }
    return s;
}

// `instance` serves code that needs the local store itself, such as StoreConfirmDialog; `current`
// serves callers of the general interface.
void LocalStore::awake() {
    instance = this;
    current = this;
}

void LocalStore::onDestroy() {
    // Each pointer is cleared only while it still names this store, so a later one that has taken
    // over stays registered.
    if (instance == this) instance = nullptr;
    if (current == this) current = nullptr;
}

// Only a pointer to the listener is kept, so it must call Detach before it is destroyed.
// Cancelling first makes a second call within the latency restart the wait instead of adding
// another.
void LocalStore::Initialize(StoreListener& listener, std::vector<std::string> consumableIds) {
    listener_ = &listener;
    wanted_ = std::move(consumableIds);
    cancelInvoke("initialise");
    invoke("initialise", settings.latencySeconds, [this] { initialise(); });
}

void LocalStore::Detach(StoreListener& listener) {
    // A listener that has already been replaced must not detach its successor.
    if (listener_ != &listener) return;
    listener_ = nullptr;
    cancelInvoke("initialise");
}

void LocalStore::initialise() {
    if (!listener_) return;
    if (settings.mode == LocalStoreMode::Offline) {
        listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, "the store cannot be reached");
        return;
    }
    // Emptied first, so that a repeated initialisation does not keep products of the previous
    // list. A wanted id without a price in the catalog is left out silently.
    products_.clear();
    for (const auto& id : wanted_)
        if (const auto price = settings.prices.find(id); price != settings.prices.end())
            products_[id] = {id, price->second, ""};
    if (products_.empty()) {
        listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "");
        return;
    }
    // Set before the callback, because `product` returns null until then and the listener may look
    // up prices inside OnInitialized.
    initialised_ = true;
    listener_->OnInitialized(*this);
    // Pending purchases of an earlier run wait the full `pendingSeconds` again, since no start
    // time is stored with them.
    for (const Transaction& t : transactions())
        if (!t.paid) completeLater(t.id, settings.pendingSeconds);
    deliverPaid();
}

// The pointer leads into `products_` and is valid only until the next `initialise` clears the map.
const StoreProduct* LocalStore::product(std::string_view id) const {
    const auto found = products_.find(id);
    return initialised_ && found != products_.end() ? &found->second : nullptr;
}

void LocalStore::InitiatePurchase(std::string_view id) {
    const StoreProduct* p = product(id);
    // Copied, because the answer may come after the map has been rebuilt. An unknown id still gets
    // a product that carries it, so that the failure names what was asked for.
    const StoreProduct asked = p ? *p : StoreProduct{std::string(id), "", ""};
    if (!p) return fail(asked, PurchaseFailureReason::ProductUnavailable, "");
    if (asking_) return fail(asked, PurchaseFailureReason::ExistingPurchasePending, "");
    if (!confirmation) return fail(asked, PurchaseFailureReason::PurchasingUnavailable, "no purchase dialog");
    // Raised before `ask`, so that an answer given inside the call still leaves it false. Until
    // the answer comes, every further purchase of a known product is refused.
    asking_ = true;
    confirmation->ask(asked, [this, asked](bool yes) {
        asking_ = false;
        if (yes)
            confirmed(asked);
        else
            fail(asked, PurchaseFailureReason::UserCancelled, "");
    });
}

void LocalStore::confirmed(const StoreProduct& product) {
    switch (settings.mode) {
        case LocalStoreMode::Failure: return fail(product, PurchaseFailureReason::PaymentDeclined, "");
        case LocalStoreMode::Cancel: return fail(product, PurchaseFailureReason::UserCancelled, "");
        case LocalStoreMode::Offline: return fail(product, PurchaseFailureReason::PurchasingUnavailable, "");
        case LocalStoreMode::Success:
        case LocalStoreMode::Pending: break;
    }
    // The purchase is recorded before anything is answered, so that it survives a close right now.
    Saved saved = load(engine().settings(), engine().log());
    const std::string id = newTransactionId(saved.next);
    const bool paid = settings.mode == LocalStoreMode::Success;
    saved.all.push_back({id, product.id, paid});
    // The count stays in the range `load` accepts: after INT_MAX - 1 it starts again at 1. A
    // repeated count does no harm, as the random part tells the ids apart.
    save(saved.all, saved.next < INT_MAX - 1 ? saved.next + 1 : 1);
    engine().log().info("store: purchase " + id + " of " + product.id + (paid ? " paid" : " pending"));
    if (paid)
        invoke("deliver", settings.latencySeconds, [this] { deliverPaid(); });
    else
        completeLater(id, settings.pendingSeconds);
}

void LocalStore::fail(const StoreProduct& product, PurchaseFailureReason reason, std::string_view message) {
    // The message is copied into a string because the view may be gone when the routine runs. The
    // listener is tested at that moment, since it may have detached in between.
    invoke("fail", settings.latencySeconds, [this, product, reason, message = std::string(message)] {
        if (listener_) listener_->OnPurchaseFailed(product, reason, message);
    });
}

void LocalStore::completeLater(const std::string& transactionId, double delay) {
    invoke("complete " + transactionId, delay, [this, transactionId] {
        // Loaded when the wait ends, not when it begins, so that purchases added or consumed
        // meanwhile are not overwritten.
        Saved saved = load(engine().settings(), engine().log());
        const auto t = std::find_if(saved.all.begin(), saved.all.end(), [&](const Transaction& x) { return x.id == transactionId; });
        // The purchase may have been completed or consumed already, for example when a second
        // initialisation scheduled it again; then there is nothing to do.
        if (t == saved.all.end() || t->paid) return;
        t->paid = true;
        // Saved before delivery, because `deliverPaid` reads the stored list and would otherwise
        // still see it as pending.
        save(saved.all, saved.next);
        engine().log().info("store: purchase " + transactionId + " of " + t->product + " paid");
        deliverPaid();
    });
}

// Hands every paid purchase to the listener; those it completes are consumed.
void LocalStore::deliverPaid() {
    // Nothing is lost by returning here: paid purchases stay recorded, and the next successful
    // `initialise` delivers them.
    if (!listener_ || !initialised_) return;
    // The loop runs over a snapshot, so consuming a record does not disturb it.
    for (const Transaction& t : transactions()) {
        if (!t.paid) continue;
        const StoreProduct* p = product(t.product);
        // A paid product that has since left the catalog is still delivered, with its id but no
        // price.
        StoreProduct delivered = p ? *p : StoreProduct{t.product, "", ""};
        delivered.transactionId = t.id;
        // Any other result keeps the record for a later delivery. A close between this call and
        // the save does the same, so the listener can meet one transactionId twice and must
        // recognise it.
        if (listener_->ProcessPurchase(delivered) != ProcessingResult::Complete) continue;
        // Loaded afresh, because the listener may have changed the stored list during its
        // callback.
        Saved saved = load(engine().settings(), engine().log());
        std::erase_if(saved.all, [&](const Transaction& x) { return x.id == t.id; });
        save(saved.all, saved.next);
    }
}

std::vector<LocalStore::Transaction> LocalStore::transactions() const {
    return load(engine().settings(), engine().log()).all;
}

void LocalStore::save(const std::vector<Transaction>& all, int next) {
    nlohmann::json list = nlohmann::json::array();
    // The key names must match those `load` looks for, or entries would be skipped on the next
    // read.
    for (const Transaction& t : all) list.push_back({{"id", t.id}, {"product", t.product}, {"paid", t.paid}});
    engine().settings().setString(transactionsKey, nlohmann::json{{"next", next}, {"transactions", list}}.dump());
}

}  // namespace services
