/*
 * Turns a recorded request into a JSON object with a fixed key order, omitting an unknown time.
 */
#include "platform/ads/AdRequest.hpp"

namespace bw {

nlohmann::ordered_json AdRequest::ToJson() const {
    nlohmann::ordered_json line;
    line["seq"] = sequence;
    if (time) line["time"] = *time;
    line["call"] = call;
    line["ad"] = type;
    line["result"] = result;
    return line;
}

}  // namespace bw
