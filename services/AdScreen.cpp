/*
 * Draws the ad network's state. Build makes a canvas with a banner strip and a full-screen card,
 * both hidden; after that update polls the network and switches them, so nothing here remembers
 * which ad is running. Until build has run, update does nothing.
 */
#include "services/AdScreen.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "progression/UiBuilder.h"
#include "services/LocalAdNetwork.h"

void AdScreen::build(LocalAdNetwork& network) {
    // Only borrowed: the network must outlive this component, since update and the close button
    // both reach it through this pointer.
    network_ = &network;
    const progression::UiBuilder b{scene()};
    engine::GameObject& root = *scene().createObject("Ad Canvas", &transform());
    auto* canvas = root.addComponent<engine::Canvas>();
    canvas->referenceHeight = 1280;
    canvas->sortingOrder = 100;  // over every screen of the game
    root.addComponent<engine::RectTransform>()->stretch();

    banner_ = &b.edge("Ad Banner", &root, 0, 0, bannerHeight)->gameObject();
    b.image(*banner_, {0.12f, 0.12f, 0.14f, 1});
    b.labelObject("Ad Banner Text", banner_, {0.5f, 0.5f}, {0, 0}, {600, 60}, "Advertisement", 34);
    // Only the strip and the card are ever switched off, not the object this component sits on.
    banner_->setActive(false);

    card_ = &b.stretched("Ad Card", &root)->gameObject();
    b.image(*card_, {0.05f, 0.05f, 0.08f, 1});
    title_ = b.labelObject("Ad Title", card_, {0.5f, 0.5f}, {0, 130}, {520, 130}, "", 44);
    title_->wordWrap = true;
    countdown_ = b.labelObject("Ad Countdown", card_, {0.5f, 0.5f}, {0, 0}, {400, 120}, "", 96);
    engine::GameObject& close = b.rect("Ad Close Button", card_, {1, 1}, {-24, -24}, {96, 96})->gameObject();
    b.image(close, progression::look::buttonColour, progression::look::buttonSprite);
    b.labelObject("Ad Close Text", &close, {0.5f, 0.5f}, {0, 0}, {90, 90}, "X", 54);
    // The press only tells the network; the card itself goes when update finds no ad on screen.
    close.addComponent<engine::Button>()->addListener([this] { network_->closeShown(); });
    card_->setActive(false);
}

void AdScreen::update() {
    if (!network_) return;
    const auto shown = network_->onScreen();
    card_->setActive(shown.has_value());
    // The card has precedence: the strip is hidden while a full-screen ad runs and returns
    // afterwards if the network still wants it.
    banner_->setActive(!shown && network_->bannerShown());
    if (!shown) return;
    title_->text = shown->rewarded ? "Watch to the end for your reward" : "Advertisement";
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 still reads 1; at zero the text is emptied.
    const int left = static_cast<int>(std::ceil(shown->secondsLeft));
    countdown_->text = left > 0 ? std::to_string(left) : "";
}
