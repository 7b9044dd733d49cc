#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bw {

// One request made of the social SDK, as it recorded it.
struct SocialCall {
    std::uint64_t sequence = 0;  // 1, 2, ... per SDK
    std::optional<double> time;  // game seconds, when an engine was running
    std::string call;            // "Initialize", "ActivateApp" or "LogAppEvent"
    std::string name;            // the app event's name; empty for the other calls
    // False when the SDK was not initialised and would have ignored the call.
    bool accepted = true;

    // {"seq", "time" (when known), "call", "name" (app events only), "accepted"}
    nlohmann::ordered_json ToJson() const;
};

}  // namespace bw
