#pragma once
#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine
class LocalAdNetwork;

// How the local ad network looks on the device: a full-screen card with a countdown and a close
// button while an ad runs, and a strip along the bottom edge while the banner shows.
class AdScreen : public engine::Component {
public:
    static constexpr float bannerHeight = 110;  // of the 1280 reference units a screen spans

    // Builds the card and the strip on a canvas under this object.
    void build(LocalAdNetwork& network);
    void update() override;

private:
    LocalAdNetwork* network_ = nullptr;
    engine::GameObject* card_ = nullptr;
    engine::GameObject* banner_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* countdown_ = nullptr;
};
