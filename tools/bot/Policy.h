#pragma once
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bot/ChainFinder.h"

class VynGameManager;

namespace tools::bot {

// How the bot picks one of the chains it could draw. Ties are broken by the play's own generator,
// never by the game's, so a policy's choices do not change what the level draws.
class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string_view name() const = 0;
    // Index into `chains`, which is not empty.
    virtual size_t choose(const VynGameManager& gm, const std::vector<Chain>& chains, std::mt19937_64& rng) = 0;

protected:
    // The index of the highest value, ties drawn uniformly.
    template <class Value>
    static size_t best(const std::vector<Chain>& chains, std::mt19937_64& rng, Value value) {
        double top = 0;
        std::vector<size_t> tied;
        for (size_t i = 0; i < chains.size(); ++i) {
            const double v = value(chains[i]);
            if (tied.empty() || v > top + 1e-9) {
                top = v;
                tied.assign(1, i);
            } else if (v > top - 1e-9) {
                tied.push_back(i);
            }
        }
        return tied[std::uniform_int_distribution<size_t>(0, tied.size() - 1)(rng)];
    }
};

// "greedy" or "planner"; null for another name.
std::unique_ptr<Policy> makePolicy(std::string_view name);
const std::vector<std::string>& policyNames();

}  // namespace tools::bot
