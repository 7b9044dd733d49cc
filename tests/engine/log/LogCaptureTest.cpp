/*
 * Checks which lines a LogCapture records: those written by any thread between its construction
 * and its destruction. The fixture silences the console around each test, which does not affect
 * captures. The threaded tests write from other threads, join them and only then compare the
 * recorded lines.
 */
#include "engine/log/LogCapture.hpp"

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/log/DebugLog.hpp"

namespace bw {
namespace {

class LogCaptureTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = DebugLog::ConsoleLevel();
        DebugLog::SetConsoleLevel(DebugLog::Level::Off);
    }
    void TearDown() override { DebugLog::SetConsoleLevel(saved_); }

private:
    DebugLog::Level saved_ = DebugLog::Level::Log;
};

TEST_F(LogCaptureTest, RecordsOnlyWhileAlive) {
    DebugLog::Log("before");
    // Held by pointer so that its life can end in the middle of the test.
    auto capture = std::make_unique<LogCapture>();
    DebugLog::Log("during");
    // Starts after "during" and outlives the first capture, so it must hold "after" alone.
    const LogCapture other;
    EXPECT_EQ(capture->Lines(), (std::vector<std::string>{"during"}));
    capture.reset();
    DebugLog::Log("after");

    EXPECT_EQ(other.Lines(), (std::vector<std::string>{"after"}));
    EXPECT_TRUE(other.Contains("after"));
    // Part of a line is not enough for a match.
    EXPECT_FALSE(other.Contains("afte"));
}

TEST_F(LogCaptureTest, RecordsEveryLineFromSeveralThreadsInEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    const LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int n = 0; n < kLinesEach; ++n) DebugLog::Log("{} {}", t, n);
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    std::map<int, int> nextOf;
    for (const std::string& line : lines) {
        int t = -1;
        int n = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &t, &n), 2) << line;
        // A missing thread number starts at 0 in the map, so each thread must count 0, 1, 2 and so
        // on, however the threads interleave.
        EXPECT_EQ(n, nextOf[t]++) << "thread " << t << " out of order";
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(nextOf[t], kLinesEach);
}

// Captures and listeners come and go on one thread while another keeps writing; a capture alive for
// the whole run must still see every line exactly once.
TEST_F(LogCaptureTest, CapturesAndListenersCanChangeWhileAnotherThreadWrites) {
    constexpr int kLines = 2000;
    const LogCapture whole;
    std::atomic<bool> writing{true};
    std::thread writer([&writing] {
        for (int n = 0; n < kLines; ++n) DebugLog::Log("line {}", n);
        writing = false;
    });
    std::atomic<int> heard{0};
    int churns = 0;
    // The second condition forces at least one round even if the writer finishes before the loop
    // starts.
    while (writing || churns == 0) {
        const LogCapture brief;
        // The counter is atomic because the callback may run on the writer thread while this one
        // goes on.
        const auto id = DebugLog::AddListener([&heard](DebugLog::Level, std::string_view) { ++heard; });
        DebugLog::RemoveListener(id);
        ++churns;
    }
    writer.join();

    const std::vector<std::string> lines = whole.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
    for (int n = 0; n < kLines; ++n) EXPECT_EQ(lines[n], fmt::format("line {}", n));
    // Only an upper bound is certain: lines written while no listener was registered go unheard,
    // and at most one is registered at a time.
    EXPECT_LE(heard.load(), kLines);
}

}  // namespace
}  // namespace bw
