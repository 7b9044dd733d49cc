/*
 * Turns the store's list of owned products into one of three outcomes on the menu: nothing to
 * restore, premium already active, or premium granted. The answer arrives in a callback, and the
 * menu canvas does the visible work.
 */
#include "game/menu/RestorePurchasesButton.hpp"

#include <algorithm>

#include "engine/object/ComponentRegistry.hpp"
#include "game/menu/MainMenuCanvas.hpp"
#include "game/menu/StoreCatalogue.hpp"
#include "game/progress/PlayerStats.hpp"
#include "platform/store/Store.hpp"

namespace bw {

void RestorePurchasesButton::Restore() {
    // The callback keeps a Ref instead of a bare pointer, because the button may be gone when the
    // store answers; a missing button or menu ends the restore quietly.
    Ref<RestorePurchasesButton> self = this;
    Store::Instance().Restore([self](const std::vector<std::string>& owned) {
        RestorePurchasesButton* b = self.Get();
        MainMenuCanvas* menu = b != nullptr ? b->mc.Get() : nullptr;
        if (menu == nullptr) return;
        // Premium alone counts here: a list holding just "coins_500", or an empty one, gives the
        // nothing-to-restore message.
        const bool premium = std::find(owned.begin(), owned.end(), StoreCatalogue::kPremium) != owned.end();
        if (!premium) {
            menu->SimpleMessage(kNothingMessage);
        } else if (PlayerStats::HasPremium()) {
            menu->SimpleMessage(kAlreadyMessage);
        } else {
            // As when premium is taken in the menu: saved, the menu reloaded, the popup shown.
            menu->PurchasePremium("restore");
        }
    });
}

void RestorePurchasesButton::Register(ComponentRegistry& registry) {
    if (registry.Contains("RestorePurchasesButton")) return;
    registry.Register<RestorePurchasesButton>("RestorePurchasesButton")
        .Field("mc", &RestorePurchasesButton::mc)
        .Operation("Restore", &RestorePurchasesButton::Restore);
}

}  // namespace bw
