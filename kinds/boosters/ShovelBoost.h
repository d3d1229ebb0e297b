#pragma once
#include "engine/Routine.h"
#include "kinds/boosters/Booster.h"

// Removes one plain piece, without its power and without a chain.
class ShovelBoost : public Booster {
public:
    bool performPower(int x, int y) override;

private:
    engine::Routine specialShovelBooster(int x, int y);
};
