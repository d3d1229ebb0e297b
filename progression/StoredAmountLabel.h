#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Label;
}

// Keeps a label showing an amount the store holds (the coins, a booster's stock): whichever screen
// changes the amount, every label of it shows the stored value from then on, also one on a screen
// that was open all the while or that opens later.
class StoredAmountLabel : public engine::Component {
public:
    engine::Label* label = nullptr;
    std::string key;

    // A label of `key` on the label's own object.
    static StoredAmountLabel& follow(engine::Label& label, std::string_view key);

    void onEnable() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();
};
