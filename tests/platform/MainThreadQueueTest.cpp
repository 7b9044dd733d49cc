/*
 * Checks the queue through which other threads hand work to the main thread. Tasks wait until Pump
 * runs them on the calling thread, in the order each thread posted them, and a pump takes only
 * what was queued when it began. The last test ties this to the engine, whose system pumps the
 * queue once per tick.
 */
#include "platform/MainThreadQueue.hpp"

#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.hpp"
#include "platform/MainThreadQueueSystem.hpp"

namespace bw::test {
namespace {

TEST(MainThreadQueueTest, TasksFromManyThreadsRunOnlyInPumpOnTheMainThreadInEachThreadsOrder) {
    constexpr int kThreads = 6;
    constexpr int kTasksEach = 100;
    MainThreadQueue queue;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // touched only by the tasks, hence only by the main thread
    bool offMain = false;

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int n = 0; n < kTasksEach; ++n) {
                queue.Post([&, t, n] {
                    offMain = offMain || std::this_thread::get_id() != mainThread;
                    ran.emplace_back(t, n);
                });
            }
        });
    }
    // Joining guarantees that all 600 tasks are queued and that the main thread sees them before
    // it counts.
    for (std::thread& poster : posters) poster.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.Pending(), static_cast<std::size_t>(kThreads * kTasksEach));

    EXPECT_EQ(queue.Pump(), static_cast<std::size_t>(kThreads * kTasksEach));
    EXPECT_FALSE(offMain);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kTasksEach));
    std::map<int, int> next;
    // A new map entry starts at 0, so each thread's numbers must run 0, 1, 2 and so on. How the
    // threads mix with one another is left open.
    for (const auto& [t, n] : ran) EXPECT_EQ(n, next[t]++) << "thread " << t;
    EXPECT_EQ(queue.Pump(), 0u);
}

TEST(MainThreadQueueTest, TaskPostedDuringPumpWaitsForTheNextPump) {
    MainThreadQueue queue;
    int runs = 0;
    // The task posts itself again on every run, so a pump that went on until the queue was empty
    // would never return.
    std::function<void()> again = [&] {
        ++runs;
        queue.Post(again);
    };
    queue.Post(again);
    for (int pump = 1; pump <= 3; ++pump) {
        queue.Pump();
        EXPECT_EQ(runs, pump);
    }
}

TEST(MainThreadQueueTest, ThrowingTaskLeavesTheRestQueuedAheadOfNewerTasks) {
    MainThreadQueue queue;
    std::string order;
    queue.Post([&] { order += 'a'; });
    queue.Post([&] {
        queue.Post([&] { order += 'd'; });  // posted mid-pump: after the leftovers
        throw std::runtime_error("boom");
    });
    queue.Post([&] { order += 'b'; });
    queue.Post([&] { order += 'c'; });

    EXPECT_THROW(queue.Pump(), std::runtime_error);
    EXPECT_EQ(order, "a");
    // The throwing task is used up, leaving b, c and then d. The next pump runs these three and
    // completes "abcd".
    EXPECT_EQ(queue.Pending(), 3u);
    EXPECT_EQ(queue.Pump(), 3u);
    EXPECT_EQ(order, "abcd");
}

TEST(MainThreadQueueTest, SystemPumpsOncePerFrame) {
    Engine engine;
    MainThreadQueueSystem& system = MainThreadQueueSystem::Of(engine);
    EXPECT_EQ(&MainThreadQueueSystem::Of(engine), &system);

    int frameOfRun = -1;
    int frame = 0;
    std::function<void()> task = [&] { frameOfRun = frame; };
    system.Queue().Post(task);
    EXPECT_EQ(frameOfRun, -1);
    frame = 1;
    engine.Tick(1.0 / 60);
    EXPECT_EQ(frameOfRun, 1);

    // A task that posts another sees it run on the following frame, not the same one.
    system.Queue().Post([&] { system.Queue().Post(task); });
    frame = 2;
    engine.Tick(1.0 / 60);
    // Frame 2 ran only the outer task, so the inner one has not yet changed the number from frame
    // 1.
    EXPECT_EQ(frameOfRun, 1);
    frame = 3;
    engine.Tick(1.0 / 60);
    EXPECT_EQ(frameOfRun, 3);
}

}  // namespace
}  // namespace bw::test
