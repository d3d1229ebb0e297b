#pragma once
#include "kinds/boosters/Booster.h"

// A vertical line through the tapped cell.
class VBoost : public Booster {
public:
    bool performPower(int x, int y) override;
};
