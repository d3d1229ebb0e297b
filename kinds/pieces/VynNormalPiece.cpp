/*
 * Draws a refill's colour by weight: start() sums the weights of the colours in play, and each
 * spawn draws against that sum.
 */
#include "kinds/pieces/VynNormalPiece.h"

#include <algorithm>
#include <climits>

#include "board/VynGameManager.h"
#include "engine/Engine.h"
#include "engine/Random.h"

int VynNormalPiece::coloursWeighed() const {
    const VynGameManager* manager = gm();
    const int inPlay = manager ? manager->NumOfActiveType : 0;
    // The cap by weights.size() keeps both loops from indexing past the end.
    return std::clamp(std::min(inPlay, static_cast<int>(weights.size())), 0, 9);
}

void VynNormalPiece::start() {
    long long sum = 0;
    for (int i = 0; i < coloursWeighed(); ++i) sum += weights[i];
    totalWeight = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int VynNormalPiece::skinToUseDuringSpawn(int, int) {
    // From 1 to totalWeight inclusive (1 when there is no weight at all, which no colour exceeds).
    selected = engine().random().range(1, totalWeight == INT_MAX ? INT_MAX : totalWeight + 1);
    addedWeight = 0;
    long long running = 0;
    for (int i = 0; i < coloursWeighed(); ++i) {
        running += weights[i];
        addedWeight = static_cast<int>(std::clamp<long long>(running, INT_MIN, INT_MAX));
        // Weights 2 and 3 draw 1 to 5: 1 gives colour 0, 2 to 4 give colour 1, and 5 falls through
        // to colour 0.
        if (weights[i] >= 1 && running > selected) return i;
    }
    return 0;
}
