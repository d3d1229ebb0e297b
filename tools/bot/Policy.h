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
// never by the game's, so a policy's choices do not change what the level draws.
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
    virtual void read(const VynGameManager&) {}
    // The chains are listed from one path: a cell joins its end or leaves it, as ChainSink tells.
    virtual void chainGrown(const VynGameManager&, const VynBoard&) {}
    virtual void chainShrunk(const VynGameManager&, const VynBoard&) {}
    // The value of a chain of the path as it stands (`cells`), or of it and one merging cell more.
    virtual double value(const VynGameManager& gm, std::span<VynBoard* const> cells, bool merge) = 0;
};

// "greedy" or "planner"; null for another name.
std::unique_ptr<Policy> makePolicy(std::string_view name);
const std::vector<std::string>& policyNames();

}  // namespace tools::bot
