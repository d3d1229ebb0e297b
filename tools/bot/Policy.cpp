#include "tools/bot/Policy.h"

#include "tools/bot/GreedyPolicy.h"
#include "tools/bot/PlannerPolicy.h"

namespace tools::bot {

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
