#include "tools/bot/Policy.h"

#include <algorithm>

#include "tools/bot/GreedyPolicy.h"
#include "tools/bot/PlannerPolicy.h"

namespace tools::bot {

namespace {

// The chains of the highest value offered so far, in the order they came, in one buffer.
class BestChains {
public:
    void offer(double value, std::span<VynBoard* const> cells, bool merge) {
        if (ends_.empty() || value > top_ + 1e-9) {
            top_ = value;
            cells_.clear();
            ends_.clear();
            merges_.clear();
        } else if (!(value > top_ - 1e-9)) {
            return;
        }
        cells_.insert(cells_.end(), cells.begin(), cells.end());
        ends_.push_back(cells_.size());
        merges_.push_back(merge);
    }

    // One of them, drawn uniformly.
    std::optional<Chain> draw(std::mt19937_64& rng) const {
        if (ends_.empty()) return std::nullopt;
        const size_t k = std::uniform_int_distribution<size_t>(0, ends_.size() - 1)(rng);
        const auto begin = cells_.begin() + static_cast<std::ptrdiff_t>(k == 0 ? 0 : ends_[k - 1]);
        return Chain{{begin, cells_.begin() + static_cast<std::ptrdiff_t>(ends_[k])}, merges_[k] != 0};
    }

private:
    double top_ = 0;
    std::vector<VynBoard*> cells_;
    std::vector<size_t> ends_;
    std::vector<char> merges_;
};

}  // namespace

std::optional<Chain> Policy::choose(const VynGameManager& gm, ChainFinder& finder, std::span<const VynBoard* const> avoid,
                                    std::mt19937_64& rng) {
    struct Listing : ChainSink {
        Policy& policy;
        const VynGameManager& gm;
        std::span<const VynBoard* const> avoid;
        BestChains best;
        Listing(Policy& p, const VynGameManager& g, std::span<const VynBoard* const> a) : policy(p), gm(g), avoid(a) {}
        void grown(const VynBoard& cell) override { policy.chainGrown(gm, cell); }
        void shrunk(const VynBoard& cell) override { policy.chainShrunk(gm, cell); }
        void take(std::span<VynBoard* const> cells, bool merge) override {
            if (!avoid.empty())
                for (const VynBoard* cell : cells)
                    if (std::find(avoid.begin(), avoid.end(), cell) != avoid.end()) return;
            best.offer(policy.value(gm, cells, merge), cells, merge);
        }
    } listing(*this, gm, avoid);
    read(gm);
    finder.find(listing);
    return listing.best.draw(rng);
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
