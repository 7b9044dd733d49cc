#include "game/menu/ChangeHero.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameStateTest.hpp"
#include "game/actors/SwitchPlayerSkin.hpp"
#include "game/core/Config.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/menu/CharacterItem.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

struct Authored {
    int id;
    int priceGold;
    float priceMoney;
    bool premium;
};

// 0 owned, 1 for 250 000 coins, 2 its own offer, 3 premium.
const std::vector<Authored> kCatalogue = {
    {0, 0, 0, false}, {1, 250000, 0, false}, {2, 0, 1.99f, false}, {3, 0, 0, true}};

// The page built by hand: one tile per character, the four action buttons and a preview model with
// one head and body per character.
class ChangeHeroTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        ItemDatabase::Register(ComponentRegistry::Global());
        engine.BeginConstruction();
        ItemDatabase& db = engine.CreateGameObject("catalogue").AddComponent<ItemDatabase>();
        for (const Authored& a : kCatalogue) {
            CharacterDataScriptAble::Values values;
            values.id = a.id;
            values.name = "hero " + std::to_string(a.id);
            values.description = "about " + std::to_string(a.id);
            values.priceGold = a.priceGold;
            values.priceMoney = a.priceMoney;
            values.isPremiumChar = a.premium;
            db.characters.push_back(std::make_shared<const CharacterDataScriptAble>(std::move(values)));
        }
        engine.EndConstruction();
        PlayerStats::InitHeroesList(0, {0});
        engine.BeginConstruction();

        GameObject& pageObject = engine.CreateGameObject("HeroSelection");
        page = &pageObject.AddComponent<ChangeHero>();
        auto button = [&](const char* name) {
            return &engine.CreateGameObject(name, &pageObject.GetTransform());
        };
        page->selectButton = button("Select");
        page->buyButton = button("Buy");
        page->buyPremiumButton = button("Premium");
        page->buyNaxCharButton = button("Offer");
        page->iconCoin = button("Coin");
        page->iconCrystal = button("Crystal");
        page->buyButtonText = &button("BuyText")->AddComponent<Text>();
        page->charName = &button("Name")->AddComponent<Text>();
        page->charDescriptionText = &button("Description")->AddComponent<Text>();

        GameObject& model = engine.CreateGameObject("Preview");
        skin = &model.AddComponent<SwitchPlayerSkin>();
        skin->maleBp = &engine.CreateGameObject("male", &model.GetTransform());
        skin->femaleBp = &engine.CreateGameObject("female", &model.GetTransform());
        for (const Authored& a : kCatalogue) {
            completeSkin look;
            look.dlId = a.id;
            look.gender = "male";
            look.head = &engine.CreateGameObject("head" + std::to_string(a.id), &model.GetTransform());
            look.body = &engine.CreateGameObject("body" + std::to_string(a.id), &model.GetTransform());
            look.head->SetActive(false);
            look.body->SetActive(false);
            skin->skins.push_back(look);
        }
        page->switchPlayerSkin = skin;

        for (HeroItem& hero : PlayerStats::heroesList) {
            GameObject& tileObject = engine.CreateGameObject("Hero" + std::to_string(hero.heroDbLink->Id()),
                                                             &pageObject.GetTransform());
            CharacterItem& tile = tileObject.AddComponent<CharacterItem>();
            tile.avatar = &tileObject.AddComponent<Image>();
            tile.purchasedBg = &engine.CreateGameObject("owned", &tileObject.GetTransform());
            tile.selectedColor = Color{1, 1, 0, 1};
            tile.notSelectedColor = Color{0.5f, 0.5f, 0.5f, 1};
            tile.parent = page;
            tile.heroItem = &hero;
            page->charsItemsList.push_back(&tile);
        }
        engine.EndConstruction();
        engine.Tick(1.0 / 60.0);
    }

    CharacterItem& Tile(int id) { return *page->charsItemsList.at(static_cast<std::size_t>(id)); }
    // Which of select, buy, premium and offer show.
    std::string Buttons() const {
        std::string shown;
        if (page->selectButton->ActiveSelf()) shown += "select ";
        if (page->buyButton->ActiveSelf()) shown += "buy ";
        if (page->buyPremiumButton->ActiveSelf()) shown += "premium ";
        if (page->buyNaxCharButton->ActiveSelf()) shown += "offer ";
        return shown;
    }
    bool HeadOn(int id) const { return skin->skins.at(static_cast<std::size_t>(id)).head->ActiveSelf(); }

    Engine engine;
    ChangeHero* page = nullptr;
    SwitchPlayerSkin* skin = nullptr;
};

