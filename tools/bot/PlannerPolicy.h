#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "board/VynBoard.h"
#include "tools/bot/Policy.h"

class VynPanelDefinition;
class VynWinningConditions;

namespace tools::bot {

// The thoughtful player: weighs each chain by what it does for the level's goals (hits on the
// obstacles to clear, colours still wanted, the special kinds still to make, room under the
// treasures), by the specials it makes, sets off or merges, and by its length.
class PlannerPolicy : public Policy {
public:
    std::string_view name() const override { return "planner"; }

protected:
    void read(const VynGameManager& gm, ChainFinder& finder) override;
    void list(ChainFinder& finder) override;
    // The policy is the sink of its listing (ChainSink's members). takeEnd(cell, cells) weighs a
    // plain chain ending on `cell` as grown, take and shrunk of that cell together would.
    void take(std::span<VynBoard* const> cells, bool merge);
    void takeEnd(int cell, std::span<VynBoard* const> cells);
    void grown(int cell);
    void shrunk(int cell);

private:
    friend class ChainFinder;
    // Weights, found by playing the sample levels: a hit or a wanted piece is worth a few pieces of
    // chain length, a special made or fired about six, a merge much more.
    static constexpr int goalHit = 4, wantedPiece = 3, specialFired = 6, underTreasure = 5;
    static constexpr double specialMadeValue = 6, wantedSpecial = 18, mergeValue = 25;
    // Offers a chain with no merge, of these whole worths.
    void offerPlain(std::span<VynBoard* const> cells, int pathCells, int hits);

    // The special kind a chain of this length leaves (index as the level's special targets), or −1;
    // of length minSwipeMatch + 2 it depends on whether its last two cells are in one column.
    static int specialMade(int length, int minSwipeMatch, bool merge, bool lastTwoInAColumn);
    // What a chain's length, merge and the special it makes are worth, by the special kinds still
    // wanted.
    static double lengthWorth(int length, int minSwipeMatch, bool merge, bool lastTwoInAColumn,
                              const std::array<bool, 5>& specialWanted);
    void readLengthWorths(const VynGameManager& gm);
    // Worth of one hit on a panel of this kind for the level's clear goals.
    static int hitValue(const VynWinningConditions* wc, const VynPanelDefinition& panel);

