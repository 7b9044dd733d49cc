#pragma once

#include <cstdint>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class ComponentRegistry;
class GameObject;
class MainMenuCanvas;
class Text;

// The shop page: coin packs and the premium area.
class ShopPanel final : public Behaviour {
public:
    static constexpr const char* kPremiumSource = "shop_panel";

    Ref<MainMenuCanvas> mc;
    TemplateRef blackBg;
    Ref<GameObject> btnBuyPremium;
    Ref<GameObject> blockPremiumIsActive;
    Ref<Text> premiumActiveUntilDate;
    Ref<GameObject> bottomMenuShopAttentionIcon;

    void Start() override;

    // A coin pack was paid for: the coins, a shower of coins from `animationPlaceGo`, a save and the
    // analytics event.
    void BuyCoins(std::int32_t coins, GameObject& animationPlaceGo);
    void OpenGetPremiumPopup();
    void UpdatePremiumStatusUi();
    void UpdateDailyQuestsPlatesUi();

    static void Register(ComponentRegistry& registry);
};

}  // namespace bw
