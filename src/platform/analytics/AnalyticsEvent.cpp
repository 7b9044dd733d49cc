/*
 * Looks up an event's parameters by linear scan and turns the event into one ordered JSON record.
 */
#include "platform/analytics/AnalyticsEvent.hpp"

namespace bw {

const AnalyticsValue* AnalyticsEvent::Find(std::string_view param) const {
    for (const AnalyticsParam& p : params)
        if (p.name == param) return &p.value;
    return nullptr;
}

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    nlohmann::ordered_json line;
    line["seq"] = sequence;
    if (time) line["time"] = *time;
    line["event"] = name;
    // Starting from an explicit object makes an event without parameters write {} instead of null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParam& p : params) std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    line["params"] = std::move(values);
    line["accepted"] = accepted;
    return line;
}

}  // namespace bw
