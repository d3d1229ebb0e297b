#pragma once
#include <cstddef>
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
    bool inPath(const std::vector<VynBoard*>& path, const VynBoard* cell) const;

    VynGameManager& gm_;
    size_t maxChains_, maxPerStart_;
};

}  // namespace tools::bot
