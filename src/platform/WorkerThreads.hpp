#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bw {

// Threads a service starts for its asynchronous requests, all joined by JoinAll (and on
// destruction), so nothing outlives the service that started it.
class WorkerThreads {
public:
    WorkerThreads() = default;
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Thread-safe; a worker may start another.
    void Start(std::function<void()> job);
    // Waits for every worker started so far, and for those they start. Not from a worker.
    void JoinAll();

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace bw
