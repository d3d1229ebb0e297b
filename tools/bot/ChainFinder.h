#pragma once
#include <cstddef>
#include <deque>
#include <span>
#include <vector>

class VynBoard;
class VynGameManager;
class VynGamePiece;
class VynPieceDefinition;

namespace tools::bot {

// A chain the player could draw now, first cell first; `merge` when it ends on two specials that
// merge (such a chain counts at any length).
struct Chain {
    std::vector<VynBoard*> cells;
    bool merge = false;
};

// Told of each chain as it is listed; the cells are the finder's own, valid during the call only.
// Chains are listed from one path that grows and shrinks at its end, and the sink is told of each
// step, so that what a chain is worth can be kept up to date cell by cell.
class ChainSink {
public:
    virtual void take(std::span<VynBoard* const> cells, bool merge) = 0;
    virtual void grown(const VynBoard&) {}
    virtual void shrunk(const VynBoard&) {}

protected:
    ~ChainSink() = default;
};

// Lists the chains a finger could draw on a settled board, asking the level's own kinds in check
// mode (start, join, merge) exactly as the swipe does, so that every chain listed is one the game
// accepts. Long same-colour groups have very many paths, so the walk stops after a budget. One
// finder serves a whole play: the board's shape is read once, its pieces at every listing.
class ChainFinder {
public:
    explicit ChainFinder(VynGameManager& gm, size_t maxChains = 2500, size_t maxPerStart = 200);

    // Every chain, in listing order, to `sink`.
    void find(ChainSink& sink);
    std::vector<Chain> find();

private:
    struct Near {
        int cell;
        int distance;  // from the cell it is near
    };
    // The cells 1 … reach from the cell of `index`, nearest first, as the game manager lists them.
    const std::vector<Near>& around(int index, int reach);
    int indexOf(const VynBoard& cell) const;
    void extend(ChainSink& sink, size_t& fromThisStart);

    VynGameManager& gm_;
    size_t maxChains_, maxPerStart_;
    // By cell (index x · height + y): what a listing reads of it. `usable`: filled and free to swipe.
    struct Cell {
        VynBoard* board = nullptr;
        VynGamePiece* piece = nullptr;
        VynPieceDefinition* kind = nullptr;
        int minDistance = 1, maxDistance = 1;
        bool usable = false, inPath = false;
        bool merges = false;  // its kind can merge powers with another
        const std::vector<Near>* around = nullptr;  // the cells within its piece's reach
    };
    std::vector<Cell> cells_;
    struct Reach {
        int reach;
        std::vector<Near> cells;
    };
    std::vector<std::deque<Reach>> around_;  // a deque keeps the lists in place while they are walked
    std::vector<VynBoard*> path_;  // as the kinds read a chain
    std::vector<int> pathCells_;
    int mergersInPath_ = 0;
    size_t listed_ = 0;
};

}  // namespace tools::bot
