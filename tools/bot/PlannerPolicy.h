#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tools/bot/Policy.h"

class VynBoard;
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

private:
    friend class ChainFinder;  // the policy is the sink of its listing
    void take(std::span<VynBoard* const> cells, bool merge);
    void grown(int cell);
    void shrunk(int cell);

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

}  // namespace tools::bot
