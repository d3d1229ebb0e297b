#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

// Hashes a std::string and a string_view alike, so that a table keyed by name is searched without
// copying the name (with std::equal_to<> as its key equality).
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

}  // namespace engine
