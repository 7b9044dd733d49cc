#pragma once

#include <string>

namespace bw {

// One product of the store: what the purchase sheet shows and whether it can be bought again.
struct StoreProduct {
    std::string id;     // "coins_500", "premium"
    std::string title;  // shown on the purchase sheet
    std::string price;  // the store's localised price text, e.g. "$0.99"
    // Consumables (coin packs) can be bought any number of times; the others are owned for good and
    // come back with a restore.
    bool consumable = true;
};

}  // namespace bw
