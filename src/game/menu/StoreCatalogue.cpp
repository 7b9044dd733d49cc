/*
 * Gives the store its product list, each row with an id, a title, a price text and a flag that is
 * true for the coin packs and false for premium.
 */
#include "game/menu/StoreCatalogue.hpp"

#include "platform/store/Store.hpp"

namespace bw {

void StoreCatalogue::Install() {
    Store::Instance().SetProducts({
        {kCoins500, "500 coins", "$0.99", true},
        {kCoins1000, "1000 coins", "$1.99", true},
        {kCoins5000, "5000 coins", "$7.99", true},
        {kPremium, "Premium: no ads, premium heroes", "$4.99", false},
    });
}

}  // namespace bw
