/*
 * Writes a channel's settings as JSON, with its importance as a lowercase word.
 */
#include "platform/notifications/NotificationChannel.hpp"

namespace bw {

const char* NotificationChannel::ToString(Importance importance) {
    switch (importance) {
        case Importance::None:
            return "none";
        case Importance::Min:
            return "min";
        case Importance::Low:
            return "low";
        case Importance::Default:
            return "default";
        case Importance::High:
            return "high";
    }
    // A value outside the enumerators is written as "default", so the text alone can't tell it
    // from Importance::Default.
    return "default";
}

nlohmann::ordered_json NotificationChannel::ToJson() const {
    nlohmann::ordered_json json;
    // ordered_json keeps insertion order, so moving these lines changes the field order in the
    // record.
    json["id"] = id;
    json["name"] = name;
    json["description"] = description;
    json["importance"] = ToString(importance);
    json["canShowBadge"] = canShowBadge;
    json["enableLights"] = enableLights;
    json["enableVibration"] = enableVibration;
    json["canBypassDnd"] = canBypassDnd;
    json["lockScreenVisibility"] = lockScreenVisibility;
    json["vibrationPattern"] = vibrationPattern;
    return json;
}

}  // namespace bw
