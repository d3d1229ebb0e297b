#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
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
// step (by the cell's index x · height + y), so that what a chain is worth can be kept up to date
// cell by cell.
class ChainSink {
public:
    virtual void take(std::span<VynBoard* const> cells, bool merge) = 0;
    virtual void grown(int) {}
    virtual void shrunk(int) {}

protected:
    ~ChainSink() = default;
};

// Lists the chains a finger could draw on a settled board, exactly as the swipe's own rules (the
// kinds in check mode: start, join, merge, and the relays) accept them. Long same-colour groups
// have very many paths, so the walk stops after a budget. One finder serves a whole play: the
// board's shape is read once, its pieces at every listing.
class ChainFinder {
public:
    // `Shortcut` answers a plain piece joining a plain chain of its colour from what the listing
    // read, and asks the kinds wherever the path holds or meets anything else; `AskEveryStep` asks
    // them at every step, the reference the shortcut must list exactly as.
    enum class Walk { Shortcut, AskEveryStep };
    explicit ChainFinder(VynGameManager& gm, size_t maxChains = 2500, size_t maxPerStart = 200,
                         Walk walk = Walk::Shortcut);

    // Every chain, in listing order, to `sink`.
    void find(ChainSink& sink);
    std::vector<Chain> find();
    // The same listing to a sink of a known class, with ChainSink's three members but not
    // virtual, so that the walk inlines them: a policy's steps are most of a listing. The walk's
    // code is in ChainFinderWalk.h, included where such a class lists.
    template <class Sink>
    void findFor(Sink& sink);

    struct Near {
        int cell;      // index x · height + y
        int distance;  // from the cell it is near
    };
    // The cells next to `cell`, as the game manager lists them; read once a play.
    const std::vector<Near>& neighbours(const VynBoard& cell) { return around(cell, 1); }
    // Tells this finder from every other made in the process, so that what a policy read of the
    // neighbours through it can be kept while it serves the same play.
    uint64_t serial() const { return serial_; }

private:
    struct Cell;
    struct Next;
    // The cells 1 … reach from `from`, nearest first, as the game manager lists them.
    const std::vector<Near>& around(const VynBoard& from, int reach);
    int indexOf(const VynBoard& cell) const;
    // Whether the kind keeps every swipe rule of the base kind: unless special, it starts a chain of
    // its colour and joins one of the same colour; with no power, reach or swipe reaction of its own.
    static bool keepsTheBaseSwipeRules(const VynPieceDefinition& kind);
    void read();
    // From the chain's last cell, `end`.
    template <class Sink>
    void extend(Sink& sink, const Cell& end);
    // From the end of a chain of plain pieces of its colour with no special in it, the path's
    // `length` cells, going on from `next`, the first of its next cells not in the path. The plain
    // steps keep the length themselves; `length_` is the path's length when anything else walks.
    template <class Sink>
    void extendPlain(Sink& sink, const Cell& end, const Next* next, size_t length);
    // The first of the next cells [next, last) not in the path, or `last`.
    const Next* firstFree(const Next* next, const Next* last);
    // The cells near the chain's end from position `from` of its list, each asked of the kinds.
    template <class Sink>
    void extendAsking(Sink& sink, const std::vector<Near>& near, size_t from);
    // The swipe's join rule for one usable cell within its reach of the chain's end: a merge with
    // any chained special, else the kind's join answer (or any plain colour right after a wildcard).
    template <class Sink>
    void tryNext(Sink& sink, int index);
    void joinPath(Cell& cell);
    void leavePath(Cell& cell);
    // The path's first `length` cells, a chain.
    template <class Sink>
    void list(Sink& sink, size_t length, bool merge);

    VynGameManager& gm_;
    uint64_t serial_ = 0;
    size_t maxChains_, maxPerStart_;
    Walk walk_;
    size_t minSwipeMatch_ = 0;  // of this listing
    // By cell (index x · height + y): what a listing reads of it. `usable`: filled and free to swipe.
    struct Cell {
        VynBoard* board = nullptr;
        int index = 0;
        VynGamePiece* piece = nullptr;
        VynPieceDefinition* kind = nullptr;
        int minDistance = 1, maxDistance = 1;
        int colour = -1;
        bool usable = false, inPath = false;
        bool merges = false;  // its kind can merge powers with another
        // Its kind keeps the base swipe rules, and no relay listens to the swipe: its answers are
        // known without asking. `plain`: such a kind, not special, which chains by colour only.
        bool baseRules = false, plain = false;
        const std::vector<Near>* around = nullptr;  // the cells within its piece's reach
        // Of a plain cell: the cells a plain chain of its colour ending on it may go on to, as a run
        // of `sameColourOrAsked_`: usable, within their reach, and plain of its colour or to be asked.
        uint32_t nextBegin = 0, nextEnd = 0;
    };
    struct Next {
        Cell* cell;
        int position;  // in the `around` list of the cell it is next to
    };
    std::vector<Cell> cells_;
    std::vector<Next> sameColourOrAsked_;
    struct Reach {
        int reach;
        std::vector<Near> cells;
    };
    std::vector<std::deque<Reach>> around_;  // a deque keeps the lists in place while they are walked
    std::vector<const std::vector<Near>*> nextTo_;  // the lists of reach 1, the most asked, by cell
    std::vector<std::pair<const VynPieceDefinition*, bool>> baseKinds_;  // this listing's answers of keepsTheBaseSwipeRules
    // The path: its first `length_` cells, and room for one merging cell more.
    std::vector<VynBoard*> path_;
    size_t length_ = 0;
    std::vector<VynBoard*> askedChain_;  // the path as the kinds read a chain when asked to merge
    int mergersInPath_ = 0;
    size_t listed_ = 0;
    size_t chainsLeft_ = 0;  // before the walk from this start stops: its own budget or the whole one
};

}  // namespace tools::bot
