#pragma once
#include "kinds/boosters/Booster.h"

// A bomb blast of radius 1 around the tapped cell.
class BombBoost : public Booster {
public:
    bool performPower(int x, int y) override;
};
