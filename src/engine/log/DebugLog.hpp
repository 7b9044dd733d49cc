#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace spdlog::sinks {
class sink;
}

namespace bw {

// The engine's debug log. Every line goes to stderr (subject to the console level) and to every
// LogCapture and listener, whatever the console level, so traces and tests do not depend on how
// chatty the console is. Safe to write from any thread; lines from all threads reach every
// destination in one order.
//
// A single string is written verbatim; with arguments it is an fmt format string:
//   DebugLog::Log("Level loaded");
//   DebugLog::Warning("No waypoints on {}, guard stays put", name);
class DebugLog {
public:
    // Off is only meaningful as a console level; lines are never written at it.
    enum class Level { Log, Warning, Error, Off };

    // Called for every line, on the thread that wrote it, possibly on several threads at once
    // (calls are serialised, never concurrent). A listener must not write to the debug log nor add or
    // remove listeners or captures, and should not throw.
    using Listener = std::function<void(Level, std::string_view)>;
    using ListenerId = std::uint64_t;

    DebugLog() = delete;

    static void Log(std::string_view text) { Write(Level::Log, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }

    template <class A0, class... A>
    static void Log(fmt::format_string<A0, A...> format, A0&& first, A&&... rest) {
        Write(Level::Log, fmt::format(format, std::forward<A0>(first), std::forward<A>(rest)...));
    }
    template <class A0, class... A>
    static void Warning(fmt::format_string<A0, A...> format, A0&& first, A&&... rest) {
        Write(Level::Warning, fmt::format(format, std::forward<A0>(first), std::forward<A>(rest)...));
    }
    template <class A0, class... A>
    static void Error(fmt::format_string<A0, A...> format, A0&& first, A&&... rest) {
        Write(Level::Error, fmt::format(format, std::forward<A0>(first), std::forward<A>(rest)...));
    }

    static void Write(Level level, std::string_view text);

    // Lines below `minimum` are not printed to stderr; Off silences it. Default: Log (everything).
    static void SetConsoleLevel(Level minimum);
    static Level ConsoleLevel();

    // Thread-safe. Once RemoveListener returns, the listener is not running and is not called again.
    static ListenerId AddListener(Listener listener);
    // Returns false when the id is unknown (already removed).
    static bool RemoveListener(ListenerId id);

private:
    friend class LogCapture;
    static void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
    static void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
    static Level FromSpdlogLevel(int level);
};

}  // namespace bw
