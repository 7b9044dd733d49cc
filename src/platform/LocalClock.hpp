#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// The device's local date and time, as the calendar rules of the game read it. Tests and scripted
// runs stand the clock at a moment of their own (`--now`); otherwise it follows the system clock in
// the local time zone. Main thread only.
class LocalClock {
public:
    using TimePoint = std::chrono::local_seconds;

    LocalClock() = delete;

    static TimePoint Now();
    // Stands the clock at `moment` until Follow(); tests move it with further calls.
    static void StandAt(TimePoint moment);
    // Back to the system's local time.
    static void Follow();
    static bool Standing() { return standing_.has_value(); }

    // "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", a valid calendar date; nothing otherwise.
    static std::optional<TimePoint> Parse(std::string_view text);
    // "YYYY-MM-DDTHH:MM:SS".
    static std::string Format(TimePoint moment);

private:
    static std::optional<TimePoint> standing_;
};

}  // namespace bw
