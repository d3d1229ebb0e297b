#pragma once
#include "tools/bot/Policy.h"

namespace tools::bot {

// The hasty player: the longest chain on the board, a merge over any plain chain; blind to goals.
class GreedyPolicy : public Policy {
public:
    std::string_view name() const override { return "greedy"; }
    size_t choose(const VynGameManager& gm, const std::vector<Chain>& chains, std::mt19937_64& rng) override;
};

}  // namespace tools::bot
