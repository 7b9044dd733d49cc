/*
 * Checks how DebugLog turns calls into lines and where those lines go: to stderr, to LogCapture
 * objects and to registered listeners. The console level is state shared by the whole process, so
 * the tests change it through a scope object that puts it back. Captures and listeners are not
 * subject to that level, which lets tests silence the console and still see each line.
 */
#include "engine/log/DebugLog.hpp"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/LogCapture.hpp"

namespace bw {
namespace {

using Level = DebugLog::Level;

// Restores the console level a test changed.
class ConsoleLevelScope {
public:
    // The old level is read in the initialiser list, before the body overwrites it. Scopes nest,
    // since each restores what it found.
    explicit ConsoleLevelScope(Level level) : saved_(DebugLog::ConsoleLevel()) {
        DebugLog::SetConsoleLevel(level);
    }
    ~ConsoleLevelScope() { DebugLog::SetConsoleLevel(saved_); }

private:
    Level saved_;
};

// One logging call with the single entry it must produce.
struct FormatCase {
    std::function<void()> write;
    Level level;
    std::string text;
};

TEST(DebugLogTest, WritesPlainTextVerbatimAndFormatsArguments) {
    // A lone string is not treated as a format, so its percent sign and braces come through
    // untouched. Only calls with further arguments fill in fields.
    const std::vector<FormatCase> cases = {
        {[] { DebugLog::Log("Level loaded"); }, Level::Log, "Level loaded"},
        {[] { DebugLog::Log("100% {not a field}"); }, Level::Log, "100% {not a field}"},
        {[] { DebugLog::Log("{} of {}", 3, 5); }, Level::Log, "3 of 5"},
        {[] { DebugLog::Warning("Guard {} has no path", std::string("g1")); }, Level::Warning,
         "Guard g1 has no path"},
        {[] { DebugLog::Error("timer {:.2f}", 1.5); }, Level::Error, "timer 1.50"},
        {[] { DebugLog::Write(Level::Warning, "direct"); }, Level::Warning, "direct"},
    };
    const ConsoleLevelScope quiet(Level::Off);
    for (const FormatCase& c : cases) {
        // A new capture for each case, so exactly one entry is expected and nothing carries over.
        LogCapture capture;
        c.write();
        const auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.text;
        EXPECT_EQ(entries[0].text, c.text);
        EXPECT_EQ(entries[0].level, c.level) << c.text;
    }
}

TEST(DebugLogTest, ConsoleLevelFiltersStderrButNotCapturesOrListeners) {
    LogCapture capture;
    int heard = 0;
    const auto id = DebugLog::AddListener([&heard](Level, std::string_view) { ++heard; });
    std::string printed;
    {
        // The inner block ends the scope before the next level is set, and the stderr text is
        // fetched while this level still holds.
        const ConsoleLevelScope warningsUp(Level::Warning);
        testing::internal::CaptureStderr();
        DebugLog::Log("quiet line");
        DebugLog::Warning("loud warning");
        DebugLog::Error("loud error");
        printed = testing::internal::GetCapturedStderr();
    }
    std::string printedWhenOff;
    {
        const ConsoleLevelScope off(Level::Off);
        testing::internal::CaptureStderr();
        DebugLog::Error("silenced error");
        printedWhenOff = testing::internal::GetCapturedStderr();
    }
    DebugLog::RemoveListener(id);

    EXPECT_EQ(printed.find("quiet line"), std::string::npos);
    EXPECT_NE(printed.find("loud warning"), std::string::npos);
    EXPECT_NE(printed.find("loud error"), std::string::npos);
    EXPECT_EQ(printedWhenOff, "");
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"quiet line", "loud warning", "loud error", "silenced error"}));
    // Two lines were kept off stderr, yet the listener counts all four.
    EXPECT_EQ(heard, 4);
}

TEST(DebugLogTest, ListenerHearsLinesFromOtherThreadsUntilRemoved) {
    const ConsoleLevelScope quiet(Level::Off);
    std::mutex mutex;
    std::vector<std::pair<Level, std::string>> heard;
    const auto id = DebugLog::AddListener([&](Level level, std::string_view text) {
        // Lines arrive from the worker as well as from this thread, so the list is guarded
        // whichever thread runs the callback.
        std::lock_guard lock(mutex);
        heard.emplace_back(level, std::string(text));
    });
    std::thread worker([] {
        DebugLog::Warning("from worker");
        DebugLog::Log("worker done");
    });
    // Joining before the next write fixes the order of the three expected lines.
    worker.join();
    DebugLog::Error("from main");

    EXPECT_TRUE(DebugLog::RemoveListener(id));
    // The id is already gone, and the result says so.
    EXPECT_FALSE(DebugLog::RemoveListener(id));
    DebugLog::Log("after removal");

    const std::vector<std::pair<Level, std::string>> expected = {
        {Level::Warning, "from worker"}, {Level::Log, "worker done"}, {Level::Error, "from main"}};
    EXPECT_EQ(heard, expected);
}

TEST(DebugLogTest, ListenersHaveDistinctIdsAndAreRemovedIndependently) {
    const ConsoleLevelScope quiet(Level::Off);
    std::vector<std::string> order;
    const auto first = DebugLog::AddListener([&](Level, std::string_view) { order.push_back("first"); });
    const auto second = DebugLog::AddListener([&](Level, std::string_view) { order.push_back("second"); });
    ASSERT_NE(first, second);

    DebugLog::Log("one");
    DebugLog::RemoveListener(first);
    DebugLog::Log("two");
    // The callbacks hold references to the local list, so both must be removed before the test
    // returns.
    DebugLog::RemoveListener(second);

    // "one" reaches both listeners in the order they were added; "two" reaches only the one left.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "second"}));
}

}  // namespace
}  // namespace bw
