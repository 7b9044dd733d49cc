/*
 * Keeps started threads in a locked list and joins them batch by batch until a round finds the
 * list empty.
 */
#include "platform/WorkerThreads.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

namespace bw {

WorkerThreads::~WorkerThreads() {
    JoinAll();
}

void WorkerThreads::Start(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(job));
}

void WorkerThreads::JoinAll() {
    for (;;) {
        std::vector<std::thread> batch;
        {
            // The lock is released before joining, because a running worker may need it in Start;
            // the thread it adds is joined in the next round.
            std::lock_guard lock(mutex_);
            batch.swap(threads_);
        }
        if (batch.empty()) return;
        assert(std::none_of(batch.begin(), batch.end(),
                            [](const std::thread& t) { return t.get_id() == std::this_thread::get_id(); }) &&
               "a worker cannot wait for itself");
        for (std::thread& thread : batch) thread.join();
    }
}

}  // namespace bw
