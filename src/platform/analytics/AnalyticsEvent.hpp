#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw {

// An event parameter's value: a whole number or a string, as the analytics service takes them.
using AnalyticsValue = std::variant<std::int64_t, std::string>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsParam&) const = default;
};

// One LogEvent request as the service recorded it.
struct AnalyticsEvent {
    std::uint64_t sequence = 0;  // 1, 2, ... per service, refused requests included
    std::optional<double> time;  // game seconds, when an engine was running
    std::string name;
    std::vector<AnalyticsParam> params;  // in the order given
    // False when the service was not ready or collection was off: nothing would have been sent.
    bool accepted = true;

    // The value of the first parameter called `param`, or null.
    const AnalyticsValue* Find(std::string_view param) const;

    // {"seq", "time" (when known), "event", "params": {name: value, ...}, "accepted"}. A repeated
    // parameter name keeps its first place and its last value.
    nlohmann::ordered_json ToJson() const;
};

}  // namespace bw
