#pragma once
#include <cstddef>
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
// of the chains as the finder lists them (as its ChainSink), one decision at a time.
class Policy : private ChainSink {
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
    // The value of a chain of the path as it stands (`cells`), or of it and one merging cell more.
    // The path's steps come as ChainSink::grown and ChainSink::shrunk, which a policy may override.
    virtual double value(const VynGameManager& gm, std::span<VynBoard* const> cells, bool merge) = 0;

private:
    void take(std::span<VynBoard* const> cells, bool merge) final;

    // The chains of the highest value offered so far, in the order they came, in one buffer.
    class BestChains {
    public:
        void clear();
        // Kept when of the top value so far; most chains are not, and are turned away at once.
        void offer(double value, std::span<VynBoard* const> cells, bool merge) {
            if (!ends_.empty() && !(value > top_ - 1e-9)) return;
            keep(value, cells, merge);
        }
        // One of them, drawn uniformly.
        std::optional<Chain> draw(std::mt19937_64& rng) const;

    private:
        void keep(double value, std::span<VynBoard* const> cells, bool merge);
        double top_ = 0;
        std::vector<VynBoard*> cells_;
        std::vector<size_t> ends_;
        std::vector<char> merges_;
    };
    // Of the decision being made.
    const VynGameManager* gm_ = nullptr;
    std::span<const VynBoard* const> avoid_;
    BestChains best_;
};

// "greedy" or "planner"; null for another name.
std::unique_ptr<Policy> makePolicy(std::string_view name);
const std::vector<std::string>& policyNames();

}  // namespace tools::bot
