/*
 * Tests the hero selection page at two levels. The first fixture builds the page by hand around a
 * four-row catalogue and calls the page's methods directly; the second opens the page in the real
 * menu with the game's own catalogue and clicks its buttons. In both, selecting a tile decides
 * which action button shows and which look the preview model wears, and buying or selecting a hero
 * changes the static PlayerStats and saves. The checks therefore compare coins, ownership and
 * number of saves before and after each action.
 */
#include "game/menu/ChangeHero.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/HumanoidRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameStateTest.hpp"
#include "game/actors/SwitchPlayerSkin.hpp"
#include "game/core/Config.hpp"
#include "game/items/CharacterCatalogueFile.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/menu/CharacterItem.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

// One row of the hand-made catalogue. The combination of fields decides how a hero is obtained: a
// gold price, a money price or the premium flag, and none of them for the hero owned from the
// start.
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
    // Builds in two construction phases. The catalogue is finished first, because the heroes list
    // is made next and each entry links to a catalogue record; the page follows, with one tile for
    // each entry of that list.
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
        // Hero 0 is both the active and the only owned one, which is why the page opens without
        // any action button.
        PlayerStats::InitHeroesList(0, {0});
        engine.BeginConstruction();

        GameObject& pageObject = engine.CreateGameObject("HeroSelection");
        page = &pageObject.AddComponent<ChangeHero>();
        // Makes a bare child of the page with no Button component. That is enough here, since the
        // tests call the page's handlers instead of clicking.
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
        // Looks are added in catalogue order, so skins[i] belongs to hero i. HeadOn depends on
        // this.
        for (const Authored& a : kCatalogue) {
            completeSkin look;
            look.dlId = a.id;
            look.gender = "male";
            look.head = &engine.CreateGameObject("head" + std::to_string(a.id), &model.GetTransform());
            look.body = &engine.CreateGameObject("body" + std::to_string(a.id), &model.GetTransform());
            // Heads and bodies start switched off, so one that is on in a test was put on by the
            // page.
            look.head->SetActive(false);
            look.body->SetActive(false);
            skin->skins.push_back(look);
        }
        page->switchPlayerSkin = skin;

        // Taken by reference because each tile keeps the address of its entry. A purchase made
        // through the page then shows in PlayerStats::heroesList as well, and the entries must
        // stay where they are while the tiles live.
        for (HeroItem& hero : PlayerStats::heroesList) {
            GameObject& tileObject = engine.CreateGameObject("Hero" + std::to_string(hero.heroDbLink->Id()),
                                                             &pageObject.GetTransform());
            CharacterItem& tile = tileObject.AddComponent<CharacterItem>();
            tile.avatar = &tileObject.AddComponent<Image>();
            tile.purchasedBg = &engine.CreateGameObject("owned", &tileObject.GetTransform());
            // The two colours differ in their red channel, 1 against 0.5, so the tests need to
            // compare only that.
            tile.selectedColor = Color{1, 1, 0, 1};
            tile.notSelectedColor = Color{0.5f, 0.5f, 0.5f, 1};
            tile.parent = page;
            tile.heroItem = &hero;
            page->charsItemsList.push_back(&tile);
        }
        engine.EndConstruction();
        // One frame lets the components start; after it the page has already selected the tile of
        // the active hero.
        engine.Tick(1.0 / 60.0);
    }

    // Looks up by position, which equals the id only because the ids of kCatalogue run from 0
    // without gaps. Another id throws from at().
    CharacterItem& Tile(int id) { return *page->charsItemsList.at(static_cast<std::size_t>(id)); }
    // Which of select, buy, premium and offer show.
    std::string Buttons() const {
        // The names are added in a fixed order, each with a trailing space. Comparing the whole
        // string proves both that the expected button shows and that no other does: "buy " fails
        // if the offer shows too.
        std::string shown;
        if (page->selectButton->ActiveSelf()) shown += "select ";
        if (page->buyButton->ActiveSelf()) shown += "buy ";
        if (page->buyPremiumButton->ActiveSelf()) shown += "premium ";
        if (page->buyNaxCharButton->ActiveSelf()) shown += "offer ";
        return shown;
    }
    bool HeadOn(int id) const { return skin->skins.at(static_cast<std::size_t>(id)).head->ActiveSelf(); }

    // The engine owns the objects; the two pointers below only refer to components inside it.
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
        // Case serves here only as a list of ids, so its button text is left empty. Of heads 1 to
        // 3, just the selected one may be on.
        for (const Case& other : {Case{1, ""}, Case{2, ""}, Case{3, ""}})
            if (other.id != c.id) {
                EXPECT_FALSE(HeadOn(other.id)) << c.id << " " << other.id;
            }
        EXPECT_FALSE(Tile(0).selected);
    }
    // The loop ended on hero 3, so its tile has the selected colour and tile 0 is back to the
    // other one.
    EXPECT_EQ(Tile(3).avatar->color.r, 1.0f);
    EXPECT_EQ(Tile(0).avatar->color.r, 0.5f);
    // Looking at heroes must not save anything.
    EXPECT_EQ(PlayerStats::SaveCount(), 0);
}

