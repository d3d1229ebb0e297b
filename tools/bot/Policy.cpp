#include "tools/bot/Policy.h"

#include <algorithm>
#include <functional>

#include "tools/bot/GreedyPolicy.h"
#include "tools/bot/PlannerPolicy.h"

namespace tools::bot {

namespace {

// Keeps the chains of the highest value seen so far, in the order they came, one buffer for all.
class BestChains : public ChainSink {
public:
    using Value = std::function<double(std::span<VynBoard* const>, bool)>;
    BestChains(std::span<const VynBoard* const> avoid, Value value) : avoid_(avoid), value_(std::move(value)) {}

    void take(std::span<VynBoard* const> cells, bool merge) override {
        for (const VynBoard* cell : cells)
            if (std::find(avoid_.begin(), avoid_.end(), cell) != avoid_.end()) return;
        const double v = value_(cells, merge);
        if (ends_.empty() || v > top_ + 1e-9) {
            top_ = v;
            cells_.clear();
            ends_.clear();
            merges_.clear();
        } else if (!(v > top_ - 1e-9)) {
            return;
        }
        cells_.insert(cells_.end(), cells.begin(), cells.end());
        ends_.push_back(cells_.size());
        merges_.push_back(merge);
    }

    std::optional<Chain> draw(std::mt19937_64& rng) const {
        if (ends_.empty()) return std::nullopt;
        const size_t k = std::uniform_int_distribution<size_t>(0, ends_.size() - 1)(rng);
        const size_t begin = k == 0 ? 0 : ends_[k - 1];
        return Chain{{cells_.begin() + static_cast<std::ptrdiff_t>(begin), cells_.begin() + static_cast<std::ptrdiff_t>(ends_[k])},
                     merges_[k] != 0};
    }

private:
    std::span<const VynBoard* const> avoid_;
    Value value_;
    double top_ = 0;
    std::vector<VynBoard*> cells_;
    std::vector<size_t> ends_;
    std::vector<char> merges_;
};

}  // namespace

std::optional<Chain> Policy::choose(const VynGameManager& gm, ChainFinder& finder, std::span<const VynBoard* const> avoid,
                                    std::mt19937_64& rng) {
    read(gm);
    BestChains best(avoid, [&](std::span<VynBoard* const> cells, bool merge) { return value(gm, cells, merge); });
    finder.find(best);
    return best.draw(rng);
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
