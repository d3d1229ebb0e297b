#pragma once
#include <functional>
#include <type_traits>
#include <vector>

namespace tools::bot {

// Runs `count` independent tasks on `jobs` worker processes and returns their results in task order.
// Processes rather than threads: a level scene keeps its state in statics (the swipe chain, the
// relay hooks), one scene per process at a time. Results travel back through shared memory, so they
// must be plain data. `progress(done, count)` is called now and then from this process.
class ParallelRunner {
public:
    using Progress = std::function<void(int done, int count)>;

    explicit ParallelRunner(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

    template <class Result>
    std::vector<Result> run(int count, const std::function<Result(int)>& task, const Progress& progress = {}) const {
        static_assert(std::is_trivially_copyable_v<Result>);
        std::vector<Result> results(static_cast<size_t>(count > 0 ? count : 0));
        runRaw(count, sizeof(Result), [&](int i, void* out) {
            const Result r = task(i);
            *static_cast<Result*>(out) = r;
        }, results.data(), progress);
        return results;
    }

    int jobs() const { return jobs_; }

private:
    void runRaw(int count, size_t size, const std::function<void(int, void*)>& task, void* out,
                const Progress& progress) const;
    int jobs_;
};

// The cores this machine offers.
int coreCount();

}  // namespace tools::bot
