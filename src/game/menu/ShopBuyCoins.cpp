/*
 * Passes a paid coin pack on to the shop panel, which credits, saves and reports it; this
 * component supplies the amount and the place the coin animation starts from.
 */
#include "game/menu/ShopBuyCoins.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "game/menu/ShopPanel.hpp"

namespace bw {

void ShopBuyCoins::BuyCoins() {
    ShopPanel* shop = sp.Get();
    if (shop == nullptr) return;
    GameObject* place = button.Get();
    // Without a button set, the animation starts from this component's own object, since the panel
    // needs a valid reference.
    shop->BuyCoins(coinsVal, place != nullptr ? *place : GetGameObject());
}

void ShopBuyCoins::Register(ComponentRegistry& registry) {
    if (registry.Contains("ShopBuyCoins")) return;
    registry.Register<ShopBuyCoins>("ShopBuyCoins")
        .Field("coinsVal", &ShopBuyCoins::coinsVal)
        .Field("button", &ShopBuyCoins::button)
        .Field("sp", &ShopBuyCoins::sp)
        .Operation("BuyCoins", &ShopBuyCoins::BuyCoins);
}

}  // namespace bw
