#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bw {

// Remote values by key, as strings: a remote-config service hands every value over as text.
using RemoteValues = std::map<std::string, std::string, std::less<>>;

// The local file that stands in for the remote-settings server (--remote-settings):
//
//   { "fetch": "ok", "values": { "interstitial_timer": "30" },
//     "fetch_time": 1700000000000, "throttled_until": 0 }
//
// "fetch" says how the next fetch goes: "ok" (the default), "fail", "throttled", "invalid" or
// "pending" (never completes). Numbers and booleans among the values are taken as their JSON text.
// A key given twice, nesting deeper than the format allows and files over kMaxBytes are errors.
struct RemoteSettingsFile {
    enum class Outcome { Ok, Fail, Throttled, Invalid, Pending };

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The real service answers with a few kilobytes; anything near this is not a settings file.
    static constexpr std::size_t kMaxBytes = 1u << 20;

    Outcome outcome = Outcome::Ok;
    RemoteValues values;
    std::int64_t fetchTime = 0;
    std::int64_t throttledUntil = 0;

    // Throw Error with a message that names `source` and what is wrong in it.
    static RemoteSettingsFile Parse(std::string_view text, std::string_view source);
    static RemoteSettingsFile Load(const std::filesystem::path& path);
};

}  // namespace bw
