/*
 * Connects a shop control to the store: the price is filled in at the start, and a tap starts a
 * purchase whose result comes back through a callback. What a successful purchase does is set by
 * data, as a target behaviour and the name of an operation on it, so one component serves
 * different offers. Each result is traced before it is acted on.
 */
#include "game/menu/StoreOfferButton.hpp"

#include "engine/log/DebugLog.hpp"
#include "engine/log/TraceHook.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "platform/store/Store.hpp"

namespace bw {

void StoreOfferButton::Start() {
    // When the store has no product with this id, the text keeps what it already shows.
    if (Text* t = priceText.Get())
        if (const StoreProduct* p = Store::Instance().Product(productId)) t->SetText(p->price);
}

void StoreOfferButton::Purchase() {
    // The store may answer after this control is destroyed, so the callback holds a Ref and checks
    // it instead of capturing the bare pointer.
    Ref<StoreOfferButton> self = this;
    Store::Instance().Purchase(productId, [self](PurchaseResult result) {
        StoreOfferButton* b = self.Get();
        // The trace comes before the check for a missing control, so a late result is still
        // recorded, with an empty product name.
        TraceHook::Emit("purchase", {{"product", b ? b->productId : std::string()},
                                     {"result", std::string(ToString(result))}});
        // The menu may have gone meanwhile; then the purchase has nowhere to land.
        if (b == nullptr) return;
        switch (result) {
            case PurchaseResult::Bought:
                if (Behaviour* t = b->target.Get()) {
                    // An empty argument selects the call without one, so an operation that takes
                    // no parameter can be used as a target too.
                    if (b->argument.empty())
                        t->CallOperation(b->operation);
                    else
                        t->CallOperation(b->operation, b->argument);
                }
                break;
            case PurchaseResult::Cancelled:
                break;
            case PurchaseResult::Failed:
                // The message is shown by the CanvasHelper the engine finds; with none in the
                // scene, the failure is left to the trace.
                if (CanvasHelper* helper = b->GetGameObject().GetEngine().FindObjectOfType<CanvasHelper>())
                    helper->SimpleMessage(kFailedMessage);
                break;
        }
    });
}

void StoreOfferButton::Register(ComponentRegistry& registry) {
    if (registry.Contains("StoreOfferButton")) return;
    registry.Register<StoreOfferButton>("StoreOfferButton")
        .Field("productId", &StoreOfferButton::productId)
        .Field("target", &StoreOfferButton::target)
        .Field("operation", &StoreOfferButton::operation)
        .Field("argument", &StoreOfferButton::argument)
        .Field("priceText", &StoreOfferButton::priceText)
        .Operation("Purchase", &StoreOfferButton::Purchase);
}

}  // namespace bw
