#pragma once
#include "tools/bot/Policy.h"

class VynBoard;

namespace tools::bot {

// The thoughtful player: weighs each chain by what it does for the level's goals (hits on the
// obstacles to clear, colours still wanted, the special kinds still to make, room under the
// treasures), by the specials it makes, sets off or merges, and by its length.
class PlannerPolicy : public Policy {
public:
    std::string_view name() const override { return "planner"; }
    size_t choose(const VynGameManager& gm, const std::vector<Chain>& chains, std::mt19937_64& rng) override;

private:
    double value(const VynGameManager& gm, const Chain& chain) const;
    // The special kind a chain of this length leaves (index as the level's special targets), or −1.
    static int specialMade(const VynGameManager& gm, const Chain& chain);
    // How much one hit on this cell's panel helps a clear goal.
    static double hitValue(const VynGameManager& gm, const VynBoard& cell);
};

}  // namespace tools::bot
