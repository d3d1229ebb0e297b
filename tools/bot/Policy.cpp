/*
 * Picks a chain for one decision and makes policies by name. choose() resets the kept chains, lets
 * the policy read the board, then list it; listing feeds offer(), which calls keep() for values
 * near or above the best, and draw() takes one of the ties.
 */
#include "tools/bot/Policy.h"

#include <algorithm>

#include "tools/bot/GreedyPolicy.h"
#include "tools/bot/PlannerPolicy.h"

namespace tools::bot {

void Policy::BestChains::clear() {
    keepAbove_ = -std::numeric_limits<double>::infinity();
    cells_.clear();
    ends_.clear();
    merges_.clear();
}

void Policy::BestChains::keep(double value, std::span<VynBoard* const> cells, bool merge) {
    // Values within 1e-9 of the top count as ties, so rounding does not decide between equal
    // chains. Lower values must be turned away by wouldKeep() first, as keep() would add them.
    if (ends_.empty() || value > top_ + 1e-9) {
        clear();
        top_ = value;
        keepAbove_ = top_ - 1e-9;
    }
    cells_.insert(cells_.end(), cells.begin(), cells.end());
    ends_.push_back(cells_.size());
    merges_.push_back(merge);
}

std::optional<Chain> Policy::BestChains::draw(std::mt19937_64& rng) const {
    if (ends_.empty()) return std::nullopt;
    const size_t k = std::uniform_int_distribution<size_t>(0, ends_.size() - 1)(rng);
    // Chain k runs from the end of chain k - 1 to its own end in the shared buffer.
    const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(k == 0 ? 0 : ends_[k - 1]);
    return Chain{{begin, cells_.begin() + static_cast<std::ptrdiff_t>(ends_[k])}, merges_[k] != 0};
}

bool Policy::throughAvoided(std::span<VynBoard* const> cells) const {
    for (const VynBoard* cell : cells)
        if (std::find(avoid_.begin(), avoid_.end(), cell) != avoid_.end()) return true;
    return false;
}

std::optional<Chain> Policy::choose(const VynGameManager& gm, ChainFinder& finder, std::span<const VynBoard* const> avoid,
                                    std::mt19937_64& rng) {
    // Only a view is held, so the caller's array must outlive the listing.
    avoid_ = avoid;
    best_.clear();
    read(gm, finder);
    list(finder);
    return best_.draw(rng);
}

std::unique_ptr<Policy> makePolicy(std::string_view name) {
    if (name == "greedy") return std::make_unique<GreedyPolicy>();
    if (name == "planner") return std::make_unique<PlannerPolicy>();
    return nullptr;
}

const std::vector<std::string>& policyNames() {
    static const std::vector<std::string> names{"greedy", "planner"};
    return names;
}

}  // namespace tools::bot
