#include "platform/MainThreadQueue.hpp"

#include <cassert>
#include <utility>

namespace bw {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::Post(Task task) {
    assert(task);
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    hasTasks_.store(true, std::memory_order_release);
}

std::size_t MainThreadQueue::Pump() {
    assert(std::this_thread::get_id() == mainThread_ && "MainThreadQueue pumped off the main thread");
    // Pumped every frame and nearly always empty: an empty queue costs one lock and no allocation
    // (a deque allocates as soon as it is made).
    if (!hasTasks_.load(std::memory_order_acquire)) return 0;
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
        hasTasks_.store(false, std::memory_order_relaxed);
    }
    std::size_t run = 0;
    try {
        while (!batch.empty()) {
            Task task = std::move(batch.front());
            batch.pop_front();
            ++run;
            task();
        }
    } catch (...) {
        // Put the untouched rest back ahead of anything posted meanwhile, keeping posting order.
        std::lock_guard lock(mutex_);
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) tasks_.push_front(std::move(*it));
        if (!tasks_.empty()) hasTasks_.store(true, std::memory_order_release);
        throw;
    }
    return run;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace bw
