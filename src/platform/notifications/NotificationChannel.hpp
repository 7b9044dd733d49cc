#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bw {

// A local notification channel as the platform's notification manager takes it.
struct NotificationChannel {
    enum class Importance { None, Min, Low, Default, High };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
    // The platform's lock-screen visibility value (0: private).
    std::int32_t lockScreenVisibility = 0;
    std::vector<std::int64_t> vibrationPattern;

    // Every attribute, in the order above.
    nlohmann::ordered_json ToJson() const;
    static const char* ToString(Importance importance);

    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

}  // namespace bw
