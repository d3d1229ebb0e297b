#pragma once
#include <cstddef>
#include <deque>
#include <vector>

class VynBoard;
class VynGameManager;

namespace tools::bot {

// A chain the player could draw now, first cell first; `merge` when it ends on two specials that
// merge (such a chain counts at any length).
struct Chain {
    std::vector<VynBoard*> cells;
    bool merge = false;
};

// Lists the chains a finger could draw on a settled board, asking the level's own kinds in check
// mode (start, join, merge) exactly as the swipe does, so that every chain listed is one the game
// accepts. Long same-colour groups have very many paths, so the walk stops after a budget.
class ChainFinder {
public:
    explicit ChainFinder(VynGameManager& gm, size_t maxChains = 2500, size_t maxPerStart = 200);

    std::vector<Chain> find();

private:
    void extend(std::vector<VynBoard*>& path, std::vector<Chain>& out, size_t& fromThisStart);
    // The cells 1 … reach from `cell`, nearest first, as the game manager lists them; each asked once.
    const std::vector<VynBoard*>& around(const VynBoard& cell, int reach);

    VynGameManager& gm_;
    size_t maxChains_, maxPerStart_;
    struct Around {
        int reach;
        std::vector<VynBoard*> cells;
    };
    std::vector<std::deque<Around>> around_;  // by cell, x-outer; a deque keeps the lists in place
    // By cell: it can be chained now (filled and free to swipe), and it is in the path being walked.
    std::vector<char> usable_, inPath_;
    size_t indexOf(const VynBoard& cell) const;

};

}  // namespace tools::bot
