#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bw {

// One request made of the ad network, or one of its closings, as it recorded them.
struct AdRequest {
    std::uint64_t sequence = 0;  // 1, 2, ... per network
    std::optional<double> time;  // game seconds, when an engine was running
    std::string call;            // "Initialize", "Show", "Hide", "Closed"
    std::string type;            // "interstitial", "banner", "rewarded"; empty for Initialize
    // Show: whether something was shown; Closed: whether the ad was watched to its end.
    bool result = true;

    // {"seq", "time" (when known), "call", "ad", "result"}
    nlohmann::ordered_json ToJson() const;
};

}  // namespace bw
