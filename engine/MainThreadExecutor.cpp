#include "engine/MainThreadExecutor.h"

namespace engine {

void MainThreadExecutor::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    if (onPost_) onPost_();
}

size_t MainThreadExecutor::drain() {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(tasks_);
    }
    for (auto& task : due) task();
    return due.size();
}

size_t MainThreadExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
