#include "progression/StoredAmountLabel.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/Ui.h"
#include "progression/Wallet.h"

StoredAmountLabel& StoredAmountLabel::follow(engine::Label& label, std::string_view key) {
    auto& follower = *label.gameObject().addComponent<StoredAmountLabel>();
    follower.label = &label;
    follower.key = key;
    return follower;
}

void StoredAmountLabel::refresh() {
    if (!label) return;
    // Written only when it differs: a label that is right costs no text every frame.
    char digits[16];
    const int amount = Wallet::read(engine().settings(), engine().log(), key);
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, amount);
    const std::string_view stored(digits, ec == std::errc() ? static_cast<size_t>(end - digits) : 0);
    if (label->text != stored) label->text = stored;
}
