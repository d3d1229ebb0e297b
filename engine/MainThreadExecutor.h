#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// Work handed to the main thread from any thread (a platform service's callbacks): queued under a
// lock and run by the engine once per frame, in the order it was posted.
class MainThreadExecutor {
public:
    void post(std::function<void()> task);
    // Runs what was queued before the call; tasks posted meanwhile wait for the next drain.
    size_t drain();
    size_t pending() const;
    // Called, on the posting thread, after each post: a backend asleep until input wakes up.
    // Set it before other threads post.
    void setOnPost(std::function<void()> wake) { onPost_ = std::move(wake); }

private:
    mutable std::mutex mutex_;
    // Whether tasks may be queued: a frame with none asks no lock. Set under the lock after a post;
    // a task posted just after a drain looked waits for the next drain, as it would anyway.
    std::atomic<bool> posted_{false};
    std::deque<std::function<void()>> tasks_;
    std::function<void()> onPost_;
};

}  // namespace engine
