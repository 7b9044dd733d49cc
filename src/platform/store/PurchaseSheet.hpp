#pragma once

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "platform/store/StoreOutcome.hpp"

namespace bw {

class Button;
class Engine;
class Store;
struct StoreProduct;

// The store's own sheet over the game while a purchase is open: a dark backdrop and a card at the
// bottom with the product, its price, a buy control and a cancel control. It lives among the
// persistent objects, so a scene load under it does not take it away.
class PurchaseSheet final : public Behaviour {
public:
    static PurchaseSheet& Create(Engine& engine, Store& store, const StoreProduct& product);

    Button* BuyButton() const;
    Button* CancelButton() const;

    // The player's decision; later calls do nothing.
    void Close(PurchaseResult result);
    // Removes the sheet without telling the store (the store is being reset).
    void Discard();

private:
    Store* store_ = nullptr;
    bool closed_ = false;
    Ref<Button> buy_;
    Ref<Button> cancel_;
};

}  // namespace bw
