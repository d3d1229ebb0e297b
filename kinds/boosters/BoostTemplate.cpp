/*
 * Accepts any tap, so useBooster spends one without a board effect.
 */
#include "kinds/boosters/BoostTemplate.h"

bool BoostTemplate::performPower(int, int) { return true; }
