#pragma once
#include <array>
#include <utility>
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
    double value(const VynGameManager& gm, std::span<VynBoard* const> cells, bool merge) override;

private:
    void grown(int cell) override;
    void shrunk(int cell) override;

    // What one decision reads of the board, per cell (index x · height + y), asked once rather than
    // once per chain.
    struct Board {
        int height = 0;
        std::vector<double> hit;         // worth of one hit on the cell's panel for a clear goal
        // Worth of chaining the cell whatever else the chain holds: the special it sets off and the
        // treasures emptying it lets come down.
        std::vector<double> ownWorth;
        std::vector<int> colour;         // its piece's colour (0 … 8), or −1
        // By cell: it and its neighbours (the splash of a chained piece) that are worth a hit, as
        // a run [first, second) of one list.
        std::vector<int> hitsNear;
        std::vector<std::pair<size_t, size_t>> hitsNearRun;
        std::array<int, 9> want{};       // pieces still wanted per colour
        bool anyHit = false;
        int index(const VynBoard& cell) const;
    };
    // The special kind a chain of this length leaves (index as the level's special targets), or −1.
    static int specialMade(const VynGameManager& gm, std::span<VynBoard* const> cells, bool merge);
    // Worth of one hit on a panel of this kind for the level's clear goals.
    static double hitValue(const VynWinningConditions* wc, const VynPanelDefinition& panel);

    Board board_;
    void step(int cell, int change);
    // The path the finder lists chains from, as far as its worth goes.
    struct Path {
        double cells = 0;                 // specials fired, treasures let down, wanted pieces
        double hits = 0;
        std::array<int, 9> ofColour{};    // its pieces per colour
        std::vector<int> touching;        // by cell: path cells that are it or next to it
    };
    Path path_;
};

}  // namespace tools::bot
