/*
 * Supplies the current local moment, either one it was stood at or the system's, and converts
 * moments to and from text. Now prefers the standing moment that StandAt sets and Follow clears;
 * Parse and Format touch no shared state. A moment is a calendar time in whole seconds with no
 * zone attached, so the difference between two of them ignores daylight-saving shifts.
 */
#include "platform/LocalClock.hpp"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace bw {

std::optional<LocalClock::TimePoint> LocalClock::standing_;

LocalClock::TimePoint LocalClock::Now() {
    if (standing_) return *standing_;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    using namespace std::chrono;
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as tm_year 124 and
    // tm_mon 2.
    const local_days day{year{local.tm_year + 1900} / month(static_cast<unsigned>(local.tm_mon + 1)) /
                         static_cast<unsigned>(local.tm_mday)};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

void LocalClock::StandAt(TimePoint moment) {
    standing_ = moment;
}

void LocalClock::Follow() {
    standing_.reset();
}

std::optional<LocalClock::TimePoint> LocalClock::Parse(std::string_view text) {
    // Fixed layout: digits at fixed places, separators checked one by one.
    if (text.size() != 16 && text.size() != 19) return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length, int& out) {
        // from_chars alone would take a minus sign, or stop early and read "1x" as 1 without an
        // error, so every place must be a digit first.
        for (std::size_t i = at; i < at + length; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        return std::from_chars(text.data() + at, text.data() + at + length, out).ec == std::errc();
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi))
        return std::nullopt;
    if (text.size() == 19 && (text[16] != ':' || !number(17, 2, s))) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{y}, month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() knows month lengths and leap years: 2023-02-29 is refused, 2024-02-29 passes.
    if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

std::string LocalClock::Format(TimePoint moment) {
    using namespace std::chrono;
    // floor rounds towards the earlier day even before 1970, which keeps the time of day from
    // going negative.
    const local_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace bw
