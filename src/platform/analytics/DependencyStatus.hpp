#pragma once

#include <optional>
#include <string_view>

namespace bw {

// What the analytics service's dependency check reports.
enum class DependencyStatus {
    Available,
    Unavailable,  // the service is missing or disabled on this device
    Error,        // the check itself went wrong
};

// "Available", "Unavailable", "Error": for log lines.
std::string_view ToString(DependencyStatus status);
// "available", "unavailable", "error" (as a command line or settings file spells them).
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text);

}  // namespace bw
