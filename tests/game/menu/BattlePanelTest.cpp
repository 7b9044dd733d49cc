/*
 * Covers the battle page of the main menu: its premium labels, the scene that its play button
 * loads, the level chooser of debug mode, the attention marks and the daily quests popup. The
 * tests put static state such as PlayerStats, DailyRewards or Config in place, load the menu and
 * then tap objects by name and read back what is active. The marks test goes the other way round:
 * it loads once, then changes the quest state under the living panel and asks it to refresh.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/LevelStats.hpp"
#include "game/menu/BattlePanel.hpp"
#include "game/menu/DebugLvlBtn.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/PopUpDailyRewards.hpp"

namespace bw::test {
namespace {

class BattlePanelTest : public MenuFixture {
protected:
    // Searched anew on each call, so the reference is right after a second LoadMenu too. It is
    // dereferenced unchecked: load the menu first.
    BattlePanel& Panel() { return *Find<BattlePanel>(); }
    bool Shown(const char* name) { return Named(name)->ActiveSelf(); }
};

TEST_F(BattlePanelTest, ThePremiumButtonOffersPremiumOnlyWithoutIt) {
    LoadMenu();
    EXPECT_TRUE(Shown("battle-premium-get"));
    EXPECT_FALSE(Shown("battle-premium-on"));
    Tap("Premium");
    ASSERT_NE(Find<GetPremPopup>(), nullptr);
    EXPECT_EQ(Find<GetPremPopup>()->openSource, "main_menu_battle_screen");
    EXPECT_NE(Find<GetPremPopup>()->black.Get(), nullptr);  // the shell made the dimmer

    PlayerStats::PurchasePremium();
    LoadMenu();
    EXPECT_FALSE(Shown("battle-premium-get"));
    EXPECT_TRUE(Shown("battle-premium-on"));
    EXPECT_EQ(Named("battle-premium-on-text")->GetComponent<Text>()->text, "Premium is active");
    // The handler is called directly because the button that offers premium is hidden by now.
    Panel().PremiumPopup();
    EXPECT_EQ(Find<GetPremPopup>(), nullptr);
    // Its label tells about premium instead, in a popup that closes with its dimmer.
    Tap("battle-premium-on");
    // Held as a Ref because that turns false once the object is destroyed, which the check after
    // the tap relies on.
    Ref<GameObject> info = Named("PremiumInfo");
    ASSERT_TRUE(info);
    Tap("PremiumInfo");
    Frame();
    EXPECT_FALSE(info);
    EXPECT_EQ(Named("Dimmer"), nullptr);
}

TEST_F(BattlePanelTest, PlayStartsTheCampaignsNextLevel) {
    struct Case {
        int maxCompleted;
        std::string scene;
        std::string label;
    };
    for (const Case& c : {Case{0, "c1", "Level 1"}, Case{4, "c5", "Level 5"}}) {
        PlayerStats::ResetForTests();
        // With 4 the loop completes levels 1 to 4, so the label reads "Level 5" and c5 loads. With
        // 0 it never runs and the campaign starts at c1.
        for (int id = 1; id <= c.maxCompleted; ++id) PlayerStats::AddLastPlayedLevel(id);
        LoadMenu();
        EXPECT_EQ(Named("battle-level")->GetComponent<Text>()->text, c.label);
        Tap("Play");
        // The tap only requests the scene; the load happens as the frame finishes.
        engine.FinishFrame();
        EXPECT_EQ(engine.ActiveScene().Name(), c.scene);
    }
}

TEST_F(BattlePanelTest, InDebugModeThePlayButtonOpensAChooserOfEveryLevel) {
    Config::debugMode = true;
    LoadMenu();
    GameObject& chooser = *Named("DebugLevels");
    EXPECT_FALSE(chooser.ActiveSelf());
    Tap("Play");
    EXPECT_FALSE(engine.SceneLoadPending());
    EXPECT_TRUE(chooser.ActiveSelf());
    Frame();
    const auto buttons = engine.FindObjectsOfType<DebugLvlBtn>();
    ASSERT_EQ(static_cast<int>(buttons.size()), LevelStats::TotalLevelsCount());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The buttons must come in level order: index i carries level i + 1, so buttons[2] below
        // starts c3.
        EXPECT_EQ(buttons[i]->lvlId, static_cast<int>(i) + 1);
        EXPECT_EQ(buttons[i]->lvlText->text, std::to_string(i + 1));
    }
    buttons[2]->GetGameObject().GetComponent<Button>()->Click();
    engine.FinishFrame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c3");
}

TEST_F(BattlePanelTest, AttentionMarksLightTogetherWhenAnythingOfTheDailyQuestsWaits) {
    struct Case {
        const char* what;
        std::function<void()> set;
        bool shown;
    };
    // Everything claimed today and nothing counted: the base every case changes one thing of.
    const auto nothingPending = [] {
        const auto now = LocalClock::Now();
        DailyRewards::ResetForTests();
        DailyRewards::battleFreeDailyAds5CrystalsOpened = now;
        DailyRewards::zombie100killedOpened = now;
        DailyRewards::watch5AdsChestOpened = now;
        DailyRewards::daily5DaysChestOpened = now;
        DailyRewards::daily5DaysChestLasNumChestOpened = 1;
    };
    // Declared before the table because the lambdas there capture it by reference.
    const auto yesterday = LocalClock::Now() - std::chrono::days{1};
    // The order counts, as all cases run on one panel. "kill quest counting" follows a case that
    // lit the marks, so it also proves that they go out again. That quest needs both an old claim
    // and the 100 kills.
    const std::vector<Case> cases = {
        {"nothing pending", [] {}, false},
        {"free crystals", [] { DailyRewards::battleFreeDailyAds5CrystalsOpened -= std::chrono::hours{5}; },
         true},
        {"kill quest ready",
         [&] {
             DailyRewards::zombie100killedOpened = yesterday;
             DailyRewards::zombiesKilled = 100;
         },
         true},
        {"kill quest counting", [&] { DailyRewards::zombie100killedOpened = yesterday; }, false},
        {"five ads in progress", [&] { DailyRewards::watch5AdsChestOpened = yesterday; }, true},
        {"a chest of the chain", [&] { DailyRewards::daily5DaysChestOpened = yesterday; }, true},
    };
    LoadMenu();
    // The marks keep their scene state at start: nothing has asked the quests yet.
    EXPECT_FALSE(Named("battle-quests-mark")->ActiveSelf());
    for (const Case& c : cases) {
        // Reset first, then the one change, then the refresh, so nothing leaks in from the case
        // before.
        nothingPending();
        c.set();
        Panel().UpdateBottomAttentionIcon();
        EXPECT_EQ(Named("battle-quests-mark")->ActiveSelf(), c.shown) << c.what;
        EXPECT_EQ(Named("bb-battle-mark")->ActiveSelf(), c.shown) << c.what;
    }
}

TEST_F(BattlePanelTest, TheDailyQuestsButtonOpensThePopupOverADimmerLinkedBackToThePanel) {
    LoadMenu();
    Tap("DailyQuests");
    Frame();
    auto* popup = Find<PopUpDailyRewards>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->bp.Get(), &Panel());
    EXPECT_EQ(popup->mmc.Get(), Find<MainMenuCanvas>());
    ASSERT_NE(popup->black.Get(), nullptr);
    EXPECT_EQ(popup->black->Name(), "Dimmer");
    // The dimmer lies under the popup, both over the menu.
    EXPECT_EQ(popup->black->GetTransform().Parent(), popup->GetTransform().Parent());
    // Sibling indexes can only be compared under a common parent, hence the check before.
    EXPECT_LT(popup->black->GetTransform().SiblingIndex(), popup->GetTransform().SiblingIndex());
    EXPECT_EQ(TracedOf("popup_open").back()["popup"], "PopUpDailyRewards");
}

}  // namespace
}  // namespace bw::test
