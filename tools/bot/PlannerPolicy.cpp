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
#include "tools/bot/ChainFinderWalk.h"

namespace tools::bot {

namespace {
// Weights, found by playing the sample levels: a hit or a wanted piece is worth a few pieces of
// chain length, a special made or fired about six, a merge much more.
constexpr int goalHit = 4, wantedPiece = 3, specialFired = 6, underTreasure = 5;
constexpr double specialMadeValue = 6, wantedSpecial = 18, mergeValue = 25;
}  // namespace

int PlannerPolicy::Board::index(const VynBoard& cell) const { return cell.x() * height + cell.y(); }

void PlannerPolicy::read(const VynGameManager& gm, ChainFinder& finder) {
    const VynWinningConditions* wc = gm.wc;
    const size_t cells = static_cast<size_t>(gm.boardWidth * gm.boardHeight);
    board_.height = gm.boardHeight;
    board_.minSwipeMatch = gm.minSwipeMatch;
    board_.cells.assign(cells, {});
    board_.hit.assign(cells, 0);
    board_.want.fill(0);
    bool anyHit = false;
    // A level has a few kinds: each is asked once a decision, not once per cell.
    std::vector<std::pair<const VynPanelDefinition*, int>> hitByKind;
    struct PieceKind {
        const VynPieceDefinition* kind;
        bool power, treasure;
    };
    std::vector<PieceKind> pieceKinds;
    std::vector<const VynBoard*> treasures;
    gm.forEachCell([&](const VynBoard& cell) {
        const size_t i = static_cast<size_t>(board_.index(cell));
        if (const VynPanelDefinition* panel = cell.panel ? cell.panel->pnd : nullptr) {
            auto known = std::find_if(hitByKind.begin(), hitByKind.end(), [&](const auto& k) { return k.first == panel; });
            if (known == hitByKind.end())
                known = hitByKind.insert(known, {panel, hitValue(wc, *panel)});
            board_.hit[i] = known->second;
        }
        anyHit = anyHit || board_.hit[i] != 0;
        if (const VynPieceDefinition* piece = cell.pd()) {
            auto known = std::find_if(pieceKinds.begin(), pieceKinds.end(), [&](const auto& k) { return k.kind == piece; });
            if (known == pieceKinds.end()) {
                const bool treasure = dynamic_cast<const VynTreasurePiece*>(piece) != nullptr;
                known = pieceKinds.insert(known, {piece, !treasure && !dynamic_cast<const VynNormalPiece*>(piece), treasure});
            }
            if (known->power) board_.cells[i].ownWorth = specialFired;
            if (known->treasure) treasures.push_back(&cell);
        }
        if (const VynGamePiece* p = cell.piece(); p && p->slotNum >= 0 && p->slotNum < Board::noColour)
            board_.cells[i].colour = p->slotNum;
    });
    // Only the cells worth a hit are kept near each cell, itself first.
    board_.hitsNear.clear();
    if (anyHit)
        gm.forEachCell([&](const VynBoard& cell) {
            const int i = board_.index(cell);
            Board::Cell& worth = board_.cells[static_cast<size_t>(i)];
            worth.hitsBegin = static_cast<uint32_t>(board_.hitsNear.size());
            if (board_.hit[static_cast<size_t>(i)] != 0) board_.hitsNear.push_back(i);
            for (const ChainFinder::Near& n : finder.neighbours(cell))
                if (board_.hit[static_cast<size_t>(n.cell)] != 0) board_.hitsNear.push_back(n.cell);
            worth.hitsEnd = static_cast<uint32_t>(board_.hitsNear.size());
        });
    if (wc && wc->getTypesGame)
        for (size_t c = 0; c < static_cast<size_t>(Board::noColour) && c < wc->numToGet.size(); ++c)
            board_.want[c] = std::max(0, wc->numToGet[c] - gm.matchCount[c]);
    // Treasures come down when the cells ahead of them empty (in the current gravity).
    if (wc && wc->isTreasureGame) {
        const bool vertical = gm.currentGravity == VynGravity::DOWN || gm.currentGravity == VynGravity::UP;
        for (const VynBoard* t : treasures)
            gm.forEachCell([&](const VynBoard& cell) {
                const bool sameLine = vertical ? cell.x() == t->x() : cell.y() == t->y();
                const bool ahead = gm.currentGravity == VynGravity::DOWN   ? cell.y() < t->y()
                                   : gm.currentGravity == VynGravity::UP   ? cell.y() > t->y()
                                   : gm.currentGravity == VynGravity::LEFT ? cell.x() < t->x()
                                                                           : cell.x() > t->x();
                if (sameLine && ahead) board_.cells[static_cast<size_t>(board_.index(cell))].ownWorth += underTreasure;
            });
    }
    // A chain holds each cell at most once, and a merge one cell more.
    board_.plainWorth.resize(cells + 2);
    board_.mergeWorth.resize(cells + 2);
    for (size_t length = 0; length < cells + 2; ++length) {
        board_.plainWorth[length] = lengthWorth(gm, static_cast<int>(length), false, false);
        board_.mergeWorth[length] = lengthWorth(gm, static_cast<int>(length), true, false);
    }
    board_.inAColumnWorth = lengthWorth(gm, gm.minSwipeMatch + 2, false, true);

    path_.cells = path_.hits = 0;
    path_.wantLeft = board_.want;
    path_.wantLeft[Board::noColour] = -static_cast<int>(cells) - 1;  // never wanted, however often chained
    path_.touching.assign(cells, 0);
}

void PlannerPolicy::list(ChainFinder& finder) { finder.findFor(*this); }

int PlannerPolicy::specialMade(const VynGameManager& gm, int length, bool merge, bool lastTwoInAColumn) {
    const int m = gm.minSwipeMatch;
    if (merge || length < m + 2) return -1;
    if (length >= m + 6) return 4;
    if (length >= m + 4) return 3;
    if (length == m + 3) return 2;
    return lastTwoInAColumn ? 1 : 0;
}

int PlannerPolicy::hitValue(const VynWinningConditions* wc, const VynPanelDefinition& panel) {
    if (!wc) return 0;
    const VynPanelDefinition* k = &panel;
    const bool wanted = (wc->clearShaded && dynamic_cast<const VynShadedPanel*>(k)) ||
                        (wc->clearRock && dynamic_cast<const VynRockPanel*>(k)) ||
                        (wc->clearIce && dynamic_cast<const VynFrostPanel*>(k)) ||
                        (wc->clearLock && dynamic_cast<const VynLockedPanel*>(k)) ||
                        (wc->clearBlock && dynamic_cast<const VynBlockPanel*>(k));
    return wanted ? goalHit : 0;
}

double PlannerPolicy::lengthWorth(const VynGameManager& gm, int length, bool merge, bool lastTwoInAColumn) {
    const VynWinningConditions* wc = gm.wc;
    const double n = static_cast<double>(length);
    double v = n + 0.15 * n * n;
    if (merge) v += mergeValue;
    const int made = specialMade(gm, length, merge, lastTwoInAColumn);
    if (made >= 0) {
        v += specialMadeValue;
        if (wc && wc->boomTarget && static_cast<size_t>(made) < wc->boomToGet.size() &&
            static_cast<size_t>(made) < wc->numBoom.size() && wc->boomToGet[made] > wc->numBoom[made])
            v += wantedSpecial;
    }
    return v;
}

[[gnu::always_inline]] inline void PlannerPolicy::take(std::span<VynBoard* const> cells, bool merge) {
    const size_t length = cells.size();
    double v = merge ? board_.mergeWorth[length] : board_.plainWorth[length];
    if (!merge && static_cast<int>(length) == board_.minSwipeMatch + 2 && length >= 2 &&
        cells[length - 1]->x() == cells[length - 2]->x())
        v = board_.inAColumnWorth;
    // The other worths are whole numbers, kept up to date as the path grows and shrinks.
    offer(v + static_cast<double>(path_.cells) + static_cast<double>(path_.hits), cells, merge);
}

// A cell joins or leaves the path: its special fired, the treasures it lets down, its piece while
// its colour is still wanted, and the hits on its panel and on every neighbour's (the splash), each
// cell hit once however many chained cells touch it.
[[gnu::always_inline]] inline void PlannerPolicy::grown(int cell) {
    const Board::Cell& worth = board_.cells[static_cast<size_t>(cell)];
    path_.cells += worth.ownWorth;
    if (path_.wantLeft[static_cast<size_t>(worth.colour)]-- > 0) path_.cells += wantedPiece;
    for (uint32_t k = worth.hitsBegin; k < worth.hitsEnd; ++k) {
        const size_t j = static_cast<size_t>(board_.hitsNear[k]);
        if (path_.touching[j]++ == 0) path_.hits += board_.hit[j];
    }
}

[[gnu::always_inline]] inline void PlannerPolicy::shrunk(int cell) {
    const Board::Cell& worth = board_.cells[static_cast<size_t>(cell)];
    path_.cells -= worth.ownWorth;
    if (++path_.wantLeft[static_cast<size_t>(worth.colour)] > 0) path_.cells -= wantedPiece;
    for (uint32_t k = worth.hitsBegin; k < worth.hitsEnd; ++k) {
        const size_t j = static_cast<size_t>(board_.hitsNear[k]);
        if (--path_.touching[j] == 0) path_.hits -= board_.hit[j];
    }
}

}  // namespace tools::bot
