#pragma once
#include "engine/Routine.h"
#include "kinds/boosters/Booster.h"

// Clears every non-special piece of the tapped piece's colour.
class Special5Boost : public Booster {
public:
    bool performPower(int x, int y) override;

private:
    engine::Routine specialFiveBooster(int x, int y, int colour);
};
