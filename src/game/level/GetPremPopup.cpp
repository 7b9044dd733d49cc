/*
 * Shows the premium offer, passes a purchase on and closes the popup. Start looks up the menu root
 * and pops the offer in; ClickPurchase then grants premium itself in a level or calls the menu's
 * operation elsewhere, and records the purchase after either route. Callbacks that run later hold
 * a Ref instead of a bare pointer, because the popup may be destroyed before they fire.
 */
#include "game/level/GetPremPopup.hpp"

#include <exception>
#include <iostream>

#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "game/level/PopUpClass.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AnalyticsController.hpp"
#include "game/services/SocialManager.hpp"

namespace bw {

std::function<Behaviour*(Engine&)> GetPremPopup::findMenuRoot;

void GetPremPopup::Start() {
    // The hook is optional: if none is installed `mmc` stays as it was, and a purchase outside a
    // level ends in the error branch of ClickPurchase.
    if (findMenuRoot) mmc = findMenuRoot(GetGameObject().GetEngine());
    Ref<GetPremPopup> self = this;
    PopUpClass::PopIn(GetGameObject(), [self] {
        if (GetPremPopup* p = self.Get()) p->buttonsActive = true;
    });
}

void GetPremPopup::ClickPurchase(const std::string& type) {
    // Only this route closes the popup here; with a menu, what happens to the popup is left to the
    // menu's operation.
    if (inGameMode) {
        PlayerStats::PurchasePremium();
        Close(true);
    } else if (Behaviour* menu = mmc.Get()) {
        menu->CallOperation("PurchasePremium", type);
    } else {
        // Nothing was bought, so nothing is recorded as bought.
        DebugLog::Error(
            "The premium offer was taken outside a level, but the scene has no menu root to hand it to");
        return;
    }
    // Printed and passed on, as every analytics failure of a level.
    try {
        AnalyticsController::LogLevelEnd(
            {{"premium_purchased", std::string("purchased")}, {"source", openSource}});
        SocialManager::LogAppEvent("premium_purchased");
    } catch (const std::exception& e) {
        // By now premium has been granted or handed to the menu, so the exception reports a failed
        // record and does not undo the purchase.
        std::cout << e.what() << std::endl;
        throw;
    }
}

void GetPremPopup::Close(bool destroyBlack) {
    // Cleared at once, not at the end of the animation, so the flag is already false while the
    // popup shrinks.
    buttonsActive = false;
    Ref<GetPremPopup> self = this;
    TransformTweens::ScaleUniform(GetGameObject().GetEngine().Tweens(), GetTransform(),
                                  PopUpClass::kHiddenScale, PopUpClass::kCloseTime)
        .OnComplete([self, destroyBlack] {
            GetPremPopup* p = self.Get();
            if (p == nullptr) return;
            // Fetched before anything is destroyed, since both Destroy calls below need the engine
            // and it is reached through the popup's own object.
            Engine& engine = p->GetGameObject().GetEngine();
            if (destroyBlack)
                if (GameObject* b = p->black.Get()) engine.Destroy(*b);
            engine.Destroy(p->GetGameObject());
        });
}

void GetPremPopup::Register(ComponentRegistry& registry) {
    if (registry.Contains("GetPremPopup")) return;
    registry.Register<GetPremPopup>("GetPremPopup")
        .Field("inGameMode", &GetPremPopup::inGameMode)
        .Field("openSource", &GetPremPopup::openSource)
        .Operation("ClickPurchase", &GetPremPopup::ClickPurchase)
        .Operation("Close", &GetPremPopup::Close);
}

}  // namespace bw
