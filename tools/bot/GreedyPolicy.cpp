#include "tools/bot/GreedyPolicy.h"

namespace tools::bot {

double GreedyPolicy::value(const VynGameManager&, std::span<VynBoard* const> cells, bool merge) {
    return (merge ? 1000.0 : 0.0) + static_cast<double>(cells.size());
}

}  // namespace tools::bot
