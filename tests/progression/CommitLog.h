#pragma once
// A store that remembers which keys each of its commits changed: a change of the economy must be
// one commit holding every key it moves.
#include <set>
#include <string>
#include <vector>

#include "engine/SettingsStore.h"

namespace menustest {

class CommitLog final : public engine::MappedSettingsStore {
public:
    using Keys = std::set<std::string>;
    std::vector<Keys> commits;

    void save() override {}

protected:
    void changed() override {
        Keys moved;
        for (const auto& [key, value] : values())
            if (const auto was = last_.find(key); was == last_.end() || was->second != value) moved.insert(key);
        for (const auto& [key, value] : last_)
            if (!values().contains(key)) moved.insert(key);
        commits.push_back(std::move(moved));
        last_ = values();
    }

private:
    Values last_;
};

}  // namespace menustest
