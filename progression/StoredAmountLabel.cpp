/*
 * Ties a label to one stored amount: while enabled, the component listens for changes to the
 * settings store and rewrites the text from the Wallet.
 */
#include "progression/StoredAmountLabel.h"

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

void StoredAmountLabel::onEnable() {
    refresh();
    // Drops any earlier listener first, so a repeated enable never leaves two registered.
    stopFollowing();
    followed_ = &engine().settings();
    listener_ = followed_->addChangeListener([this] { refresh(); });
}

void StoredAmountLabel::stopFollowing() {
    if (followed_) followed_->removeChangeListener(listener_);
    // Cleared so that a disable followed by a destroy removes the listener only once.
    followed_ = nullptr;
}

void StoredAmountLabel::refresh() {
    if (label) label->text = std::to_string(Wallet::read(engine().settings(), engine().log(), key));
}