TEST_F(ChangeHeroTest, EachCharacterShowsTheOneActionThatFitsItAndDressesThePreview) {
    EXPECT_EQ(page->selectedChar, &Tile(0));
    EXPECT_EQ(Buttons(), "");  // the active owned character: nothing to do
    EXPECT_EQ(page->charName->text, "hero 0");

    struct Case {
        int id;
        const char* buttons;
    };
    for (const Case& c : {Case{1, "buy "}, Case{2, "offer "}, Case{3, "premium "}}) {
        Tile(c.id).Select();
        EXPECT_EQ(Buttons(), c.buttons) << c.id;
        EXPECT_EQ(page->charDescriptionText->text, "about " + std::to_string(c.id));
        EXPECT_TRUE(HeadOn(c.id)) << c.id;
        for (const Case& other : {Case{1, ""}, Case{2, ""}, Case{3, ""}})
            if (other.id != c.id) {
                EXPECT_FALSE(HeadOn(other.id)) << c.id << " " << other.id;
            }
        EXPECT_FALSE(Tile(0).selected);
    }
    EXPECT_EQ(Tile(3).avatar->color.r, 1.0f);
    EXPECT_EQ(Tile(0).avatar->color.r, 0.5f);
    EXPECT_EQ(PlayerStats::SaveCount(), 0);
}

TEST_F(ChangeHeroTest, ThePriceIsRedUntilTheCoinsCoverIt) {
    PlayerStats::SetCoins(249999);
    Tile(1).Select();
    EXPECT_EQ(page->buyButtonText->text, "250k");
    EXPECT_TRUE(page->iconCoin->ActiveSelf());
    EXPECT_FALSE(page->iconCrystal->ActiveSelf());
    EXPECT_NEAR(page->buyButtonText->color.g, 67.0f / 255.0f, 1e-4f);

    PlayerStats::SetCoins(250000);
    page->RenderSelectedCharStats();
    EXPECT_EQ(page->buyButtonText->color.g, 1.0f);
}

TEST_F(ChangeHeroTest, BuyingTakesExactlyThePriceAndSavesOnceOneCoinShortChangesNothing) {
    PlayerStats::SetCoins(249999);
    Tile(1).Select();
    page->BuyChoosedHeroClick();
    EXPECT_EQ(PlayerStats::Coins(), 249999);
    EXPECT_FALSE(PlayerStats::heroesList[1].purchased);
    EXPECT_EQ(PlayerStats::SaveCount(), 0);

    PlayerStats::SetCoins(250000);
    bool cloud = false;
    PlayerStats::Saved.Add([&](bool flag) { cloud = flag; });
    page->BuyChoosedHeroClick();
    EXPECT_EQ(PlayerStats::Coins(), 0);
    EXPECT_TRUE(PlayerStats::heroesList[1].purchased);
    EXPECT_TRUE(Tile(1).purchasedBg->ActiveSelf());
    EXPECT_EQ(Buttons(), "select ");
    EXPECT_EQ(PlayerStats::SaveCount(), 1);
    EXPECT_TRUE(cloud);

    page->SelectChoosed();
    EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->Id(), 1);
    EXPECT_EQ(Buttons(), "");
    EXPECT_EQ(PlayerStats::SaveCount(), 2);
    EXPECT_EQ(PlayerStats::CurrentRecord().choosedHeroId, 1);
}

TEST_F(ChangeHeroTest, TheOfferGrantsCharacterTwoAndThePremiumCharacterStaysLocked) {
    Tile(2).Select();
    page->PurchaseNaxHero();
    EXPECT_TRUE(PlayerStats::heroesList[2].purchased);
    EXPECT_EQ(Buttons(), "select ");
    EXPECT_EQ(PlayerStats::SaveCount(), 1);

    Tile(3).Select();
    page->BuyChoosedHeroClick();
    page->SelectChoosed();
    EXPECT_FALSE(PlayerStats::heroesList[3].purchased);
    EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->Id(), 0);
    EXPECT_EQ(PlayerStats::SaveCount(), 1);
}

}  // namespace
}  // namespace bw
