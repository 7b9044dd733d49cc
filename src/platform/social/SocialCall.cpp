/*
 * Turns one recorded call into JSON, omitting an unknown time and an empty name; keys keep the
 * order of insertion.
 */
#include "platform/social/SocialCall.hpp"

namespace bw {

nlohmann::ordered_json SocialCall::ToJson() const {
    nlohmann::ordered_json line;
    line["seq"] = sequence;
    if (time) line["time"] = *time;
    line["call"] = call;
    if (!name.empty()) line["name"] = name;
    line["accepted"] = accepted;
    return line;
}

}  // namespace bw
