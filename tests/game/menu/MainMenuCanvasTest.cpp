/*
 * Exercises the main menu as a whole: buying premium, banners, phone and tablet layout, the
 * delayed save, flying coins and gems, messages, and what the back key does. The tests drive it by
 * taps, key presses and simulated time, and read the outcome from named objects, traces and
 * counters. Much of the state is static and survives a scene load; the premium flow depends on
 * that, as a flag set before the reload tells the new menu to show its popup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/util/Random.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/menu/CrystalDropAnim.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/MenuTabletFix.hpp"
#include "game/menu/MenuTabletFixParent.hpp"
#include "game/menu/PanelHolder.hpp"
#include "game/menu/QuitGamePopup.hpp"
#include "game/menu/ShopPopupBlack.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "game/ui/InfoPopupCloseOnClick.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

class MainMenuCanvasTest : public MenuFixture {
protected:
    // Searched on each call because a scene load replaces the menu; a kept reference would point
    // at the old one.
    MainMenuCanvas& Menu() { return *Find<MainMenuCanvas>(); }
};

TEST_F(MainMenuCanvasTest, PremiumTakenInTheMenuSavesReloadsAndShowsThePopupOnce) {
    LoadMenu();
    EXPECT_EQ(BannerShows(), 1);  // no premium yet
    Tap("Premium");
    GetPremPopup* offer = Find<GetPremPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->openSource, "main_menu_battle_screen");
    Run(0.5);
    // Baselines are taken after the offer has settled, so only what the purchase causes is
    // counted.
    const std::size_t analytics = AnalyticsController::Service().Recorded().size();
    const int saves = PlayerStats::SaveCount();
    Tap("offer-buy");
    EXPECT_FALSE(PlayerStats::HasPremium());  // the store answers on a later frame
    Frame();
    EXPECT_TRUE(PlayerStats::HasPremium());
    EXPECT_EQ(PlayerStats::SaveCount(), saves + 1);
    EXPECT_THAT(AnalyticsSince(analytics),
                ElementsAre("level_end premium_purchased=purchased source=main_menu_battle_screen"));
    // The purchase saved once and asked for a reload. The new menu shows the popup, clears the
    // static flag and saves again, hence two saves in all.
    Frame();  // the reloaded menu
    EXPECT_EQ(Find<GetPremPopup>(), nullptr);
    EXPECT_NE(Named("PremiumPurchased"), nullptr);
    EXPECT_EQ(PlayerStats::SaveCount(), saves + 2);
    EXPECT_FALSE(MainMenuCanvas::needShowPremiumPurchased);
    // Still the one banner from before the purchase: the reloaded menu sees premium and asks for
    // none.
    EXPECT_EQ(BannerShows(), 1);

    // With the flag cleared, a plain reload must neither show the popup again nor save.
    engine.LoadScene("MainMenu");
    Frame();
    Frame();
    EXPECT_EQ(Named("PremiumPurchased"), nullptr);
    EXPECT_EQ(PlayerStats::SaveCount(), saves + 2);
}

TEST_F(MainMenuCanvasTest, WithPremiumNoBannerIsAskedFor) {
    // Premium has to be there before the load, because the menu asks for its banner while
    // starting.
    PlayerStats::PurchasePremium();
    LoadMenu();
    EXPECT_EQ(BannerShows(), 0);
}

TEST_F(MainMenuCanvasTest, TheGrantedPopupAndItsDimmerCloseEachOther) {
    for (const char* tapped : {"Dimmer", "PremiumPurchased"}) {
        // Setting the flag by hand brings up the popup without going through a purchase.
        MainMenuCanvas::needShowPremiumPurchased = true;
        LoadMenu();
        Ref<GameObject> popup = Named("PremiumPurchased");
        ASSERT_TRUE(popup);
        // Popup and dimmer point at each other through closeWith, so a tap on either one has to
        // destroy both. The two Refs turn false when that happens.
        Ref<GameObject> black = popup->GetComponent<InfoPopupCloseOnClick>()->closeWith;
        ASSERT_TRUE(black) << tapped;
        EXPECT_EQ(black->GetComponent<ShopPopupBlack>()->closeWith.Get(), popup.Get());
        Tap(tapped);
        Frame();
        EXPECT_FALSE(popup) << tapped;
        EXPECT_FALSE(black) << tapped;
    }
}

TEST_F(MainMenuCanvasTest, AScreenIsTabletShapedFromAWidthOfPointSixOneTimesItsHeight) {
    struct Case {
        int w, h;
        bool tablet;
    };
    // The limit itself counts as tablet: 610 / 1000 is 0.61, while 600 / 1000 is 0.6 and stays a
    // phone. 540 / 960 is about 0.56 and 1536 / 2048 is 0.75.
    for (const Case c :
         {Case{600, 1000, false}, Case{610, 1000, true}, Case{540, 960, false}, Case{1536, 2048, true}}) {
        LoadMenu(c.w, c.h);
        CanvasHelper& helper = *Menu()._canvasHelper;
        EXPECT_EQ(helper.tabletMode, c.tablet) << c.w << "x" << c.h;
        EXPECT_EQ(Find<MenuTabletFixParent>()->tabletMode, c.tablet) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(Named("MenuCanvas")->GetComponent<CanvasScaler>()->matchWidthOrHeight,
                        c.tablet ? 1.0f : 0.0f);
    }
}

TEST_F(MainMenuCanvasTest, OnATabletThePagesStandOnePageWidthApart) {
    // Three pages in a parent 800 wide.
    Screen::Of(engine).SetSize(800, 1000);
    engine.BeginConstruction();
    GameObject& parent = engine.CreateGameObject("Strip");
    auto& rect = parent.AddComponent<RectTransform>();
    rect.sizeDelta = {800, 1000};
    auto& fixes = parent.AddComponent<MenuTabletFixParent>();
    std::vector<RectTransform*> pages;
    for (int id = 0; id < 3; ++id) {
        GameObject& page = engine.CreateGameObject("Page", &parent.GetTransform());
        RectTransform& r = page.AddComponent<RectTransform>();
        // Anchored to the whole parent with no extra size, a page is as wide as its parent, and
        // its left offset is purely the shift given by its screenId.
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        auto& fix = page.AddComponent<MenuTabletFix>();
        fix.screenId = id;
        fix.objRect = &r;
        fixes.menuTabletFixes.push_back(&fix);
        pages.push_back(&r);
    }
    engine.EndConstruction();
    Frame();
    for (int id = 0; id < 3; ++id) {
        // Page id starts at id times the parent's width: 0, 800 and 1600.
        EXPECT_FLOAT_EQ(pages[id]->OffsetMin().x, 800.0f * id);
        EXPECT_FLOAT_EQ(pages[id]->Rect().Width(), 800.0f);
    }
    // A new size lays them out again.
    rect.sizeDelta = {640, 1000};
    Frame();
    // Page 2 now starts at 2 × 640.
    EXPECT_FLOAT_EQ(pages[2]->OffsetMin().x, 1280.0f);

    // The menu itself on a 1536 × 2048 tablet: shop, battle and heroes side by side, battle shown.
    LoadMenu(1536, 2048);
    Frame();
    const float left = Named("PanelHolder")->GetComponent<RectTransform>()->ScreenRect().min.x;
    // The battle page is the second of three, so the strip starts one screen width to the left and
    // that page lands at 0.
    EXPECT_NEAR(left, -1536.0f, 0.5f);
    int i = 0;
    for (const char* name : {"ShopPage", "BattlePage", "HeroesPage"}) {
        const UiRect r = Named(name)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.min.x, left + 1536.0f * i, 0.5f) << name;
        EXPECT_NEAR(r.Width(), 1536.0f, 0.5f) << name;
        ++i;
    }
}

TEST_F(MainMenuCanvasTest, ASecondCallMovesThePendingSaveAndOnlyOneSaveFollows) {
    LoadMenu();
    const int saves = PlayerStats::SaveCount();
    Menu().UpdateAutoSaveTimer();
    Run(10);
    Menu().UpdateAutoSaveTimer();
    const double second = Now();
    // The first call alone would have saved 20 seconds after it, which is 10 seconds into this
    // run. That nothing is saved proves that the second call replaced it.
    Run(19.9);
    EXPECT_EQ(PlayerStats::SaveCount(), saves);
    // Measured from the second call, so the time already run is subtracted; this ends just past
    // the 20 seconds.
    Run(second + 20.05 - Now());
    EXPECT_EQ(PlayerStats::SaveCount(), saves + 1);
    // Long enough for another 20 second wait to end, so a repeating timer would show up here.
    Run(30);
    EXPECT_EQ(PlayerStats::SaveCount(), saves + 1);
}

TEST_F(MainMenuCanvasTest, ADropSpawnsEightToElevenItemsThatAreGoneWithinPointNineFiveSeconds) {
    Random::Global().Seed(7);  // the same draws whatever ran before
    LoadMenu();
    GameObject& place = *Named("Play");
    std::set<int> counts;
    // Even rounds drop coins and odd ones crystals. There are enough rounds to meet both the
    // smallest and the largest count, which the last two checks need.
    for (int round = 0; round < 24; ++round) {
        const char* type = round % 2 ? "crystals" : "coins";
        Menu().GetCrystalsCoinsAnimation(type, place);
        const int n = TracedOf("drop").back()["count"];
        counts.insert(n);
        const auto items = engine.FindObjectsOfType<CrystalDropAnim>();
        ASSERT_EQ(static_cast<int>(items.size()), n);
        for (CrystalDropAnim* item : items)
            EXPECT_EQ(item->GetGameObject().Name(), round % 2 ? "FlyingGem" : "FlyingCoin");
        Frame();
        Run(0.95);
        EXPECT_EQ(Count<CrystalDropAnim>(), 0) << "round " << round;
    }
    // The set is sorted, so its first and last elements are the smallest and largest counts seen.
    EXPECT_EQ(*counts.begin(), 8);
    EXPECT_EQ(*counts.rbegin(), 11);
}

TEST_F(MainMenuCanvasTest, MessagesWithoutACanvasHelperRaiseAndShowNothing) {
    LoadMenu();
    Menu().MessageAdsNotReadyYet();
    EXPECT_THAT(Messages(), ElementsAre("The ad isn\u2019t ready, please wait a little"));
    // Without the helper a message has to throw instead of being dropped silently, and the count
    // at the end proves that nothing was shown on the way.
    Menu()._canvasHelper.Reset();
    try {
        Menu().SimpleMessage("hi");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Canvas Helper Not Assigned!");
    }
    EXPECT_THROW(Menu().MessageAdsNotReadyYet(), std::runtime_error);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(MainMenuCanvasTest, BackAsksWhetherToQuitAndOnlyQuitEndsTheGame) {
    LoadMenu();
    Input& input = Input::Of(engine);
    // The key is held for one frame and released for one, so that the next call counts as a new
    // press.
    auto press = [&] {
        input.SetKey("escape", true);
        Frame();
        input.SetKey("escape", false);
        Frame();
    };
    press();
    ASSERT_NE(Named("QuitQuestion"), nullptr);
    Tap("box-stay");
    Frame();
    EXPECT_EQ(Named("QuitQuestion"), nullptr);
    EXPECT_EQ(Named("Dimmer"), nullptr);
    // The earlier question is gone after "stay", so this press opens a new one and the next closes
    // it.
    press();
    press();  // back again closes the question
    EXPECT_EQ(Named("QuitQuestion"), nullptr);
    EXPECT_FALSE(ApplicationQuit::Requested());
    press();
    Tap("box-quit");
    EXPECT_TRUE(ApplicationQuit::Requested());
}

TEST_F(MainMenuCanvasTest, TheGearOpensTheSettingsWhichBackClosesWithoutAskingToQuit) {
    LoadMenu();
    Tap("SettingsButton");
    Frame();
    ASSERT_NE(Named("SettingsScreen"), nullptr);
    Tap("SettingsButton");  // under the screen now: no second copy
    Frame();
    // A single press may close only the settings. If it reached the menu as well, the quit
    // question would be open afterwards.
    Input& input = Input::Of(engine);
    input.SetKey("escape", true);
    Frame();
    input.SetKey("escape", false);
    Frame();
    EXPECT_EQ(Named("SettingsScreen"), nullptr);
    EXPECT_EQ(Named("QuitQuestion"), nullptr);
}

}  // namespace
}  // namespace bw::test
