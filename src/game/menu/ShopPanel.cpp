/*
 * Credits paid coin packs and keeps the premium area in step with the player's saved status. Start
 * brings the page up to date once; the update methods are also registered by name so that they can
 * be run again after a change. Progress is read and written through PlayerStats, while messages,
 * popups and the coin animation go through the menu canvas.
 */
#include "game/menu/ShopPanel.hpp"

#include <exception>
#include <iostream>
#include <string>

#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/MainMenuCanvas.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AnalyticsController.hpp"

namespace bw {

void ShopPanel::Start() {
    UpdatePremiumStatusUi();
    UpdateDailyQuestsPlatesUi();
}

// The order matters: the coins are credited before the save so that the save includes them, and
// before the trace so that the balance it reports is the new one. With no menu set, just the
// animation is skipped.
void ShopPanel::BuyCoins(std::int32_t coins, GameObject& animationPlaceGo) {
    PlayerStats::BuyCoinsByMoney(coins);
    if (MainMenuCanvas* menu = mc.Get()) menu->GetCrystalsCoinsAnimation("coins", animationPlaceGo);
    PlayerStats::SaveProgress(false);
    TraceHook::Emit("coins_bought", {{"coins", coins}, {"balance", PlayerStats::Coins()}});
    try {
        // The amount becomes part of the event's type, so a pack of 500 is logged as "coins_500".
        AnalyticsController::LogEvent("coins_purchase", {{"type", "coins_" + std::to_string(coins)}});
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        // The error is printed and then passed on to the caller; the credit and the save have
        // already been made by this point.
        throw;
    }
}

void ShopPanel::OpenGetPremiumPopup() {
    if (MainMenuCanvas* menu = mc.Get()) menu->OpenGetPremiumPopup(kPremiumSource, nullptr);
}

void ShopPanel::UpdatePremiumStatusUi() {
    const bool premium = PlayerStats::HasPremium();
    // The buy button and the active block are opposites, so exactly one of them is switched on
    // when both are set.
    if (GameObject* b = btnBuyPremium.Get()) b->SetActive(!premium);
    if (GameObject* b = blockPremiumIsActive.Get()) b->SetActive(premium);
    if (premium)
        if (Text* t = premiumActiveUntilDate.Get()) t->SetText("Premium is Active");
}

void ShopPanel::UpdateDailyQuestsPlatesUi() {
    if (GameObject* mark = bottomMenuShopAttentionIcon.Get()) mark->SetActive(false);
}

// BuyCoins is not among the named operations; ShopBuyCoins calls it directly through its panel
// reference.
void ShopPanel::Register(ComponentRegistry& registry) {
    if (registry.Contains("ShopPanel")) return;
    registry.Register<ShopPanel>("ShopPanel")
        .Field("mc", &ShopPanel::mc)
        .Field("blackBg", &ShopPanel::blackBg)
        .Field("btnBuyPremium", &ShopPanel::btnBuyPremium)
        .Field("blockPremiumIsActive", &ShopPanel::blockPremiumIsActive)
        .Field("premiumActiveUntilDate", &ShopPanel::premiumActiveUntilDate)
        .Field("bottomMenuShopAttentionIcon", &ShopPanel::bottomMenuShopAttentionIcon)
        .Operation("OpenGetPremiumPopup", &ShopPanel::OpenGetPremiumPopup)
        .Operation("UpdatePremiumStatusUi", &ShopPanel::UpdatePremiumStatusUi)
        .Operation("UpdateDailyQuestsPlatesUi", &ShopPanel::UpdateDailyQuestsPlatesUi);
}

}  // namespace bw
