/*
 * Converts ad formats to text and outcome words to enum values, both by exact match.
 */
#include "platform/ads/AdType.hpp"

namespace bw {

std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "interstitial";
        case AdType::Banner:
            return "banner";
        case AdType::Rewarded:
            return "rewarded";
    }
    return "unknown";
}

std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
    if (text == "interactive") return AdOutcome::Interactive;
    if (text == "finish") return AdOutcome::Finish;
    if (text == "close") return AdOutcome::Close;
    if (text == "unready") return AdOutcome::Unready;
    // Matching is case-sensitive, so "Finish" or an empty text gives nothing, and the caller
    // decides the fallback.
    return std::nullopt;
}

}  // namespace bw
