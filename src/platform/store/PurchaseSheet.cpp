/*
 * Builds the purchase sheet as a tree of UI objects and turns a tap into one result for the store.
 * Create makes the root with its canvas and backdrop, a card with text rows and two buttons, and
 * then the component that ties them together. Both buttons lead to Close, which reports through
 * Store::OnSheetClosed, while Discard takes the sheet down without a report. The two share
 * closed_, so whichever runs first makes the other do nothing.
 */
#include "platform/store/PurchaseSheet.hpp"

#include <string>

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "platform/store/Store.hpp"
#include "platform/store/StoreProduct.hpp"

namespace bw {
namespace {

constexpr int kSortingOrder = 31000;  // above the game's canvases, below an advertisement

// Sets both anchors to the same point, so the child does not stretch with its parent and `size` is
// its size as given.
GameObject& Child(Engine& engine, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size) {
    GameObject& o = engine.CreateGameObject(name, &parent.GetTransform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

Text& Label(GameObject& o, std::string text, int size, Text::Alignment alignment, Color color) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = alignment;
    t.color = color;
    return t;
}

}  // namespace

PurchaseSheet& PurchaseSheet::Create(Engine& engine, Store& store, const StoreProduct& product) {
    GameObject& root = engine.CreateGameObject("PurchaseSheet");
    engine.DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>();
    root.AddComponent<CanvasScaler>();
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    // The backdrop catches every tap, so nothing of the game below can be pressed meanwhile.
    root.AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.55f);

    GameObject& card = Child(engine, root, "Card", {0.5f, 0.0f}, {0, 330}, {1040, 620});
    card.AddComponent<Image>().color = Color(0.97f, 0.97f, 0.98f, 1.0f);

    const Color ink(0.12f, 0.13f, 0.16f, 1.0f);
    const Color grey(0.42f, 0.44f, 0.5f, 1.0f);
    // The three rows hang from the card's top edge, each 90 below the last: -60, -150, -240.
    Label(Child(engine, card, "Store", {0.5f, 1.0f}, {0, -60}, {960, 70}), "Store", 40,
          Text::Alignment::MiddleLeft, grey);
    Label(Child(engine, card, "Product", {0.5f, 1.0f}, {0, -150}, {960, 90}), product.title, 60,
          Text::Alignment::MiddleLeft, ink);
    Label(Child(engine, card, "Price", {0.5f, 1.0f}, {0, -240}, {960, 80}), product.price, 56,
          Text::Alignment::MiddleLeft, Color(0.1f, 0.45f, 0.25f, 1.0f));

    // Buy sits at 230 and Cancel at -230, 460 apart and each 460 wide, so they touch without
    // overlapping and take 920 of the card's 1040.
    GameObject& buy = Child(engine, card, "Buy", {0.5f, 0.0f}, {230, 110}, {460, 140});
    buy.AddComponent<Image>().color = Color(0.1f, 0.55f, 0.3f, 1.0f);
    Button& buyButton = buy.AddComponent<Button>();
    Label(Child(engine, buy, "Label", {0.5f, 0.5f}, {0, 0}, {440, 130}), "Buy", 56,
          Text::Alignment::MiddleCenter, Color(1, 1, 1, 1));

    GameObject& cancel = Child(engine, card, "Cancel", {0.5f, 0.0f}, {-230, 110}, {460, 140});
    cancel.AddComponent<Image>().color = Color(0.85f, 0.86f, 0.9f, 1.0f);
    Button& cancelButton = cancel.AddComponent<Button>();
    Label(Child(engine, cancel, "Label", {0.5f, 0.5f}, {0, 0}, {440, 130}), "Cancel", 56,
          Text::Alignment::MiddleCenter, ink);

    // The component sits on the root, so destroying its own game object takes the backdrop, card
    // and buttons with it.
    PurchaseSheet& sheet = root.AddComponent<PurchaseSheet>();
    sheet.store_ = &store;
    sheet.buy_ = &buyButton;
    sheet.cancel_ = &cancelButton;
    // The handlers hold a Ref and not a plain pointer, so a click that comes after the sheet is
    // gone finds null and does nothing.
    Ref<PurchaseSheet> self = &sheet;
    buyButton.onClick.Add([self] {
        if (PurchaseSheet* s = self.Get()) s->Close(PurchaseResult::Bought);
    });
    cancelButton.onClick.Add([self] {
        if (PurchaseSheet* s = self.Get()) s->Close(PurchaseResult::Cancelled);
    });
    return sheet;
}

Button* PurchaseSheet::BuyButton() const {
    return buy_.Get();
}
Button* PurchaseSheet::CancelButton() const {
    return cancel_.Get();
}

void PurchaseSheet::Close(PurchaseResult result) {
    if (closed_) return;
    closed_ = true;
    GetGameObject().GetEngine().Destroy(GetGameObject());
    store_->OnSheetClosed(result);
}

// Setting closed_ here also keeps a late tap on either button from reporting a result to a store
// that has been reset.
void PurchaseSheet::Discard() {
    if (closed_) return;
    closed_ = true;
    GetGameObject().GetEngine().Destroy(GetGameObject());
}

}  // namespace bw
