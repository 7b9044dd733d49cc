#pragma once

#include <cstdint>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;
class ShopPanel;

// One coin pack of the shop.
class ShopBuyCoins final : public Behaviour {
public:
    std::int32_t coinsVal = 0;
    Ref<GameObject> button;
    Ref<ShopPanel> sp;

    // The pack was paid for.
    void BuyCoins();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
