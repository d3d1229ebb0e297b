/*
 * Each update recolours the dots so the one matching the pager's selected page is lit.
 */
#include "progression/PageDots.h"

#include "engine/Ui.h"
#include "progression/ScrollingSnap.h"

void PageDots::update() {
    if (!pages) return;
    for (size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) dots[i]->color = static_cast<int>(i) == pages->selectedPannelID ? lit : unlit;
}
