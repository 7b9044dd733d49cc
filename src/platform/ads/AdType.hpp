#pragma once

#include <optional>
#include <string_view>

namespace bw {

// The ad formats the game uses. The network's non-skippable video is the rewarded video.
enum class AdType { Interstitial, Banner, Rewarded };

// "interstitial", "banner", "rewarded": for records and log lines.
std::string_view ToString(AdType type);

// What a shown advertisement does when nobody is there to tap it (headless runs, tests), or the
// network's state: every ad plays to its end, is closed early, or none is ever loaded.
enum class AdOutcome { Interactive, Finish, Close, Unready };

// "finish", "close", "unready" (as --ads spells them); "interactive" too.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);

}  // namespace bw
