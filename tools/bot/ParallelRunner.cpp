/*
 * Forks workers that draw task numbers from a shared counter and write each result into its own
 * slot of a shared mapping. The parent polls for exits, reports progress, and copies the results
 * out only when no worker failed and the finished count reaches `count`; otherwise it throws and
 * leaves `out` untouched. With one job the tasks run in the calling process and write straight to
 * `out`.
 */
#include "tools/bot/ParallelRunner.h"

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tools::bot {

int coreCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

void ParallelRunner::runRaw(int count, size_t size, const std::function<void(int, void*)>& task, void* out,
                            const Progress& progress) const {
    if (count <= 0) return;
    if (jobs_ == 1) {
        for (int i = 0; i < count; ++i) {
            task(i, static_cast<char*>(out) + static_cast<size_t>(i) * size);
            if (progress) progress(i + 1, count);
        }
        return;
    }
    // One shared block: the next task to take, then the results.
    const size_t header = 64, bytes = header + static_cast<size_t>(count) * size;
    // Mapped before the first fork, so that parent and workers see the same counters and results.
    void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("cannot map shared memory for the workers");
    auto* next = new (shared) std::atomic<int>(0);
    auto* done = new (static_cast<char*>(shared) + sizeof(std::atomic<int>)) std::atomic<int>(0);
    char* results = static_cast<char*>(shared) + header;

    std::vector<pid_t> workers;
    for (int j = 0; j < jobs_ && j < count; ++j) {
        const pid_t pid = fork();
        // Fewer workers still finish the whole count, since tasks are drawn, not dealt out; only
        // having none is a failure.
        if (pid < 0) break;
        if (pid == 0) {
            for (int i; (i = next->fetch_add(1)) < count;) {
                task(i, results + static_cast<size_t>(i) * size);
                done->fetch_add(1);
            }
            // Leaves without running the exit handlers or flushing the stdio buffers inherited
            // from the parent.
            _exit(0);
        }
        workers.push_back(pid);
    }
    bool failed = workers.empty();
    for (size_t running = workers.size(); running > 0;) {
        int status = 0;
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            --running;
            failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        } else if (ended < 0) {
            break;
        } else {
            if (progress) progress(done->load(), count);
            usleep(100000);
        }
    }
    if (progress) progress(done->load(), count);
    const bool complete = done->load() == count;
    if (!failed && complete) std::memcpy(out, results, static_cast<size_t>(count) * size);
    munmap(shared, bytes);
    if (failed || !complete) throw std::runtime_error("a worker process failed");
}

}  // namespace tools::bot
