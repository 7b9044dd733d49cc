/*
 * Checks the static PlayerStats: the coin balance, the recently played levels, the premium grant,
 * and the events and saves that go with them. The fixture listens to Saved and records the flag of
 * each save, so a test can tell whether an action saved, how often, and with which flag. Coin
 * writes raise GoldChanged but do not save, while a played level and a premium grant each save
 * once. Because the state is static, handlers and values last until ResetForTests clears them.
 */
#include "game/progress/PlayerStats.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"

namespace bw {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Prices are left at their defaults, since these tests depend only on the id and the premium mark.
std::shared_ptr<const CharacterDataScriptAble> Character(int id, bool premium) {
    CharacterDataScriptAble::Values values;
    values.id = id;
    values.name = "hero" + std::to_string(id);
    values.isPremiumChar = premium;
    return std::make_shared<const CharacterDataScriptAble>(std::move(values));
}

class PlayerStatsTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // ResetForTests removes this handler as well, so a test that resets midway has to count
        // with SaveCount instead of saves.
        PlayerStats::Saved.Add([this](bool cloudUpdate) { saves.push_back(cloudUpdate); });
    }

    // Each save's cloudUpdate flag, in order.
    std::vector<bool> saves;
};

TEST_F(PlayerStatsTest, StartsFromTheProcessStartValues) {
    // Every value checked below is first moved off its default, and handlers are added, so that
    // the reset has something to undo in each place.
    PlayerStats::SetCoins(40);
    PlayerStats::AddLastPlayedLevel(5);
    PlayerStats::PurchasePremium();
    PlayerStats::rewardedWatched = 1;
    PlayerStats::interstitialWatched = 2;
    PlayerStats::x2coinsWatched = 3;
    PlayerStats::x2coinsNotWatched = 4;
    PlayerStats::heroesList.push_back({.heroDbLink = Character(0, true), .choosed = true, .purchased = true});
    int raised = 0;
    PlayerStats::GoldChanged.Add([&raised] { ++raised; });
    PlayerStats::PremPurchased.Add([&raised] { ++raised; });

    PlayerStats::ResetForTests();

    EXPECT_EQ(PlayerStats::Coins(), 0);
    EXPECT_FALSE(PlayerStats::HasPremium());
    EXPECT_EQ(PlayerStats::MaxCompletedLvlId(), 0);
    EXPECT_TRUE(PlayerStats::LastPlayedLevelsIds().empty());
    EXPECT_EQ(PlayerStats::rewardedWatched, 0);
    EXPECT_EQ(PlayerStats::interstitialWatched, 0);
    EXPECT_EQ(PlayerStats::x2coinsWatched, 0);
    EXPECT_EQ(PlayerStats::x2coinsNotWatched, 0);
    EXPECT_TRUE(PlayerStats::heroesList.empty());
    EXPECT_EQ(PlayerStats::SaveCount(), 0);
    EXPECT_TRUE(PlayerStats::GoldChanged.Empty());
    EXPECT_TRUE(PlayerStats::PremPurchased.Empty());
    EXPECT_TRUE(PlayerStats::Saved.Empty());
}

// Every write notifies, also one that leaves the balance as it was; handlers read the new balance.
TEST_F(PlayerStatsTest, EveryCoinWriteRaisesGoldChangedAfterStoringWithoutSaving) {
    std::vector<int> seen;
    PlayerStats::GoldChanged.Add([&seen] { seen.push_back(PlayerStats::Coins()); });

    // The repeated 7 and 0 show that an unchanged balance still notifies, and -5 shows that the
    // setter stores a negative value as it is.
    for (int value : {7, 7, 0, 0, -5, 100000}) PlayerStats::SetCoins(value);

    EXPECT_THAT(seen, ElementsAre(7, 7, 0, 0, -5, 100000));
    EXPECT_EQ(PlayerStats::Coins(), 100000);
    EXPECT_TRUE(saves.empty());
}

