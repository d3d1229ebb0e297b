#pragma once
#include "kinds/boosters/Booster.h"

// A horizontal line through the tapped cell; the two slanted lines on a hexagon board.
class HBoost : public Booster {
public:
    bool performPower(int x, int y) override;
};
