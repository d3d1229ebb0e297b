#pragma once
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bot/ChainFinder.h"

class VynBoard;
class VynGameManager;

namespace tools::bot {

// How the bot picks one of the chains it could draw. Ties are broken by the play's own generator,
// never by the game's, so a policy's choices do not change what the level draws. A policy is told
// of the chains as the finder lists them, one decision at a time: each policy class is the sink of
// its own listing (ChainFinder::findFor), so that the steps of the walk, most of a decision, are
// inlined.
class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string_view name() const = 0;
    // The chain of highest value among those `finder` lists now, leaving out every chain through a
    // cell of `avoid`; ties drawn uniformly in listing order. None when no chain is left.
    std::optional<Chain> choose(const VynGameManager& gm, ChainFinder& finder, std::span<const VynBoard* const> avoid,
                                std::mt19937_64& rng);

protected:
    // What the values of one decision read of the board, asked before its first chain.
    virtual void read(const VynGameManager&, ChainFinder&) {}
    // Lists the board to this policy (`finder.findFor(*this)`), which hands each chain to offer().
    virtual void list(ChainFinder& finder) = 0;
    // A listed chain (`cells`, or them and one merging cell more) and its value.
    void offer(double value, std::span<VynBoard* const> cells, bool merge) {
        if (!best_.wouldKeep(value)) return;
        if (!avoid_.empty() && throughAvoided(cells)) return;
        best_.keep(value, cells, merge);
    }

private:
    bool throughAvoided(std::span<VynBoard* const> cells) const;

    // The chains of the highest value offered so far, in the order they came, in one buffer.
    class BestChains {
    public:
        void clear();
        // Whether a chain of this value would be kept: of the top value so far. Most chains are
        // not, and are turned away at once.
        bool wouldKeep(double value) const { return value > keepAbove_; }
        void keep(double value, std::span<VynBoard* const> cells, bool merge);
        // One of them, drawn uniformly.
        std::optional<Chain> draw(std::mt19937_64& rng) const;

    private:
        double top_ = 0;
        double keepAbove_ = -std::numeric_limits<double>::infinity();  // the top less the tolerance; any value while none is kept
        std::vector<VynBoard*> cells_;
        std::vector<size_t> ends_;
        std::vector<char> merges_;
    };
    // Of the decision being made.
    std::span<const VynBoard* const> avoid_;
    BestChains best_;
};

// "greedy" or "planner"; null for another name.
std::unique_ptr<Policy> makePolicy(std::string_view name);
const std::vector<std::string>& policyNames();

}  // namespace tools::bot
