/*
 * Hands tasks from posting threads to the draining one through a queue under a mutex, with an
 * atomic flag that spares an empty drain the lock.
 */
#include "engine/MainThreadExecutor.h"

namespace engine {

void MainThreadExecutor::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        posted_.store(true, std::memory_order_release);
    }
    if (onPost_) onPost_();
}

size_t MainThreadExecutor::drain() {
    if (!posted_.load(std::memory_order_acquire)) return 0;  // most frames: nothing to hand over
    std::unique_lock lock(mutex_);
    posted_.store(false, std::memory_order_relaxed);
    if (tasks_.empty()) return 0;
    std::deque<std::function<void()>> due;
    due.swap(tasks_);
    // Tasks run unlocked, so one that posts again does not deadlock.
    lock.unlock();
    for (auto& task : due) task();
    return due.size();
}

size_t MainThreadExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
