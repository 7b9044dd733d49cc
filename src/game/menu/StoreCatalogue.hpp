#pragma once

namespace bw {

// The products the game sells in its shop, handed to the store at start-up.
class StoreCatalogue {
public:
    StoreCatalogue() = delete;

    static constexpr const char* kCoins500 = "coins_500";
    static constexpr const char* kCoins1000 = "coins_1000";
    static constexpr const char* kCoins5000 = "coins_5000";
    static constexpr const char* kPremium = "premium";

    static void Install();
};

}  // namespace bw