TEST_F(PlayerStatsTest, BuyCoinsByMoneyAddsThePackThroughTheSetter) {
    struct Case {
        int start;
        int pack;
        int expected;
    };
    // A pack of 0 still goes through the setter, so it too raises the event once; 12 + 500 gives
    // 512.
    for (const Case& c : {Case{0, 0, 0}, Case{12, 0, 12}, Case{12, 500, 512}}) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.pack);
        PlayerStats::SetCoins(c.start);
        std::vector<int> seen;
        // Subscribed after SetCoins, so the starting balance is not recorded and exactly one
        // notification is expected.
        const HandlerId id = PlayerStats::GoldChanged.Add([&seen] { seen.push_back(PlayerStats::Coins()); });

        EXPECT_TRUE(PlayerStats::BuyCoinsByMoney(c.pack));

        EXPECT_THAT(seen, ElementsAre(c.expected));
        EXPECT_EQ(PlayerStats::Coins(), c.expected);
        // The handler refers to a vector that ends with this pass. Left in place, it would write
        // to a destroyed object at the next SetCoins.
        PlayerStats::GoldChanged.Remove(id);
    }
    // Neither the setter nor buying a pack saves, so the caller has to do that to keep the new
    // balance.
    EXPECT_TRUE(saves.empty());
}

TEST_F(PlayerStatsTest, AddLastPlayedLevelKeepsTheHighestIdAndAppendsEveryId) {
    struct Case {
        std::vector<int> calls;
        int expectedMax;
    };
    // The maximum does not depend on order, so 5 then 3 and 3 then 5 both give 5. The list keeps
    // the order of the calls and also repeats: three calls with 5 leave three entries.
    const Case cases[] = {
        {{3}, 3}, {{5, 3}, 5}, {{3, 5}, 5}, {{5, 5, 5}, 5}, {{18, 1, 17}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.calls));
        PlayerStats::ResetForTests();

        for (int id : c.calls) PlayerStats::AddLastPlayedLevel(id);

        EXPECT_EQ(PlayerStats::MaxCompletedLvlId(), c.expectedMax);
        EXPECT_THAT(PlayerStats::LastPlayedLevelsIds(), ElementsAreArray(c.calls));
    }
}

TEST_F(PlayerStatsTest, EachAddLastPlayedLevelSavesOnceWithoutCloudUpdate) {
    // The repeated 4 changes no maximum but still saves, so three calls give three saves.
    for (int id : {4, 4, 9}) PlayerStats::AddLastPlayedLevel(id);

    EXPECT_THAT(saves, ElementsAre(false, false, false));
    EXPECT_EQ(PlayerStats::SaveCount(), 3);
}

TEST_F(PlayerStatsTest, TheNinthLevelDropsTheOldestOfEight) {
    // With the bound at 8, the ninth id is appended and id 1 drops off the front.
    for (int id = 1; id <= 9; ++id) PlayerStats::AddLastPlayedLevel(id);

    EXPECT_THAT(PlayerStats::LastPlayedLevelsIds(), ElementsAre(2, 3, 4, 5, 6, 7, 8, 9));
}

// A bound lowered by remote settings drops one old id per call, so the list does not fall to it.
TEST_F(PlayerStatsTest, ALoweredBoundRemovesOnlyOneIdPerCall) {
    // The list is filled to 12 before the bound falls to 8. Adding 13 then appends one id and
    // removes one, so the length stays at 12 and not 8.
    Config::SetLastPlayedListLength(12);
    for (int id = 1; id <= 12; ++id) PlayerStats::AddLastPlayedLevel(id);
    Config::SetLastPlayedListLength(8);

    PlayerStats::AddLastPlayedLevel(13);
    EXPECT_THAT(PlayerStats::LastPlayedLevelsIds(), ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13));

    PlayerStats::AddLastPlayedLevel(14);
    EXPECT_THAT(PlayerStats::LastPlayedLevelsIds(), ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));
}

