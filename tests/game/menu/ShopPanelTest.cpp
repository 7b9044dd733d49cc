/*
 * Drives the shop of the main menu from the player's side: a test loads the menu, clicks a pack or
 * button, runs frames and then reads the result. What it reads is the static PlayerStats balance
 * and save count, the analytics log, the messages and the texts and active flags of named scene
 * objects. Purchases complete on a later frame than the click, so frames have to run between
 * buying and checking. The outcome of a purchase is set on the shared Store before the click.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/menu/CrystalDropAnim.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/ShopPanel.hpp"
#include "game/menu/StoreOfferButton.hpp"
#include "platform/KeyValueStore.hpp"
#include "platform/store/PurchaseSheet.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

class ShopPanelTest : public MenuFixture {
protected:
    // The click only asks for the purchase; the coins arrive once a later frame has run.
    void Buy(const char* pack) { Named(pack)->GetComponentInChildren<Button>()->Click(); }
};

TEST_F(ShopPanelTest, APackOfAThousandOnFiftyCoinsLeavesTenFiftySavedAndLogged) {
    PlayerStats::SetCoins(50);
    LoadMenu();
    Tap("ButtonShop");
    Run(0.4);
    EXPECT_EQ(Named("top-coins-text")->GetComponent<Text>()->text, "50");
    // Both baselines are taken after the menu has loaded, so entries and saves made by loading are
    // not counted as part of the purchase.
    const std::size_t analytics = AnalyticsController::Service().Recorded().size();
    const int saves = PlayerStats::SaveCount();
    Buy("CoinPack1000");
    EXPECT_EQ(PlayerStats::Coins(), 50);  // paid for on a later frame
    Frame();
    EXPECT_EQ(PlayerStats::Coins(), 1050);
    EXPECT_EQ(PlayerStats::SaveCount(), saves + 1);
    EXPECT_THAT(AnalyticsSince(analytics), ElementsAre("coins_purchase type=coins_1000"));
    EXPECT_EQ(Named("top-coins-text")->GetComponent<Text>()->text, "1050");
    Frame();
    EXPECT_GT(Named("top-coins-text")->GetTransform().LocalScale().x, 1.0f);  // the counter pulses
    const int flying = Count<CrystalDropAnim>();
    // The test accepts a range of 8 to 11 flying objects instead of one exact number.
    EXPECT_GE(flying, 8);
    EXPECT_LE(flying, 11);
    EXPECT_EQ(Named("CoinPack1000")->GetComponentInChildren<StoreOfferButton>()->priceText->text, "$1.99");
}

TEST_F(ShopPanelTest, OnlyABoughtPurchaseAddsThePack) {
    struct Case {
        StoreOutcome outcome;
        int coins;
        std::vector<std::string> messages;
    };
    for (const Case& c : {Case{StoreOutcome::Cancel, 50, {}},
                          Case{StoreOutcome::Fail, 50, {StoreOfferButton::kFailedMessage}},
                          Case{StoreOutcome::Buy, 5050, {}}}) {
        // All three outcomes run inside one test, so the player state and the trace start over in
        // each pass; otherwise the 5050 coins or a failure message could leak into the next case.
        PlayerStats::ResetForTests();
        PlayerStats::SetCoins(50);
        traced.clear();
        Store::Instance().SetOutcome(c.outcome);
        LoadMenu();
        const int saves = PlayerStats::SaveCount();
        Buy("CoinPack5000");
        Run(0.1);
        EXPECT_EQ(PlayerStats::Coins(), c.coins);
        // A save is expected just where the balance moved: Buy gives 50 + 5000 = 5050 and one
        // save, while Cancel and Fail leave 50 and add none.
        EXPECT_EQ(PlayerStats::SaveCount(), saves + (c.coins != 50 ? 1 : 0));
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(ShopPanelTest, ThePurchaseSheetLetsThePlayerDecide) {
    Store::Instance().SetOutcome(StoreOutcome::Interactive);
    PlayerStats::SetCoins(50);
    LoadMenu();
    Buy("CoinPack500");
    Frame();
    PurchaseSheet* sheet = Store::Instance().Showing();
    // The assertion stops the test here, because the next line dereferences the sheet.
    ASSERT_NE(sheet, nullptr);
    sheet->CancelButton()->Click();
    Run(0.1);
    EXPECT_EQ(Store::Instance().Showing(), nullptr);
    EXPECT_EQ(PlayerStats::Coins(), 50);
    // Buying again after a cancel shows that the closed sheet does not block a new purchase: 50 +
    // 500 = 550.
    Buy("CoinPack500");
    Frame();
    Store::Instance().Showing()->BuyButton()->Click();
    Run(0.1);
    EXPECT_EQ(PlayerStats::Coins(), 550);
}

TEST_F(ShopPanelTest, ThePremiumAreaFollowsPremium) {
    LoadMenu();
    EXPECT_TRUE(Named("shop-premium-buy")->ActiveSelf());
    EXPECT_FALSE(Named("shop-premium-active")->ActiveSelf());
    EXPECT_FALSE(Named("bb-shop-mark")->ActiveSelf());  // hidden at start, lit in the scene
    Tap("shop-premium-buy");
    ASSERT_NE(Find<GetPremPopup>(), nullptr);
    EXPECT_EQ(Find<GetPremPopup>()->openSource, "shop_panel");

    // Premium is granted directly here, not through the popup, so the reloaded menu has to pick
    // its state up from PlayerStats.
    PlayerStats::PurchasePremium();
    LoadMenu();
    EXPECT_FALSE(Named("shop-premium-buy")->ActiveSelf());
    EXPECT_TRUE(Named("shop-premium-active")->ActiveSelf());
    EXPECT_EQ(Named("shop-premium-active-text")->GetComponent<Text>()->text, "Premium is Active");
}

TEST_F(ShopPanelTest, RestoringPurchasesGrantsPremiumThatWasBoughtBefore) {
    LoadMenu();
    Tap("RestorePurchases");
    Frame();
    EXPECT_THAT(Messages(), ElementsAre("No purchases to restore"));

    // Bought once; then a new install of the same data: progress gone, the store remembers.
    Tap("shop-premium-buy");
    Run(0.5);
    Tap("offer-buy");
    Frame();
    Frame();
    ASSERT_TRUE(PlayerStats::HasPremium());
    // Memory, the stored save and the static flag are each cleared, since any one left behind
    // could show premium without a restore. The Store is left alone, because it has to remember
    // the purchase.
    PlayerStats::ResetForTests();
    KeyValueStore::Default().DeleteKey("save_data");
    MainMenuCanvas::needShowPremiumPurchased = false;
    LoadMenu();
    EXPECT_TRUE(Named("shop-premium-buy")->ActiveSelf());
    Tap("RestorePurchases");
    Frame();
    EXPECT_TRUE(PlayerStats::HasPremium());
    Frame();
    EXPECT_NE(Named("PremiumPurchased"), nullptr);
    EXPECT_TRUE(Named("shop-premium-active")->ActiveSelf());
    Tap("RestorePurchases");
    Frame();
    EXPECT_EQ(Messages().back(), "Premium is already active");
}

}  // namespace
}  // namespace bw::test
