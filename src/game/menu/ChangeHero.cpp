/*
 * Builds the tiles from PlayerStats::heroesList and keeps one selected tile that buying and
 * choosing act on. A tap travels from the tile's Select to HeroClick, which unselects the former
 * tile, redraws the text and buttons and changes the preview skin. Purchases and choices change
 * PlayerStats first, then update the page and save. Start has to run before the rest is useful,
 * because it fills the tile list and finds the initial selection.
 */
#include "game/menu/ChangeHero.hpp"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/log/DebugLog.hpp"
#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/actors/SwitchPlayerSkin.hpp"
#include "game/core/Config.hpp"
#include "game/menu/CharacterItem.hpp"
#include "game/menu/MainMenuCanvas.hpp"
#include "game/progress/Helpers.hpp"
#include "game/progress/PlayerStats.hpp"
#include "game/services/AnalyticsController.hpp"

namespace bw {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void ChangeHero::Start() {
    GameObject* content = charactertsContent.Get();
    if (content != nullptr && characterItem) {
        Engine& engine = GetGameObject().GetEngine();
        // Taken by reference because each tile keeps the address of its entry; the entries must
        // not move in memory while the tiles exist.
        for (HeroItem& hero : PlayerStats::heroesList) {
            GameObject& tile = characterItem->Instantiate(engine, &content->GetTransform());
            // Named after its character, so scripts and the purchase event tell the tiles apart.
            tile.SetName("Hero" + std::to_string(hero.heroDbLink->Id()));
            CharacterItem* item = tile.GetComponent<CharacterItem>();
            // A copy without a CharacterItem stays in the container but takes no grid cell and
            // can't be selected.
            if (item == nullptr) continue;
            // Rows of kTileColumns, centred in the container, top row first.
            if (auto* rect = tile.GetComponent<RectTransform>()) {
                // The list size before push_back is the zero-based index of this tile. Index 5
                // gives column 1 and row 1, so x = (1 - 1.5) * 220 = -110 and y = 110 - 220 =
                // -110.
                const int index = static_cast<int>(charsItemsList.size());
                const int column = index % kTileColumns;
                const int row = index / kTileColumns;
                rect->anchoredPosition = {
                    (static_cast<float>(column) - (kTileColumns - 1) / 2.0f) * kTileStep,
                    kTileStep / 2.0f - static_cast<float>(row) * kTileStep};
            }
            item->parent = this;
            item->heroItem = &hero;
            charsItemsList.push_back(item);
        }
    }
    // Sets the selection directly instead of through HeroClick, so the preview skin is not
    // switched here. When no hero is choosed, selectedChar stays null and the render call below
    // returns at once.
    for (CharacterItem* item : charsItemsList)
        if (item->heroItem->choosed) {
            selectedChar = item;
            break;
        }
    RenderSelectedCharStats();
}

void ChangeHero::HeroClick(CharacterItem& ci) {
    // Keeps a second tap from unselecting the tile that stays selected. It also ends the call made
    // by the choosed tile's own Start when the page has already selected that tile.
    if (&ci == selectedChar) return;
    if (selectedChar != nullptr) selectedChar->UnSelect();
    // Assigned before rendering, which reads selectedChar and not the argument.
    selectedChar = &ci;
    RenderSelectedCharStats();
    if (SwitchPlayerSkin* skin = switchPlayerSkin.Get()) skin->SwitchSkin(ci.heroItem->heroDbLink->Id());
}

// Fills in the name and description, then shows the action that fits the hero. Each branch sets
// all four action buttons, because the hero shown before may have left a different one visible.
void ChangeHero::RenderSelectedCharStats() {
    if (selectedChar == nullptr || selectedChar->heroItem == nullptr) return;
    const HeroItem& hero = *selectedChar->heroItem;
    const CharacterDataScriptAble& c = *hero.heroDbLink;
    if (Text* t = charDescriptionText.Get()) t->SetText(c.Description());
    if (Text* t = charName.Get()) t->SetText(c.Name());
    if (hero.purchased) {
        Show(buyPremiumButton, false);
        Show(buyButton, false);
        Show(buyNaxCharButton, false);
        // An owned hero that is already choosed leaves no action button visible.
        Show(selectButton, !hero.choosed);
        return;
    }
    Show(selectButton, false);
    // Tested before the premium check, so this character shows its own offer even if it also
    // counts as premium.
    if (c.Id() == kOfferCharacterId) {
        Show(buyNaxCharButton, true);
        Show(buyPremiumButton, false);
        Show(buyButton, false);
    } else if (c.IsPremiumChar()) {
        Show(buyPremiumButton, true);
        Show(buyButton, false);
        Show(buyNaxCharButton, false);
    } else {
        Show(buyButton, true);
        Show(buyPremiumButton, false);
        Show(buyNaxCharButton, false);
        Show(iconCrystal, false);
        if (c.PriceGold() > 0) {
            Show(iconCoin, true);
            if (Text* t = buyButtonText.Get()) {
                t->SetText(Helpers::KFormatDigit(c.PriceGold()));
                // The colour is written both ways because the same text serves every hero: at a
                // price of 500, 499 coins give red and 500 give white.
                t->color = PlayerStats::Coins() < c.PriceGold()
                               ? Color{Config::redColor.r, Config::redColor.g, Config::redColor.b,
                                       Config::redColor.a}
                               : Color{1.0f, 1.0f, 1.0f, 1.0f};
            }
        } else {
            Show(iconCoin, false);
            if (Text* t = buyButtonText.Get()) {
                char price[32];
                // %g drops trailing zeros, so 4.99 prints as 4.99 and 5.0 as 5.
                std::snprintf(price, sizeof price, "%g", static_cast<double>(c.PriceMoney()));
                t->SetText(price);
            }
        }
    }
}

// Compares ids, so each tile showing this character gets the mark. It dereferences selectedChar
// unchecked; both callers have tested it for null.
void ChangeHero::MarkSelectedOwned() {
    const int id = selectedChar->heroItem->heroDbLink->Id();
    for (CharacterItem* item : charsItemsList)
        if (item->heroItem->heroDbLink->Id() == id) item->SetPurchasedState();
}

// Called last in both purchase paths, so an exception that is rethrown here reaches the caller
// after the hero was granted and SaveProgress was called. While analytics is not ready, the event
// is dropped and not queued.
void ChangeHero::LogPurchase() {
    if (!AnalyticsController::Ready()) return;
    try {
        AnalyticsController::LogEvent("hero_purchase", {{"name", selectedChar->GetGameObject().Name()}});
    } catch (const std::exception& e) {
        DebugLog::Error("hero_purchase could not be logged: {}", e.what());
        throw;
    }
}

void ChangeHero::BuyChoosedHeroClick() {
    if (selectedChar == nullptr) return;
    HeroItem& hero = *selectedChar->heroItem;
    const int price = hero.heroDbLink->PriceGold();
    // A hero without a coin price can't be bought this way, and the purchased test makes a
    // repeated tap harmless.
    if (price <= 0 || hero.purchased) return;
    if (PlayerStats::Coins() < price) {
        if (MainMenuCanvas* menu = mmc.Get()) menu->SimpleMessage("Not Enough Gold");
        return;
    }
    PlayerStats::PurchaseHero(hero);
    // The tile points at the same entry that was passed to PurchaseHero, so this redraw sees its
    // new state without a reload.
    RenderSelectedCharStats();
    MarkSelectedOwned();
    PlayerStats::SaveProgress(true);
    LogPurchase();
}

// Has no price check. The purchased flag, read before and after PurchaseHero, tells whether this
// call granted the hero.
void ChangeHero::PurchaseNaxHero() {
    if (selectedChar == nullptr) return;
    HeroItem& hero = *selectedChar->heroItem;
    if (hero.purchased) return;
    PlayerStats::PurchaseHero(hero);
    if (!hero.purchased) return;  // not an offer character: nothing was granted
    MarkSelectedOwned();
    // Two buttons are enough here, since the offer view has already hidden the coin and premium
    // ones.
    Show(buyNaxCharButton, false);
    Show(selectButton, true);
    PlayerStats::SaveProgress(true);
    LogPurchase();
}

void ChangeHero::OpenGetPremiumPopup() {
    if (MainMenuCanvas* menu = mmc.Get()) menu->OpenGetPremiumPopup("change_hero", nullptr);
}

void ChangeHero::SelectChoosed() {
    if (selectedChar == nullptr || !selectedChar->heroItem->purchased) return;
    PlayerStats::ChooseHero(selectedChar->heroItem->heroDbLink->Id());
    // Redrawn after ChooseHero because the select button's visibility depends on the choosed flag.
    RenderSelectedCharStats();
    PlayerStats::SaveProgress(true);
}

// Shrinks the buy button for 0.2 seconds, then scales the select button to 1 from whatever scale
// it has by then. It does not activate the select button, and it changes no ownership.
void ChangeHero::AnimatePurchase() {
    GameObject* buy = buyButton.Get();
    if (buy == nullptr) return;
    TweenManager& tweens = GetGameObject().GetEngine().Tweens();
    TransformTweens::ScaleUniform(tweens, buy->GetTransform(), 0.01f, 0.2).OnComplete([this, &tweens] {
        if (GameObject* b = buyButton.Get()) {
            b->SetActive(false);
            // Restored once the button is hidden, so the next render that shows it gets it at full
            // size.
            b->GetTransform().SetLocalScale({1, 1, 1});
        }
        if (GameObject* s = selectButton.Get())
            TransformTweens::ScaleUniform(tweens, s->GetTransform(), 1.0f, 0.2);
    });
}

void ChangeHero::Register(ComponentRegistry& registry) {
    if (registry.Contains("ChangeHero")) return;
    // The tile list and the selection are not registered as fields, because Start builds them at
    // run time.
    registry.Register<ChangeHero>("ChangeHero")
        .Field("mmc", &ChangeHero::mmc)
        .Field("charactertsContent", &ChangeHero::charactertsContent)
        .Field("characterItem", &ChangeHero::characterItem)
        .Field("charDescriptionText", &ChangeHero::charDescriptionText)
        .Field("charName", &ChangeHero::charName)
        .Field("selectButton", &ChangeHero::selectButton)
        .Field("buyButton", &ChangeHero::buyButton)
        .Field("buyButtonText", &ChangeHero::buyButtonText)
        .Field("iconCoin", &ChangeHero::iconCoin)
        .Field("iconCrystal", &ChangeHero::iconCrystal)
        .Field("buyPremiumButton", &ChangeHero::buyPremiumButton)
        .Field("buyNaxCharButton", &ChangeHero::buyNaxCharButton)
        .Field("switchPlayerSkin", &ChangeHero::switchPlayerSkin)
        .Operation("BuyChoosedHeroClick", &ChangeHero::BuyChoosedHeroClick)
        .Operation("PurchaseNaxHero", &ChangeHero::PurchaseNaxHero)
        .Operation("OpenGetPremiumPopup", &ChangeHero::OpenGetPremiumPopup)
        .Operation("SelectChoosed", &ChangeHero::SelectChoosed)
        .Operation("RenderSelectedCharStats", &ChangeHero::RenderSelectedCharStats)
        .Operation("AnimatePurchase", &ChangeHero::AnimatePurchase);
}

}  // namespace bw
