#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

// On a swipe marker or line: takes the colour of the chain being drawn each time it is shown.
class SwipeTint : public engine::Component {
public:
    std::vector<engine::Color> palette;  // by colour number
    float alpha = 1;
    void onEnable() override;
};
