#pragma once
#include "kinds/boosters/Booster.h"

// Sweeps the whole board from the tapped cell, as the special six does.
class Special6Boost : public Booster {
public:
    bool performPower(int x, int y) override;
};
