/*
 * Converts purchase results to text and option text to outcomes; matching is exact, so "Buy" gives
 * nullopt.
 */
#include "platform/store/StoreOutcome.hpp"

namespace bw {

std::string_view ToString(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::Bought:
            return "bought";
        case PurchaseResult::Cancelled:
            return "cancelled";
        case PurchaseResult::Failed:
            return "failed";
    }
    // Reached only with a value outside the enum, and keeps the function from ending without a
    // return.
    return "failed";
}

std::optional<StoreOutcome> ParseStoreOutcome(std::string_view text) {
    if (text == "buy") return StoreOutcome::Buy;
    if (text == "cancel") return StoreOutcome::Cancel;
    if (text == "fail") return StoreOutcome::Fail;
    if (text == "interactive") return StoreOutcome::Interactive;
    return std::nullopt;
}

}  // namespace bw