    // By chain length: lengthWorth of a plain chain and of a merge; and of the one length whose
    // special depends on its last two cells, when they are in one column.
    struct LengthWorths {
        int minSwipeMatch = 0;
        std::array<bool, 5> specialWanted{};
        std::vector<double> plain, merge;
        double inAColumn = 0;
    };
    // The cells worth a hit near each cell, listed from `hit` through the neighbours of the finder
    // with serial `finder`.
    struct HitsNear {
        uint64_t finder = 0;
        std::vector<int> hit;
        std::vector<int> cells;
    };
    // What one decision reads of the board, asked once rather than once per chain. Every worth but
    // the length's is a whole number.
    struct Board {
        int height = 0;
        struct Cell {
            // Worth of chaining the cell whatever else the chain holds: the special it sets off and
            // the treasures emptying it lets come down.
            int ownWorth = 0;
            int colour = noColour;  // its piece's colour (0 … 8)
            // It and its neighbours (the splash of a chained piece) that are worth a hit, as a run
            // of `hitsNear.cells`.
            uint32_t hitsBegin = 0, hitsEnd = 0;
        };
        static constexpr int noColour = 9;
        std::vector<Cell> cells;
        std::vector<int> hit;  // by cell: worth of one hit on its panel for a clear goal
        HitsNear hitsNear;
        std::array<int, noColour + 1> want{};  // pieces still wanted per colour
        bool anyWanted = false;  // when none is, the path's colours are not counted
        LengthWorths lengthWorths;
        // This decision's answers per kind.
        struct Kinds {
            std::vector<std::pair<const VynPanelDefinition*, int>> panels;  // and the worth of a hit on one
            struct Piece {
                const VynPieceDefinition* kind;
                bool power, treasure;
            };
            std::vector<Piece> pieces;
            std::vector<const VynBoard*> treasures;  // the cells holding one
        } kinds;
        int index(const VynBoard& cell) const;
    };
    Board board_;
    // The path the finder lists chains from, as far as its worth goes.
    struct Path {
        int cells = 0;  // specials fired, treasures let down, wanted pieces
        int hits = 0;
        std::array<int, Board::noColour + 1> wantLeft{};  // pieces still wanted per colour beyond the path's
        std::vector<int> touching;  // by cell: path cells that are it or next to it
    };
    Path path_;
};

// The steps, inlined in the walk: they are most of a listing.
[[gnu::always_inline]] inline void PlannerPolicy::offerPlain(std::span<VynBoard* const> cells, int pathCells, int hits) {
    const size_t length = cells.size();
    const LengthWorths& table = board_.lengthWorths;
    double v = table.plain[length];
    if (static_cast<int>(length) == table.minSwipeMatch + 2 && length >= 2 && cells[length - 1]->x() == cells[length - 2]->x())
        v = table.inAColumn;
    offer(v + static_cast<double>(pathCells) + static_cast<double>(hits), cells, false);
}

// The other worths are whole numbers, kept up to date as the path grows and shrinks.
[[gnu::always_inline]] inline void PlannerPolicy::take(std::span<VynBoard* const> cells, bool merge) {
    if (!merge) return offerPlain(cells, path_.cells, path_.hits);
    offer(board_.lengthWorths.merge[cells.size()] + static_cast<double>(path_.cells) + static_cast<double>(path_.hits), cells, true);
}

// What grown(cell) would add to the path's worths, read without writing them.
[[gnu::always_inline]] inline void PlannerPolicy::takeEnd(int cell, std::span<VynBoard* const> cells) {
    const Board::Cell& worth = board_.cells[static_cast<size_t>(cell)];
    int pathCells = path_.cells + worth.ownWorth;
    if (board_.anyWanted && path_.wantLeft[static_cast<size_t>(worth.colour)] > 0) pathCells += wantedPiece;
    int hits = path_.hits;
    for (uint32_t k = worth.hitsBegin; k < worth.hitsEnd; ++k) {
        const size_t j = static_cast<size_t>(board_.hitsNear.cells[k]);
        if (path_.touching[j] == 0) hits += board_.hit[j];
    }
    offerPlain(cells, pathCells, hits);
}

// A cell joins or leaves the path: its special fired, the treasures it lets down, its piece while
// its colour is still wanted, and the hits on its panel and on every neighbour's (the splash), each
// cell hit once however many chained cells touch it.
[[gnu::always_inline]] inline void PlannerPolicy::grown(int cell) {
    const Board::Cell& worth = board_.cells[static_cast<size_t>(cell)];
    path_.cells += worth.ownWorth;
    if (board_.anyWanted && path_.wantLeft[static_cast<size_t>(worth.colour)]-- > 0) path_.cells += wantedPiece;
    for (uint32_t k = worth.hitsBegin; k < worth.hitsEnd; ++k) {
        const size_t j = static_cast<size_t>(board_.hitsNear.cells[k]);
        if (path_.touching[j]++ == 0) path_.hits += board_.hit[j];
    }
}

[[gnu::always_inline]] inline void PlannerPolicy::shrunk(int cell) {
    const Board::Cell& worth = board_.cells[static_cast<size_t>(cell)];
    path_.cells -= worth.ownWorth;
    if (board_.anyWanted && ++path_.wantLeft[static_cast<size_t>(worth.colour)] > 0) path_.cells -= wantedPiece;
    for (uint32_t k = worth.hitsBegin; k < worth.hitsEnd; ++k) {
        const size_t j = static_cast<size_t>(board_.hitsNear.cells[k]);
        if (--path_.touching[j] == 0) path_.hits -= board_.hit[j];
    }
}

}  // namespace tools::bot