TEST_F(ChangeHeroTest, ThePriceIsRedUntilTheCoinsCoverIt) {
    // One coin below the price of 250000, the largest amount that still counts as too little.
    PlayerStats::SetCoins(249999);
    Tile(1).Select();
    EXPECT_EQ(page->buyButtonText->text, "250k");
    EXPECT_TRUE(page->iconCoin->ActiveSelf());
    EXPECT_FALSE(page->iconCrystal->ActiveSelf());
    // Green tells the two text colours apart: about 0.26 for red, 1 once the price is covered.
    EXPECT_NEAR(page->buyButtonText->color.g, 67.0f / 255.0f, 1e-4f);

    PlayerStats::SetCoins(250000);
    // The tile is still selected, so drawing its stats again is enough to pick up the new amount
    // of coins.
    page->RenderSelectedCharStats();
    EXPECT_EQ(page->buyButtonText->color.g, 1.0f);
}

TEST_F(ChangeHeroTest, BuyingTakesExactlyThePriceAndSavesOnceOneCoinShortChangesNothing) {
    PlayerStats::SetCoins(249999);
    Tile(1).Select();
    // A refused purchase must leave coins, ownership and the save count alone.
    page->BuyChoosedHeroClick();
    EXPECT_EQ(PlayerStats::Coins(), 249999);
    EXPECT_FALSE(PlayerStats::heroesList[1].purchased);
    EXPECT_EQ(PlayerStats::SaveCount(), 0);

    PlayerStats::SetCoins(250000);
    bool cloud = false;
    // Starts as false and turns true only if the save passes true to its listeners.
    PlayerStats::Saved.Add([&](bool flag) { cloud = flag; });
    page->BuyChoosedHeroClick();
    EXPECT_EQ(PlayerStats::Coins(), 0);
    EXPECT_TRUE(PlayerStats::heroesList[1].purchased);
    EXPECT_TRUE(Tile(1).purchasedBg->ActiveSelf());
    // Buying does not make the hero active, so the select button takes the place of the buy
    // button.
    EXPECT_EQ(Buttons(), "select ");
    EXPECT_EQ(PlayerStats::SaveCount(), 1);
    EXPECT_TRUE(cloud);

    // Selecting is a step of its own with its own save, which brings the count from 1 to 2. The
    // active hero has no action left, so the row of buttons is empty again.
    page->SelectChoosed();
    EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->Id(), 1);
    EXPECT_EQ(Buttons(), "");
    EXPECT_EQ(PlayerStats::SaveCount(), 2);
    EXPECT_EQ(PlayerStats::CurrentRecord().choosedHeroId, 1);
}

TEST_F(ChangeHeroTest, TheOfferGrantsCharacterTwoAndThePremiumCharacterStaysLocked) {
    Tile(2).Select();
    // The grant makes hero 2 owned and saves once, but leaves selecting it to a second step.
    page->PurchaseNaxHero();
    EXPECT_TRUE(PlayerStats::heroesList[2].purchased);
    EXPECT_EQ(Buttons(), "select ");
    EXPECT_EQ(PlayerStats::SaveCount(), 1);

    // Hero 3 has a gold price of 0, which any amount of coins covers, so the premium flag has to
    // stop the purchase. Selecting must fail too, as the hero is not owned: hero 0 stays active
    // and the save count stays at 1.
    Tile(3).Select();
    page->BuyChoosedHeroClick();
    page->SelectChoosed();
    EXPECT_FALSE(PlayerStats::heroesList[3].purchased);
    EXPECT_EQ(PlayerStats::GetActiveCharacter()->heroDbLink->Id(), 0);
    EXPECT_EQ(PlayerStats::SaveCount(), 1);
}

}  // namespace
}  // namespace bw

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// The hero selection of the real menu, reached by the battle page's round button.
class ChangeHeroMenuTest : public MenuFixture {
protected:
    // The game's own catalogue, wherever the tests run from.
    void SetUp() override {
        MenuFixture::SetUp();
        // The folder is static state that outlives this test, so TearDown puts the relative path
        // back.
        CharacterCatalogueFile::SetFolder(std::string(BW_CONTENT_DIR) + "/items");
    }
    void TearDown() override {
        CharacterCatalogueFile::SetFolder("content/items");
        MenuFixture::TearDown();
    }
    void OpenHeroes() {
        LoadMenu();
        Tap("ChangeHero");
        // Gives the move to the heroes page time to end before the page is used.
        Run(0.6);
        page = Find<ChangeHero>();
        ASSERT_NE(page, nullptr);
    }
    // Searches by hero id, so the order of the tiles does not matter. If none matches, the failure
    // is recorded and the first tile is returned to keep the reference valid; the list must
    // therefore not be empty.
    CharacterItem& Tile(int id) {
        for (CharacterItem* item : page->charsItemsList)
            if (item->heroItem->heroDbLink->Id() == id) return *item;
        ADD_FAILURE() << "no tile for " << id;
        return *page->charsItemsList.front();
    }
    // Clicks through a reference instead of a name. The check covers the parents as well, so a
    // button on a hidden page fails the test instead of being clicked.
    void Press(const Ref<GameObject>& button) {
        ASSERT_TRUE(button->ActiveInHierarchy()) << button->Name();
        button->GetComponent<Button>()->Click();
    }
    std::string Buttons() const {
        std::string shown;
        if (page->selectButton->ActiveSelf()) shown += "select ";
        if (page->buyButton->ActiveSelf()) shown += "buy ";
        if (page->buyPremiumButton->ActiveSelf()) shown += "premium ";
        if (page->buyNaxCharButton->ActiveSelf()) shown += "offer ";
        return shown;
    }
    // One entry for each save, holding the flag passed with it. It fills only in tests that add
    // their own listener to PlayerStats::Saved.
    std::vector<bool> cloudFlags;
    ChangeHero* page = nullptr;
};

