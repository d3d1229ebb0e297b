#pragma once
#include <array>

#include "engine/Component.h"

namespace engine {
class Label;
}

// The booster shop's shelf: the six stocks owned, read afresh each time the panel is shown.
class BoosterStocks : public engine::Component {
public:
    // Shovel, vertical line, horizontal line, bomb, special five, special six.
    std::array<engine::Label*, 6> stockTexts{};
    void onEnable() override;
};
