#include "tools/bot/GreedyPolicy.h"

namespace tools::bot {

size_t GreedyPolicy::choose(const VynGameManager&, const std::vector<Chain>& chains, std::mt19937_64& rng) {
    return best(chains, rng, [](const Chain& c) { return (c.merge ? 1000.0 : 0.0) + static_cast<double>(c.cells.size()); });
}

}  // namespace tools::bot