TEST_F(ChangeHeroMenuTest, TheFourActionsAndThePreviewFollowTheSelectedTile) {
    OpenHeroes();
    const SwitchPlayerSkin* preview = page->switchPlayerSkin.Get();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->GetGameObject().ActiveInHierarchy());  // shown with the page
    EXPECT_EQ(preview->activeId, 0);
    struct Case {
        int id;
        const char* buttons;
        const char* skeleton;
    };
    // 0 active and owned, 1 for coins, 2 its own offer, 4 premium, 7 for coins again.
    for (const Case& c : {Case{1, "buy ", "MaleSkeleton"}, Case{2, "offer ", "FemaleSkeleton"},
                          Case{4, "premium ", "MaleSkeleton"}, Case{7, "buy ", "FemaleSkeleton"},
                          Case{0, "", "MaleSkeleton"}}) {
        // All cases run on the same page, so each one also proves that the look before it was
        // taken off. The last returns to the active hero, for whom no button shows.
        Tile(c.id).Select();
        EXPECT_EQ(Buttons(), c.buttons) << c.id;
        EXPECT_EQ(preview->activeId, c.id);
        EXPECT_EQ(preview->activeHead->Name(), "Head" + std::to_string(c.id));
        EXPECT_TRUE(preview->activeHead->ActiveInHierarchy()) << c.id;
        EXPECT_TRUE(preview->activeBody->ActiveInHierarchy()) << c.id;
        // The look's skeleton comes first, and no other look is dressed.
        EXPECT_EQ(preview->GetTransform().GetChild(0).GetGameObject().Name(), c.skeleton) << c.id;
        // The flags add up as numbers: one head and one body make 2, while a second look left on
        // would give more.
        int dressed = 0;
        for (const completeSkin& look : preview->skins)
            dressed += look.head->ActiveSelf() + look.body->ActiveSelf();
        EXPECT_EQ(dressed, 2) << c.id;
    }
    // Back to the battle page: the preview goes once the move is over.
    Tap("hero-select-back");
    EXPECT_TRUE(preview->GetGameObject().ActiveInHierarchy());
    Run(0.5);
    EXPECT_FALSE(preview->GetGameObject().ActiveInHierarchy());
}

