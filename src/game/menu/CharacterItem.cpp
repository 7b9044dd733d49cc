/*
 * Shows one hero as a tile with an avatar, an owned mark and a selection tint. Start relies on the
 * heroItem and parent that the page assigns after copying the tile. A tap runs Select, which goes
 * through the page so that the former tile loses its tint.
 */
#include "game/menu/CharacterItem.hpp"

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/menu/ChangeHero.hpp"
#include "game/progress/HeroItem.hpp"

namespace bw {

void CharacterItem::Start() {
    if (heroItem == nullptr) return;
    if (Image* image = avatar.Get()) image->sprite = heroItem->heroDbLink->Avatar();
    // Only hides the mark; for an owned hero it stays as the template has it.
    if (!heroItem->purchased)
        if (GameObject* mark = purchasedBg.Get()) mark->SetActive(false);
    if (heroItem->choosed) {
        selected = true;
        Select();
    }
}

void CharacterItem::Select() {
    // The page goes first, so the former tile is reset before this one is tinted. Selecting the
    // current tile again merely reapplies the tint.
    if (parent != nullptr) parent->HeroClick(*this);
    selected = true;
    if (Image* image = avatar.Get()) image->color = selectedColor;
}

void CharacterItem::UnSelect() {
    selected = false;
    if (Image* image = avatar.Get()) image->color = notSelectedColor;
}

void CharacterItem::SetPurchasedState() {
    if (GameObject* mark = purchasedBg.Get()) mark->SetActive(true);
}

void CharacterItem::Register(ComponentRegistry& registry) {
    if (registry.Contains("CharacterItem")) return;
    registry.Register<CharacterItem>("CharacterItem")
        .Field("avatar", &CharacterItem::avatar)
        .Field("purchasedBg", &CharacterItem::purchasedBg)
        .Field("selectedColor", &CharacterItem::selectedColor)
        .Field("notSelectedColor", &CharacterItem::notSelectedColor)
        .Operation("Select", &CharacterItem::Select)
        .Operation("UnSelect", &CharacterItem::UnSelect)
        .Operation("SetPurchasedState", &CharacterItem::SetPurchasedState);
}

}  // namespace bw
