#pragma once
#include "kinds/boosters/Booster.h"

// A booster without a power: spent on any cell.
class BoostTemplate : public Booster {
public:
    bool performPower(int x, int y) override;
};
