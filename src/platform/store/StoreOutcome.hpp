#pragma once

#include <optional>
#include <string_view>

namespace bw {

// How a purchase ended: paid for, given up by the player, or refused by the store (no network, a
// declined card, another purchase still open).
enum class PurchaseResult { Bought, Cancelled, Failed };

// "bought", "cancelled", "failed": for records and log lines.
std::string_view ToString(PurchaseResult result);

// What the store does with a purchase when nobody is there to decide (headless runs, tests):
// every purchase is bought, cancelled or fails; Interactive shows the purchase sheet to the player.
enum class StoreOutcome { Interactive, Buy, Cancel, Fail };

// "buy", "cancel", "fail", "interactive" (as --store spells them).
std::optional<StoreOutcome> ParseStoreOutcome(std::string_view text);

}  // namespace bw
