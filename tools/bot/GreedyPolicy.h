#pragma once
#include "tools/bot/Policy.h"

namespace tools::bot {

// The hasty player: the longest chain on the board, a merge over any plain chain; blind to goals.
class GreedyPolicy : public Policy {
public:
    std::string_view name() const override { return "greedy"; }

protected:
    void list(ChainFinder& finder) override;

private:
    friend class ChainFinder;  // the policy is the sink of its listing
    void take(std::span<VynBoard* const> cells, bool merge) {
        offer((merge ? 1000.0 : 0.0) + static_cast<double>(cells.size()), cells, merge);
    }
    void grown(int) {}
    void shrunk(int) {}
};

}  // namespace tools::bot
