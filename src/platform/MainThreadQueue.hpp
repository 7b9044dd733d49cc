#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace bw {

// Callbacks posted from any thread and run on the main thread by Pump, in posting order. This is how
// the platform stand-ins hand their completions to game code, which is main-thread only.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // The thread that constructs the queue is its main thread.
    MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Thread-safe.
    void Post(Task task);

    // Runs the tasks that were queued when it was called; tasks they post wait for the next pump, so
    // a task that reposts itself runs once per frame. If a task throws, the tasks after it stay
    // queued for the next pump and the exception goes to the caller. Returns the number run.
    std::size_t Pump();

    // Thread-safe.
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    std::atomic<bool> hasTasks_{false};  // tasks_ is not empty; read without the lock
    std::thread::id mainThread_;
};

}  // namespace bw
