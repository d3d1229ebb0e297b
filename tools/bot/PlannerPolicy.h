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
    static int specialMade(const VynGameManager& gm, int length, bool merge, bool lastTwoInAColumn);
    // What a chain's length, merge and the special it makes are worth now.
    static double lengthWorth(const VynGameManager& gm, int length, bool merge, bool lastTwoInAColumn);
    // Worth of one hit on a panel of this kind for the level's clear goals.
    static int hitValue(const VynWinningConditions* wc, const VynPanelDefinition& panel);

    // What one decision reads of the board, asked once rather than once per chain. Every worth but
    // the length's is a whole number.
    struct Board {
        int height = 0;
        int minSwipeMatch = 0;
        struct Cell {
            // Worth of chaining the cell whatever else the chain holds: the special it sets off and
            // the treasures emptying it lets come down.
            int ownWorth = 0;
            int colour = noColour;  // its piece's colour (0 … 8)
            // It and its neighbours (the splash of a chained piece) that are worth a hit, as a run
            // of `hitsNear`.
            uint32_t hitsBegin = 0, hitsEnd = 0;
        };
        static constexpr int noColour = 9;
        std::vector<Cell> cells;
        std::vector<int> hit;  // by cell: worth of one hit on its panel for a clear goal
        std::vector<int> hitsNear;
        std::array<int, noColour + 1> want{};  // pieces still wanted per colour
        // By chain length: lengthWorth of a plain chain and of a merge; and of the one length whose
        // special depends on its last two cells, when they are in one column.
        std::vector<double> plainWorth, mergeWorth;
        double inAColumnWorth = 0;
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
