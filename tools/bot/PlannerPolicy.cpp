/*
 * Prepares what a chain is weighed by: `read` turns the board and the level's goals into tables
 * per cell, per colour and per chain length, and `list` then walks the chains with the policy as
 * the sink. `read` has to come first, since it also resets the running path state to an empty
 * chain. Two tables outlive a decision, the goal cells near each cell and the worths by length,
 * and each is rebuilt only when what it was made from has changed.
 */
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

// Has to number cells as the finder does, because the finder's neighbour indices are used on these
// tables directly.
int PlannerPolicy::Board::index(const VynBoard& cell) const { return cell.x() * height + cell.y(); }

void PlannerPolicy::read(const VynGameManager& gm, ChainFinder& finder) {
    const VynWinningConditions* wc = gm.wc;
    const size_t cells = static_cast<size_t>(gm.boardWidth * gm.boardHeight);
    board_.height = gm.boardHeight;
    board_.cells.resize(cells);
    board_.hit.assign(cells, 0);
    board_.want.fill(0);
    bool anyHit = false;
    // A level has a few kinds: each is asked once a decision, not once per cell.
    auto& kinds = board_.kinds;
    kinds.panels.clear();
    kinds.pieces.clear();
    kinds.treasures.clear();
    gm.forEachCell([&](const VynBoard& cell) {
        const size_t i = static_cast<size_t>(board_.index(cell));
        board_.cells[i].ownWorth = 0;
        board_.cells[i].colour = Board::noColour;
        if (const VynPanelDefinition* panel = cell.panel ? cell.panel->pnd : nullptr) {
            auto known = std::find_if(kinds.panels.begin(), kinds.panels.end(), [&](const auto& k) { return k.first == panel; });
            // A kind that serves no goal is kept too, with 0, so that its casts are not repeated
            // for the next cell.
            if (known == kinds.panels.end()) known = kinds.panels.insert(known, {panel, hitValue(wc, *panel)});
            board_.hit[i] = known->second;
        }
        anyHit = anyHit || board_.hit[i] != 0;
        if (const VynPieceDefinition* piece = cell.pd()) {
            auto known = std::find_if(kinds.pieces.begin(), kinds.pieces.end(), [&](const auto& k) { return k.kind == piece; });
            if (known == kinds.pieces.end()) {
                const bool treasure = dynamic_cast<const VynTreasurePiece*>(piece) != nullptr;
                // Power is whatever is neither a treasure nor a normal piece; kinds derived from
                // those two count as them.
                known = kinds.pieces.insert(known, {piece, !treasure && !dynamic_cast<const VynNormalPiece*>(piece), treasure});
            }
            if (known->power) board_.cells[i].ownWorth = specialFired;
            if (known->treasure) kinds.treasures.push_back(&cell);
        }
        // A cell with no piece, or with a slot outside 0 … noColour - 1, keeps `noColour`, which
        // is itself a valid index into the want tables.
        if (const VynGamePiece* p = cell.piece(); p && p->slotNum >= 0 && p->slotNum < Board::noColour)
            board_.cells[i].colour = p->slotNum;
    });
    // Only the cells worth a hit are kept near each cell, itself first. They change only when a
    // panel does, so they are listed again only then (or for another play).
    HitsNear& near = board_.hitsNear;
    // When this is skipped, the runs in `board_.cells` must still hold: the pass above resets only
    // `ownWorth` and `colour`, never `hitsBegin` and `hitsEnd`. A board of another size has a
    // `hit` of another length, so it is listed again too.
    if (near.finder != finder.serial() || near.hit != board_.hit) {
        near.finder = finder.serial();
        near.hit = board_.hit;
        near.cells.clear();
        gm.forEachCell([&](const VynBoard& cell) {
            const int i = board_.index(cell);
            Board::Cell& worth = board_.cells[static_cast<size_t>(i)];
            // The cell's run in `near.cells` is [hitsBegin, hitsEnd), empty when neither it nor a
            // neighbour is worth a hit.
            worth.hitsBegin = static_cast<uint32_t>(near.cells.size());
            if (anyHit) {
                if (board_.hit[static_cast<size_t>(i)] != 0) near.cells.push_back(i);
                for (const ChainFinder::Near& n : finder.neighbours(cell))
                    if (board_.hit[static_cast<size_t>(n.cell)] != 0) near.cells.push_back(n.cell);
            }
            worth.hitsEnd = static_cast<uint32_t>(near.cells.size());
        });
    }
    if (wc && wc->getTypesGame)
        for (size_t c = 0; c < static_cast<size_t>(Board::noColour) && c < wc->numToGet.size(); ++c)
            board_.want[c] = std::max(0, wc->numToGet[c] - gm.matchCount[c]);
    // What is wanted was cut off at zero: 10 to get with 7 matched leaves 3, with 12 matched
    // leaves 0. So one positive entry means that some colour is still short.
    board_.anyWanted = std::any_of(board_.want.begin(), board_.want.end(), [](int n) { return n > 0; });
    // Treasures come down when the cells ahead of them empty (in the current gravity): the cells
    // of the treasure's column (or row) on the side gravity pulls towards.
    if (wc && wc->isTreasureGame) {
        const int width = gm.boardWidth, height = gm.boardHeight;
        for (const VynBoard* t : kinds.treasures) {
            const int x = t->x(), y = t->y();
            // Worths add up over treasures and on top of a power piece's own. Under DOWN,
            // treasures at y 3 and y 5 of one column give cells 0 to 2 the worth twice, and cells
            // 3 and 4 once.
            auto letDown = [&](int cx, int cy) { board_.cells[static_cast<size_t>(cx * height + cy)].ownWorth += underTreasure; };
            switch (gm.currentGravity) {
                case VynGravity::DOWN: for (int cy = 0; cy < y; ++cy) letDown(x, cy); break;
                case VynGravity::UP: for (int cy = y + 1; cy < height; ++cy) letDown(x, cy); break;
                case VynGravity::LEFT: for (int cx = 0; cx < x; ++cx) letDown(cx, y); break;
                default: for (int cx = x + 1; cx < width; ++cx) letDown(cx, y); break;
            }
        }
    }
    readLengthWorths(gm);

    path_.cells = path_.hits = 0;
    // Copied only now, after the goals have been read. On 63 cells the `noColour` entry becomes
    // -64, so one step per chained cell, either way, cannot bring it above -1 if the steps go up.
    path_.wantLeft = board_.want;
    path_.wantLeft[Board::noColour] = -static_cast<int>(cells) - 1;  // never wanted, however often chained
    path_.touching.assign(cells, 0);
}