TEST_F(PlayerStatsTest, ARaisedBoundLetsTheListGrow) {
    // Eleven ids against a bound of 10 push out only the first, which leaves 2 to 11.
    Config::SetLastPlayedListLength(10);
    for (int id = 1; id <= 11; ++id) PlayerStats::AddLastPlayedLevel(id);

    EXPECT_THAT(PlayerStats::LastPlayedLevelsIds(), ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
}

// Characters 1 and 3 are premium; 0 is owned from the start.
void AddFourHeroes() {
    // Flags that are not named keep their defaults, so the last three characters start neither
    // chosen nor owned.
    PlayerStats::heroesList = {
        {.heroDbLink = Character(0, false), .choosed = true, .purchased = true},
        {.heroDbLink = Character(1, true)},
        {.heroDbLink = Character(2, false)},
        {.heroDbLink = Character(3, true)},
    };
}

// Returns the purchased flags in list order, so that one comparison covers all characters.
std::vector<bool> Owned() {
    std::vector<bool> owned;
    for (const HeroItem& hero : PlayerStats::heroesList) owned.push_back(hero.purchased);
    return owned;
}

TEST_F(PlayerStatsTest, PurchasePremiumWithNoSubscribersGrantsOwnsPremiumCharactersAndSaves) {
    AddFourHeroes();

    PlayerStats::PurchasePremium();

    EXPECT_TRUE(PlayerStats::HasPremium());
    // Characters 1 and 3 become owned through the grant, 0 was owned before, and the ordinary
    // character 2 stays locked.
    EXPECT_THAT(Owned(), ElementsAre(true, true, false, true));
    // The grant changes ownership only; the character being played keeps its mark.
    EXPECT_TRUE(PlayerStats::heroesList[0].choosed);
    EXPECT_FALSE(PlayerStats::heroesList[1].choosed);
    EXPECT_THAT(saves, ElementsAre(false));
}

// Subscribers (popups, the ads service) must find the whole grant done, including the save.
TEST_F(PlayerStatsTest, PremPurchasedIsRaisedAfterTheGrantAndTheSave) {
    AddFourHeroes();
    // A copy of the state at the moment of the event. Checking PlayerStats after the call would
    // not reveal a notification sent too early.
    struct Seen {
        bool premium;
        std::vector<bool> owned;
        int saveCount;
    };
    std::vector<Seen> seen;
    PlayerStats::PremPurchased.Add([&seen] {
        seen.push_back({PlayerStats::HasPremium(), Owned(), PlayerStats::SaveCount()});
    });

    PlayerStats::PurchasePremium();

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].premium);
    EXPECT_THAT(seen[0].owned, ElementsAre(true, true, false, true));
    // A count of 1 inside the handler means that the save had already happened when the event was
    // raised.
    EXPECT_EQ(seen[0].saveCount, 1);
}

TEST_F(PlayerStatsTest, GrantingPremiumAgainRaisesAndSavesAgainAndKeepsEverythingOwned) {
    AddFourHeroes();
    int raised = 0;
    PlayerStats::PremPurchased.Add([&raised] { ++raised; });

    PlayerStats::PurchasePremium();
    // There is no shortcut for a player who already has premium: the second call saves and
    // notifies again, so subscribers must cope with a repeat.
    PlayerStats::PurchasePremium();

    EXPECT_EQ(raised, 2);
    EXPECT_THAT(saves, ElementsAre(false, false));
    EXPECT_TRUE(PlayerStats::HasPremium());
    EXPECT_THAT(Owned(), ElementsAre(true, true, false, true));
}

TEST_F(PlayerStatsTest, PurchasePremiumWithoutPremiumCharactersOnlyGrantsAndSaves) {
    struct Case {
        const char* what;
        bool heroes;
    };
    for (const Case& c : {Case{"empty list", false}, Case{"no premium character", true}}) {
        SCOPED_TRACE(c.what);
        PlayerStats::ResetForTests();
        if (c.heroes) {
            AddFourHeroes();
            // The higher position goes first. Erasing position 1 first would move character 3 to
            // position 2 and leave begin() + 3 at the end of the list, which must not be erased.
            PlayerStats::heroesList.erase(PlayerStats::heroesList.begin() + 3);
            PlayerStats::heroesList.erase(PlayerStats::heroesList.begin() + 1);
        }
        // Taken after the list is set up, so any flag changed by the grant would show; for the
        // empty list both sides are empty.
        const std::vector<bool> before = Owned();

        PlayerStats::PurchasePremium();

        EXPECT_TRUE(PlayerStats::HasPremium());
        EXPECT_EQ(Owned(), before);
        EXPECT_EQ(PlayerStats::SaveCount(), 1);
    }
}

}  // namespace
}  // namespace bw
