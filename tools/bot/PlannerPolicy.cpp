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

int PlannerPolicy::Board::index(const VynBoard& cell) const { return cell.x() * height + cell.y(); }

void PlannerPolicy::read(const VynGameManager& gm, ChainFinder& finder) {
    const VynWinningConditions* wc = gm.wc;
    const size_t cells = static_cast<size_t>(gm.boardWidth * gm.boardHeight);
    board_.height = gm.boardHeight;
    board_.hit.assign(cells, 0);
    board_.ownWorth.assign(cells, 0);
    board_.colour.assign(cells, -1);
    board_.want.fill(0);
    board_.anyHit = false;
    path_ = {};
    path_.touching.assign(cells, 0);
    // A level has a few kinds: each is asked once a decision, not once per cell.
    std::vector<std::pair<const VynPanelDefinition*, double>> hitByKind;
    std::vector<std::pair<const VynPieceDefinition*, bool>> powerByKind;
    gm.forEachCell([&](const VynBoard& cell) {
        const size_t i = static_cast<size_t>(board_.index(cell));
        if (const VynPanelDefinition* panel = cell.panel ? cell.panel->pnd : nullptr) {
            auto known = std::find_if(hitByKind.begin(), hitByKind.end(), [&](const auto& k) { return k.first == panel; });
            if (known == hitByKind.end()) known = hitByKind.insert(known, {panel, hitValue(wc, *panel)});
            board_.hit[i] = known->second;
        }
        board_.anyHit = board_.anyHit || board_.hit[i] != 0;
        if (const VynPieceDefinition* piece = cell.pd()) {
            auto known = std::find_if(powerByKind.begin(), powerByKind.end(), [&](const auto& k) { return k.first == piece; });
            if (known == powerByKind.end())
                known = powerByKind.insert(known, {piece, !dynamic_cast<const VynNormalPiece*>(piece) &&
                                                              !dynamic_cast<const VynTreasurePiece*>(piece)});
            if (known->second) board_.ownWorth[i] = specialFired;
        }
        if (const VynGamePiece* p = cell.piece(); p && p->slotNum >= 0 && p->slotNum < 9) board_.colour[i] = p->slotNum;
    });
    // Only the cells worth a hit are kept near each cell, itself first.
    board_.hitsNear.clear();
    board_.hitsNearRun.assign(cells, {0, 0});
    if (board_.anyHit)
        gm.forEachCell([&](const VynBoard& cell) {
            const int i = board_.index(cell);
            const size_t begin = board_.hitsNear.size();
            if (board_.hit[static_cast<size_t>(i)] != 0) board_.hitsNear.push_back(i);
            for (const ChainFinder::Near& n : finder.neighbours(cell))
                if (board_.hit[static_cast<size_t>(n.cell)] != 0) board_.hitsNear.push_back(n.cell);
            board_.hitsNearRun[static_cast<size_t>(i)] = {begin, board_.hitsNear.size()};
        });
    if (!wc) return;
    if (wc->getTypesGame)
        for (size_t c = 0; c < board_.want.size() && c < wc->numToGet.size(); ++c)
            board_.want[c] = std::max(0, wc->numToGet[c] - gm.matchCount[c]);
    // Treasures come down when the cells ahead of them empty (in the current gravity).
    if (wc->isTreasureGame) {
        const bool vertical = gm.currentGravity == VynGravity::DOWN || gm.currentGravity == VynGravity::UP;
        gm.forEachCell([&](const VynBoard& t) {
            if (!t.pd() || !dynamic_cast<const VynTreasurePiece*>(t.pd())) return;
            gm.forEachCell([&](const VynBoard& cell) {
                const bool sameLine = vertical ? cell.x() == t.x() : cell.y() == t.y();
                const bool ahead = gm.currentGravity == VynGravity::DOWN   ? cell.y() < t.y()
                                   : gm.currentGravity == VynGravity::UP   ? cell.y() > t.y()
                                   : gm.currentGravity == VynGravity::LEFT ? cell.x() < t.x()
                                                                           : cell.x() > t.x();
                if (sameLine && ahead) board_.ownWorth[static_cast<size_t>(board_.index(cell))] += underTreasure;
            });
        });
    }
}

int PlannerPolicy::specialMade(const VynGameManager& gm, std::span<VynBoard* const> cells, bool merge) {
    const int m = gm.minSwipeMatch, length = static_cast<int>(cells.size());
    if (merge || length < m + 2) return -1;
    if (length >= m + 6) return 4;
    if (length >= m + 4) return 3;
    if (length == m + 3) return 2;
    const VynBoard& last = *cells.back();
    const VynBoard& before = *cells[cells.size() - 2];
    return last.x() == before.x() ? 1 : 0;
}

double PlannerPolicy::hitValue(const VynWinningConditions* wc, const VynPanelDefinition& panel) {
    if (!wc) return 0;
    const VynPanelDefinition* k = &panel;
    const bool wanted = (wc->clearShaded && dynamic_cast<const VynShadedPanel*>(k)) ||
                        (wc->clearRock && dynamic_cast<const VynRockPanel*>(k)) ||
                        (wc->clearIce && dynamic_cast<const VynFrostPanel*>(k)) ||
                        (wc->clearLock && dynamic_cast<const VynLockedPanel*>(k)) ||
                        (wc->clearBlock && dynamic_cast<const VynBlockPanel*>(k));
    return wanted ? goalHit : 0;
}

double PlannerPolicy::value(const VynGameManager& gm, std::span<VynBoard* const> cells, bool merge) {
    const VynWinningConditions* wc = gm.wc;
    const double length = static_cast<double>(cells.size());
    double v = length + 0.15 * length * length;
    if (merge) v += mergeValue;
    const int made = specialMade(gm, cells, merge);
    if (made >= 0) {
        v += specialMadeValue;
        if (wc && wc->boomTarget && static_cast<size_t>(made) < wc->boomToGet.size() &&
            static_cast<size_t>(made) < wc->numBoom.size() && wc->boomToGet[made] > wc->numBoom[made])
            v += wantedSpecial;
    }
    // Every other worth is a whole number, kept up to date as the path grows and shrinks.
    return v + path_.cells + path_.hits;
}

// A cell joins (+1) or leaves (−1) the path: its special fired, the treasures it lets down, its
// piece while its colour is still wanted, and the hits on its panel and on every neighbour's (the
// splash), each cell hit once however many chained cells touch it.
[[gnu::always_inline]] inline void PlannerPolicy::step(int cell, int change) {
    const size_t i = static_cast<size_t>(cell);
    const double sign = change;
    path_.cells += sign * board_.ownWorth[i];
    if (board_.colour[i] >= 0) {
        const size_t colour = static_cast<size_t>(board_.colour[i]);
        if (change < 0) --path_.ofColour[colour];
        if (path_.ofColour[colour] < board_.want[colour]) path_.cells += sign * wantedPiece;
        if (change > 0) ++path_.ofColour[colour];
    }
    if (!board_.anyHit) return;
    for (size_t k = board_.hitsNearRun[i].first; k < board_.hitsNearRun[i].second; ++k) {
        const size_t j = static_cast<size_t>(board_.hitsNear[k]);
        const int before = path_.touching[j];
        path_.touching[j] += change;
        if ((before == 0) != (path_.touching[j] == 0)) path_.hits += sign * board_.hit[j];
    }
}

void PlannerPolicy::grown(int cell) { step(cell, +1); }

void PlannerPolicy::shrunk(int cell) { step(cell, -1); }

}  // namespace tools::bot
