#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Callbacks told of something, in the order they were added; each is removed by the id it was
// given. A callback may remove itself or another while they are told: a removed one is not told.
template <class... Args>
class Listeners {
public:
    uint64_t add(std::function<void(Args...)> listener) {
        const uint64_t id = next_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    void remove(uint64_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void tell(Args... args) const {
        const auto told = listeners_;
        for (const auto& [id, listener] : told)
            if (std::any_of(listeners_.begin(), listeners_.end(), [id = id](const auto& l) { return l.first == id; }))
                listener(args...);
    }

private:
    uint64_t next_ = 1;
    std::vector<std::pair<uint64_t, std::function<void(Args...)>>> listeners_;
};

}  // namespace engine