void PlannerPolicy::list(ChainFinder& finder) { finder.findFor(*this); }

// The index of the special a chain makes, or -1 for none; the longest lengths are tested first.
// With m = 3, a length of 5 gives 0 or 1 by the direction of its last two cells, 6 gives 2, 7 and
// 8 give 3, and 9 or more gives 4. A merge makes none.
int PlannerPolicy::specialMade(int length, int m, bool merge, bool lastTwoInAColumn) {
    if (merge || length < m + 2) return -1;
    if (length >= m + 6) return 4;
    if (length >= m + 4) return 3;
    if (length == m + 3) return 2;
    return lastTwoInAColumn ? 1 : 0;
}

// Each cast is tried only when its goal is set, so a panel counts only for a goal this level has;
// with no winning conditions nothing does.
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

double PlannerPolicy::lengthWorth(int length, int minSwipeMatch, bool merge, bool lastTwoInAColumn,
                                  const std::array<bool, 5>& specialWanted) {
    const double n = static_cast<double>(length);
    // The square makes one long chain worth more than two short ones: 3 cells give 4.35, 6 cells
    // give 11.4, before any bonus.
    double v = n + 0.15 * n * n;
    if (merge) v += mergeValue;
    const int made = specialMade(length, minSwipeMatch, merge, lastTwoInAColumn);
    if (made >= 0) {
        v += specialMadeValue;
        if (specialWanted[static_cast<size_t>(made)]) v += wantedSpecial;
    }
    return v;
}

// The table changes only when a special kind stops being wanted (or another board is played).
void PlannerPolicy::readLengthWorths(const VynGameManager& gm) {
    const VynWinningConditions* wc = gm.wc;
    std::array<bool, 5> wanted{};
    // A special is wanted while fewer were made than asked for; an index beyond either list is not
    // wanted, so short lists are not read past their end.
    for (size_t made = 0; made < wanted.size(); ++made)
        wanted[made] = wc && wc->boomTarget && made < wc->boomToGet.size() && made < wc->numBoom.size() &&
                       wc->boomToGet[made] > wc->numBoom[made];
    // A chain holds each cell at most once, and a merge one cell more.
    const size_t lengths = static_cast<size_t>(gm.boardWidth * gm.boardHeight) + 2;
    const int m = gm.minSwipeMatch;
    LengthWorths& table = board_.lengthWorths;
    // These three are all that the entries depend on besides constants, so equal values mean the
    // table still holds.
    if (table.plain.size() == lengths && table.minSwipeMatch == m && table.specialWanted == wanted) return;
    table.minSwipeMatch = m;
    table.specialWanted = wanted;
    table.plain.resize(lengths);
    table.merge.resize(lengths);
    for (size_t length = 0; length < lengths; ++length) {
        table.plain[length] = lengthWorth(static_cast<int>(length), m, false, false, wanted);
        table.merge[length] = lengthWorth(static_cast<int>(length), m, true, false, wanted);
    }
    // One entry is enough, as m + 2 is the only length at which the direction of the last two
    // cells changes the special made.
    table.inAColumn = lengthWorth(m + 2, m, false, true, wanted);
}

}  // namespace tools::bot