TEST_F(ChangeHeroMenuTest, ThePreviewWearsTheLooksOfTheThiefInTheLevels) {
    OpenHeroes();
    const nlohmann::json player =
        nlohmann::json::parse(std::ifstream(std::string(BW_CONTENT_DIR) + "/templates/player.json"));
    // Maps the name of each object in the player template to its HumanoidRenderer settings. Names
    // are the only link between the two models, so a part renamed on one side breaks the match.
    std::map<std::string, nlohmann::json> levelLooks;
    for (const auto& o : player["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "HumanoidRenderer") levelLooks[o["name"]] = c;
    ASSERT_EQ(levelLooks.size(), 16u);
    for (const completeSkin& look : page->switchPlayerSkin->skins)
        for (GameObject* part : {look.head.Get(), look.body.Get()}) {
            const auto* r = part->GetComponent<HumanoidRenderer>();
            ASSERT_NE(r, nullptr) << part->Name();
            // A preview part without a namesake in the template throws here, which fails the test.
            const nlohmann::json& want = levelLooks.at(part->Name());
            EXPECT_EQ(r->part, want["part"].get<std::string>()) << part->Name();
            // Samples a few channels instead of all: red and blue of the main colour and green of
            // the secondary one.
            EXPECT_NEAR(r->color.r, want["color"][0].get<float>(), 1e-6f) << part->Name();
            EXPECT_NEAR(r->color.b, want["color"][2].get<float>(), 1e-6f) << part->Name();
            EXPECT_NEAR(r->secondaryColor.g, want["secondaryColor"][1].get<float>(), 1e-6f) << part->Name();
        }
}

TEST_F(ChangeHeroMenuTest, BuyingWithExactlyEnoughCoinsOwnsSavesAndLogsOneCoinShortSaysNotEnoughGold) {
    OpenHeroes();
    PlayerStats::Saved.Add([this](bool cloud) { cloudFlags.push_back(cloud); });
    // Loading the menu may have recorded events already, so only those after this point are
    // compared.
    const std::size_t analytics = AnalyticsController::Service().Recorded().size();
    // In the game's catalogue hero 1 costs 300 coins, so 299 is one short. The refusal shows a
    // message and neither saves nor logs.
    PlayerStats::SetCoins(299);
    Tile(1).Select();
    Press(page->buyButton);
    EXPECT_THAT(Messages(), ElementsAre("Not Enough Gold"));
    EXPECT_EQ(PlayerStats::Coins(), 299);
    EXPECT_FALSE(Tile(1).heroItem->purchased);
    EXPECT_FALSE(Tile(1).purchasedBg->ActiveSelf());
    EXPECT_TRUE(cloudFlags.empty());
    EXPECT_TRUE(AnalyticsSince(analytics).empty());

    PlayerStats::SetCoins(300);
    // The coins were set behind the page's back, so it is drawn again before the button is
    // pressed.
    page->RenderSelectedCharStats();
    Press(page->buyButton);
    EXPECT_EQ(PlayerStats::Coins(), 0);
    EXPECT_EQ(Named("top-coins-text")->GetComponent<Text>()->text, "0");
    EXPECT_TRUE(Tile(1).purchasedBg->ActiveSelf());
    EXPECT_EQ(Buttons(), "select ");
    EXPECT_THAT(cloudFlags, ElementsAre(true));
    const auto saves = TracedOf("save");
    ASSERT_EQ(saves.size(), 1u);
    // The saved record already holds 0 gold, so the price has to be taken before the save. Saving
    // first would store the old 300 coins with the hero.
    EXPECT_EQ(saves[0]["record"]["gold"], 0);
    EXPECT_THAT(PlayerStats::CurrentRecord().purchasedHeroesIds, ::testing::Contains(1));
    EXPECT_THAT(AnalyticsSince(analytics), ElementsAre("hero_purchase name=Hero1"));

    Press(page->selectButton);
    EXPECT_EQ(Buttons(), "");
    // Selecting adds a second save, also with the flag set.
    EXPECT_THAT(cloudFlags, ElementsAre(true, true));
    EXPECT_EQ(PlayerStats::CurrentRecord().choosedHeroId, 1);
    // Still only the message of the refused attempt: neither the purchase nor the selection adds
    // one.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ChangeHeroMenuTest, TheOfferGrantsCharacterTwoAndPremiumCharactersOpenTheOffer) {
    OpenHeroes();
    PlayerStats::Saved.Add([this](bool cloud) { cloudFlags.push_back(cloud); });
    const std::size_t analytics = AnalyticsController::Service().Recorded().size();
    Tile(2).Select();
    Press(page->buyNaxCharButton);
    EXPECT_TRUE(Tile(2).heroItem->purchased);
    EXPECT_TRUE(Tile(2).purchasedBg->ActiveSelf());
    EXPECT_EQ(Buttons(), "select ");
    EXPECT_THAT(cloudFlags, ElementsAre(true));
    // The offer works without coins and takes none.
    EXPECT_EQ(PlayerStats::Coins(), 0);
    EXPECT_THAT(AnalyticsSince(analytics), ElementsAre("hero_purchase name=Hero2"));

    // Hero 6 is a premium character here. The button opens the premium offer and grants nothing by
    // itself, so ownership and the list of saves stay as they were.
    Tile(6).Select();
    Press(page->buyPremiumButton);
    const auto popups = TracedOf("popup_open");
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back()["popup"], "GetPremPopup");
    EXPECT_EQ(popups.back()["source"], "change_hero");
    EXPECT_FALSE(Tile(6).heroItem->purchased);
    EXPECT_THAT(cloudFlags, ElementsAre(true));
}

}  // namespace
}  // namespace bw::test
