#pragma once
#include "tools/bot/Policy.h"

namespace tools::bot {

// The hasty player: the longest chain on the board, a merge over any plain chain; blind to goals.
class GreedyPolicy : public Policy {
public:
    std::string_view name() const override { return "greedy"; }

protected:
    double value(const VynGameManager& gm, std::span<VynBoard* const> cells, bool merge) override;
};

}  // namespace tools::bot
