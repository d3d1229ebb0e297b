#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Label;
class SettingsStore;
}  // namespace engine

// Keeps a label showing an amount the store holds (the coins, a booster's stock): whichever screen
// changes the amount, every shown label of it reads the stored value at that moment, also one on a
// screen that was open all the while; a label shown later reads it as it is shown.
class StoredAmountLabel : public engine::Component {
public:
    engine::Label* label = nullptr;
    std::string key;

    // A label of `key` on the label's own object.
    static StoredAmountLabel& follow(engine::Label& label, std::string_view key);

    void onEnable() override;
    void onDisable() override { stopFollowing(); }
    void onDestroy() override { stopFollowing(); }

private:
    void refresh();
    void stopFollowing();

    engine::SettingsStore* followed_ = nullptr;
    uint64_t listener_ = 0;
};
