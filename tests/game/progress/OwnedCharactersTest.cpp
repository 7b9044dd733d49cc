/*
 * Checks how PlayerStats builds, chooses from and sells the list of characters, using a small
 * catalogue made for the tests. The fixture puts an ItemDatabase into its own engine, and
 * InitHeroesList then turns that catalogue into HeroItem entries in the static heroesList.
 * Choosing and buying change the flags of those entries, and a coin purchase also changes the
 * balance and raises GoldChanged. Neither of them saves, which the tests confirm through
 * SaveCount.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.hpp"
#include "engine/object/Engine.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/items/ItemDatabase.hpp"
#include "game/progress/PlayerStats.hpp"

namespace bw {
namespace {

using ::testing::ElementsAre;

// A price of 0 means that this way of paying does not exist for the character.
struct Authored {
    int id;
    int priceGold;
    float priceMoney;
    bool premium;
};

// 0 free, 1 for 300 coins, 2 an offer, 3 premium, 4 for 300 coins with an offer as well.
const std::vector<Authored> kCatalogue = {
    {0, 0, 0, false}, {1, 300, 0, false}, {2, 0, 1.99f, false}, {3, 0, 0, true}, {4, 300, 2.99f, false}};

class OwnedCharactersTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The component type is registered before AddComponent uses it, and the catalogue is
        // filled before construction ends, so each test starts with a complete database.
        ItemDatabase::Register(ComponentRegistry::Global());
        engine.BeginConstruction();
        ItemDatabase& db = engine.CreateGameObject("catalogue").AddComponent<ItemDatabase>();
        for (const Authored& a : kCatalogue) {
            CharacterDataScriptAble::Values values;
            values.id = a.id;
            values.priceGold = a.priceGold;
            values.priceMoney = a.priceMoney;
            values.isPremiumChar = a.premium;
            db.characters.push_back(std::make_shared<const CharacterDataScriptAble>(std::move(values)));
        }
        engine.EndConstruction();
        // SetCoins raises this event too, so tests that count purchases set the counter to zero
        // after setting the balance.
        PlayerStats::GoldChanged.Add([this] { ++goldChanged; });
    }

    // Takes the id as a position, which works because the catalogue lists ids 0 to 4 in order.
    // After a second InitHeroesList it still reaches the first five entries, and at() throws for a
    // position beyond the list.
    static HeroItem& Hero(int id) { return PlayerStats::heroesList.at(static_cast<std::size_t>(id)); }
    static std::vector<bool> Owned() {
        std::vector<bool> out;
        for (const HeroItem& h : PlayerStats::heroesList) out.push_back(h.purchased);
        return out;
    }
    static std::vector<bool> Chosen() {
        std::vector<bool> out;
        for (const HeroItem& h : PlayerStats::heroesList) out.push_back(h.choosed);
        return out;
    }

    Engine engine;
    int goldChanged = 0;
};

TEST_F(OwnedCharactersTest, TheBootListOwnsAndPlaysCharacterZeroInCatalogueOrder) {
    // The first argument is the id of the character to play, the second the ids that are owned.
    PlayerStats::InitHeroesList(0, {0});

    ASSERT_EQ(PlayerStats::heroesList.size(), kCatalogue.size());
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        EXPECT_EQ(PlayerStats::heroesList[i].heroDbLink, ItemDatabase::Instance()->Characters()[i]);
    EXPECT_THAT(Owned(), ElementsAre(true, false, false, false, false));
    EXPECT_THAT(Chosen(), ElementsAre(true, false, false, false, false));
    EXPECT_EQ(PlayerStats::GetActiveCharacter(), &Hero(0));
}

TEST_F(OwnedCharactersTest, InitHeroesListAppendsWithoutClearing) {
    PlayerStats::InitHeroesList(2, {1, 3});
    PlayerStats::InitHeroesList(0, {});

    // The two calls give 2 * 5 = 10 entries. Ids 1 and 3 are owned in the first half, and the
    // empty list of the second call leaves its half unowned.
    EXPECT_EQ(PlayerStats::heroesList.size(), 2 * kCatalogue.size());
    EXPECT_THAT(Owned(), ElementsAre(false, true, false, true, false, false, false, false, false, false));
    // The first entry marked wins.
    EXPECT_EQ(PlayerStats::GetActiveCharacter(), &Hero(2));
}

TEST_F(OwnedCharactersTest, WithoutAnyActiveEntryThereIsNoActiveCharacter) {
    // No character has id 99, so no entry is marked; owning character 0 does not make it the
    // active one.
    PlayerStats::InitHeroesList(99, {0});
    EXPECT_EQ(PlayerStats::GetActiveCharacter(), nullptr);
    PlayerStats::heroesList.clear();
    EXPECT_EQ(PlayerStats::GetActiveCharacter(), nullptr);
}

TEST_F(OwnedCharactersTest, ChooseHeroMovesTheMarkAndIgnoresUnknownIds) {
    PlayerStats::InitHeroesList(0, {0});

    PlayerStats::ChooseHero(3);  // ownership is the hero selection's business
    EXPECT_THAT(Chosen(), ElementsAre(false, false, false, true, false));
    // Choosing the same character again must keep the mark, not toggle it.
    PlayerStats::ChooseHero(3);
    EXPECT_THAT(Chosen(), ElementsAre(false, false, false, true, false));
    // An unknown id must leave the old mark in place, or there would be no active character.
    PlayerStats::ChooseHero(42);
    EXPECT_THAT(Chosen(), ElementsAre(false, false, false, true, false));
    EXPECT_EQ(PlayerStats::SaveCount(), 0);
}

TEST_F(OwnedCharactersTest, PurchaseHeroPaysTheCoinPriceOrTakesTheOffer) {
    struct Case {
        const char* what;
        int id;
        int coins;
        bool owned;
        int coinsAfter;
        int goldEvents;
    };
    // The coin price is tried first and the offer second. Character 4 costs 300 coins or an offer:
    // with 300 coins it is paid down to 0, while with 299 the offer makes it owned and the coins
    // stay untouched. Character 3 has neither price, so no amount of coins buys it.
    const Case cases[] = {
        {"exactly the price", 1, 300, true, 0, 1},
        {"more than the price", 1, 1000, true, 700, 1},
        {"one coin short, no offer", 1, 299, false, 299, 0},
        {"one coin short, with an offer", 4, 299, true, 299, 0},
        {"coin price wins over the offer", 4, 300, true, 0, 1},
        {"offer only", 2, 0, true, 0, 0},
        {"premium: neither price nor offer", 3, 100000, false, 100000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // InitHeroesList appends, so without clearing, Hero would return the entry that an earlier
        // case may have bought already.
        PlayerStats::heroesList.clear();
        PlayerStats::InitHeroesList(0, {0});
        PlayerStats::SetCoins(c.coins);
        goldChanged = 0;

        PlayerStats::PurchaseHero(Hero(c.id));

        EXPECT_EQ(Hero(c.id).purchased, c.owned);
        EXPECT_EQ(PlayerStats::Coins(), c.coinsAfter);
        EXPECT_EQ(goldChanged, c.goldEvents);
        EXPECT_TRUE(Hero(0).choosed);  // buying does not choose
        EXPECT_EQ(PlayerStats::SaveCount(), 0);
    }
}

TEST_F(OwnedCharactersTest, PurchaseHeroOnAnOwnedCharacterChangesNothing) {
    PlayerStats::InitHeroesList(0, {0, 1});
    PlayerStats::SetCoins(5000);
    goldChanged = 0;

    // Character 1 costs 300 and the balance would cover it, so a second charge would show up as
    // 4700.
    PlayerStats::PurchaseHero(Hero(1));
    PlayerStats::PurchaseHero(Hero(0));

    EXPECT_EQ(PlayerStats::Coins(), 5000);
    EXPECT_EQ(goldChanged, 0);
}

TEST_F(OwnedCharactersTest, PremiumOwnsThePremiumCharactersOfTheList) {
    PlayerStats::InitHeroesList(0, {0});
    PlayerStats::PurchasePremium();
    // Only character 3 is marked premium, so 1, 2 and 4 stay unowned.
    EXPECT_THAT(Owned(), ElementsAre(true, false, false, true, false));
}

}  // namespace
}  // namespace bw
