#pragma once

#include <vector>

#include "engine/object/Behaviour.hpp"
#include "engine/object/Ref.hpp"
#include "engine/scene/TemplateRef.hpp"

namespace bw {

class CharacterItem;
class ComponentRegistry;
class GameObject;
class MainMenuCanvas;
class SwitchPlayerSkin;
class Text;

// The hero selection page: one tile per character of the owned-characters list, the shown
// character's name and description, and the one action that fits it (choose, buy with coins, its
// own offer, or premium). Selecting a tile dresses the preview model in that character's look.
class ChangeHero final : public Behaviour {
public:
    Ref<MainMenuCanvas> mmc;
    Ref<GameObject> charactertsContent;
    TemplateRef characterItem;
    std::vector<CharacterItem*> charsItemsList;
    CharacterItem* selectedChar = nullptr;
    Ref<Text> charDescriptionText;
    Ref<Text> charName;
    Ref<GameObject> selectButton;
    Ref<GameObject> buyButton;
    Ref<Text> buyButtonText;
    Ref<GameObject> iconCoin;
    Ref<GameObject> iconCrystal;
    Ref<GameObject> buyPremiumButton;
    Ref<GameObject> buyNaxCharButton;
    Ref<SwitchPlayerSkin> switchPlayerSkin;

    // Id of the character with its own offer.
    static constexpr int kOfferCharacterId = 2;
    // Tile grid of the page, in canvas units.
    static constexpr int kTileColumns = 4;
    static constexpr float kTileStep = 220.0f;

    void Start() override;

    void BuyChoosedHeroClick();
    // Taking the offer of character 2 grants it.
    void PurchaseNaxHero();
    void OpenGetPremiumPopup();
    void SelectChoosed();
    void HeroClick(CharacterItem& ci);
    void RenderSelectedCharStats();
    void AnimatePurchase();

    static void Register(ComponentRegistry& registry);

private:
    void MarkSelectedOwned();
    void LogPurchase();
};

}  // namespace bw
