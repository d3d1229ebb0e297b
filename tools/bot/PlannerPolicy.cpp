#include "tools/bot/PlannerPolicy.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "board/VynBoard.h"
#include "board/VynBoardPanel.h"
#include "board/VynGameManager.h"
#include "board/VynGamePiece.h"
#include "board/VynPanelDefinition.h"
#include "board/VynPieceDefinition.h"
#include "kinds/panels/VynBlockPanel.h"
#include "kinds/panels/VynFrostPanel.h"
#include "kinds/panels/VynLockedPanel.h"
#include "kinds/panels/VynRockPanel.h"
#include "kinds/panels/VynShadedPanel.h"
#include "kinds/pieces/VynNormalPiece.h"
#include "kinds/pieces/VynTreasurePiece.h"
#include "rules/VynWinningConditions.h"

namespace tools::bot {

namespace {
// Weights, found by playing the sample levels: a hit or a wanted piece is worth a few pieces of
// chain length, a special made or fired about six, a merge much more.
constexpr double goalHit = 4, wantedPiece = 3, specialFired = 6, specialMadeValue = 6, wantedSpecial = 18,
                 mergeValue = 25, underTreasure = 5;
}  // namespace

size_t PlannerPolicy::choose(const VynGameManager& gm, const std::vector<Chain>& chains, std::mt19937_64& rng) {
    return best(chains, rng, [&](const Chain& c) { return value(gm, c); });
}

int PlannerPolicy::specialMade(const VynGameManager& gm, const Chain& chain) {
    const int m = gm.minSwipeMatch, length = static_cast<int>(chain.cells.size());
    if (chain.merge || length < m + 2) return -1;
    if (length >= m + 6) return 4;
    if (length >= m + 4) return 3;
    if (length == m + 3) return 2;
    const VynBoard& last = *chain.cells.back();
    const VynBoard& before = *chain.cells[chain.cells.size() - 2];
    return last.x() == before.x() ? 1 : 0;
}

double PlannerPolicy::hitValue(const VynGameManager& gm, const VynBoard& cell) {
    const VynWinningConditions* wc = gm.wc;
    if (!wc || !cell.panel || !cell.panel->pnd) return 0;
    const VynPanelDefinition* k = cell.panel->pnd;
    const bool wanted = (wc->clearShaded && dynamic_cast<const VynShadedPanel*>(k)) ||
                        (wc->clearRock && dynamic_cast<const VynRockPanel*>(k)) ||
                        (wc->clearIce && dynamic_cast<const VynFrostPanel*>(k)) ||
                        (wc->clearLock && dynamic_cast<const VynLockedPanel*>(k)) ||
                        (wc->clearBlock && dynamic_cast<const VynBlockPanel*>(k));
    return wanted ? goalHit : 0;
}

double PlannerPolicy::value(const VynGameManager& gm, const Chain& chain) const {
    const VynWinningConditions* wc = gm.wc;
    const double length = static_cast<double>(chain.cells.size());
    double v = length + 0.15 * length * length;
    if (chain.merge) v += mergeValue;

    // Specials it sets off, and the one it leaves.
    for (const VynBoard* cell : chain.cells)
        if (cell->pd() && !dynamic_cast<const VynNormalPiece*>(cell->pd()) &&
            !dynamic_cast<const VynTreasurePiece*>(cell->pd()))
            v += specialFired;
    const int made = specialMade(gm, chain);
    if (made >= 0) {
        v += specialMadeValue;
        if (wc && wc->boomTarget && static_cast<size_t>(made) < wc->boomToGet.size() &&
            static_cast<size_t>(made) < wc->numBoom.size() && wc->boomToGet[made] > wc->numBoom[made])
            v += wantedSpecial;
    }
    if (!wc) return v;

    // Hits: the chained cells' own panels and every neighbour once (the splash).
    std::vector<const VynBoard*> hit(chain.cells.begin(), chain.cells.end());
    for (const VynBoard* cell : chain.cells)
        for (const VynBoard* n : gm.getBoardsFromDistance(*cell, 1))
            if (std::find(hit.begin(), hit.end(), n) == hit.end()) hit.push_back(n);
    for (const VynBoard* cell : hit) v += hitValue(gm, *cell);

    // Colours still wanted.
    if (wc->getTypesGame) {
        std::array<int, 9> want{};
        for (size_t c = 0; c < want.size() && c < wc->numToGet.size(); ++c)
            want[c] = std::max(0, wc->numToGet[c] - gm.matchCount[c]);
        for (const VynBoard* cell : chain.cells) {
            const VynGamePiece* p = cell->piece();
            if (p && p->slotNum >= 0 && p->slotNum < 9 && want[p->slotNum] > 0) {
                --want[p->slotNum];
                v += wantedPiece;
            }
        }
    }

    // Treasures come down when the cells under them empty (in the current gravity).
    if (wc->isTreasureGame) {
        const bool vertical = gm.currentGravity == VynGravity::DOWN || gm.currentGravity == VynGravity::UP;
        gm.forEachCell([&](const VynBoard& t) {
            if (!t.pd() || !dynamic_cast<const VynTreasurePiece*>(t.pd())) return;
            for (const VynBoard* cell : chain.cells) {
                const bool sameLine = vertical ? cell->x() == t.x() : cell->y() == t.y();
                const bool ahead = gm.currentGravity == VynGravity::DOWN   ? cell->y() < t.y()
                                   : gm.currentGravity == VynGravity::UP   ? cell->y() > t.y()
                                   : gm.currentGravity == VynGravity::LEFT ? cell->x() < t.x()
                                                                           : cell->x() > t.x();
                if (sameLine && ahead) v += underTreasure;
            }
        });
    }
    return v;
}

}  // namespace tools::bot
