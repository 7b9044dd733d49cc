/*
 * Translates dependency statuses to log text and from settings text. The two spellings differ in
 * case, so the output "Available" does not parse back; ParseDependencyStatus takes "available".
 */
#include "platform/analytics/DependencyStatus.hpp"

namespace bw {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Unavailable:
            return "Unavailable";
        case DependencyStatus::Error:
            return "Error";
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer.
    return "Unknown";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text) {
    if (text == "available") return DependencyStatus::Available;
    if (text == "unavailable") return DependencyStatus::Unavailable;
    if (text == "error") return DependencyStatus::Error;
    return std::nullopt;
}

}  // namespace bw
