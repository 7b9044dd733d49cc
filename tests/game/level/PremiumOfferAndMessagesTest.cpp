/*
 * Checks the premium offer as a level shows it, its delayed decline control, and the short
 * messages that float up and vanish. Offer() builds the offer under the main canvas with its own
 * overlay, sets its mode and source, and then runs the frame in which it starts. Some tests grant
 * premium through ClickPurchase(), while another clicks the store control and waits for the
 * purchase to end. The analytics and social logs only grow, so tests note their length first and
 * compare what was added.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/GameObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Config.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/NoThanksButton.hpp"
#include "game/level/SimpleMessagePopup.hpp"
#include "game/menu/StoreCatalogue.hpp"
#include "game/menu/StoreOfferButton.hpp"
#include "game/services/SocialManager.hpp"
#include "game/ui/CanvasHelper.hpp"
#include "platform/social/SocialSdk.hpp"
#include "platform/store/Store.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

class PremiumOfferAndMessagesTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Gets the social SDK's start-up and its callbacks out of the way before a test reads the
        // events it records.
        SocialManager::Sdk().Initialize([] {});
        SocialManager::Callbacks().Pump();
    }
    // The premium offer copied under the HUD, as a level popup would, and started.
    GetPremPopup& Offer(bool inGame, const char* source) {
        SceneDirector& d = Load();
        Transform* hud = &d.mainCanvas->GetTransform();
        // Created before the offer so that it lies behind it, and kept in a member so that tests
        // can see whether it went with the offer.
        black = &templates->Require("black_overlay")->Instantiate(engine, hud);
        GetPremPopup& offer =
            *templates->Require("premium_offer")->Instantiate(engine, hud).GetComponent<GetPremPopup>();
        offer.black = black;
        offer.inGameMode = inGame;
        // With a null source the field stays unset, and the purchase is then logged with the
        // source "unknown".
        if (source != nullptr) offer.openSource = source;
        // The fields above are set before this frame, in which the offer starts.
        Frame();
        return offer;
    }
    std::vector<std::string> SocialEventsSince(std::size_t from) const {
        std::vector<std::string> out;
        const auto& calls = SocialManager::Sdk().Recorded();
        // `from` is an index into the whole call log, so calls other than LogAppEvent count
        // towards it although they are filtered out here.
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].call == "LogAppEvent") out.push_back(calls[i].name);
        return out;
    }
    Ref<GameObject> black;
};

TEST_F(PremiumOfferAndMessagesTest, TakingTheOfferInALevelGrantsPremiumRecordsTheSourceAndCloses) {
    struct Case {
        const char* source;  // null: never set
        bool debug;
        std::string event;
        std::vector<std::string> social;
    };
    // The second case never names a source. The third runs in debug mode, which still sends the
    // analytics event but holds back the social one.
    const std::vector<Case> cases = {
        {"die_popup", false, "level_end premium_purchased=purchased source=die_popup", {"premium_purchased"}},
        {nullptr, false, "level_end premium_purchased=purchased source=unknown", {"premium_purchased"}},
        {"results_popup", true, "level_end premium_purchased=purchased source=results_popup", {}},
    };
    for (const Case& c : cases) {
        // Takes back the premium of the previous case, without which HasPremium() would hold
        // before the click.
        PlayerStats::ResetForTests();
        Config::debugMode = c.debug;
        GetPremPopup& offer = Offer(true, c.source);
        Ref<GetPremPopup> ref = &offer;
        EXPECT_FALSE(offer.buttonsActive);
        // The offer's buttons wake after the same 0.45 s pop-in as those of the other popups.
        Run(0.45);
        EXPECT_TRUE(offer.buttonsActive);
        const std::size_t analytics = AnalyticsController::Service().Recorded().size();
        const std::size_t social = SocialManager::Sdk().Recorded().size();
        const int saves = PlayerStats::SaveCount();
        offer.ClickPurchase("in_game");
        EXPECT_TRUE(PlayerStats::HasPremium());
        EXPECT_GT(PlayerStats::SaveCount(), saves);
        EXPECT_THAT(AnalyticsSince(analytics), ElementsAre(c.event));
        EXPECT_EQ(SocialEventsSince(social), c.social);
        EXPECT_FALSE(offer.buttonsActive);
        // Just past the 0.3 s shrink, which ends with the offer and its overlay destroyed.
        Run(0.32);
        EXPECT_FALSE(ref);
        EXPECT_FALSE(black);
    }
}

// The level's offer is bought with money like the menu's: its control goes through the store, and
// only a bought purchase grants premium.
TEST_F(PremiumOfferAndMessagesTest, TheOfferInALevelGoesThroughTheStore) {
    struct Case {
        StoreOutcome outcome;
        bool premium;
        std::vector<std::string> messages;
    };
    // The store is shared between tests, so its outcome is remembered here and put back at the
    // end.
    const StoreOutcome before = Store::Instance().Outcome();
    StoreCatalogue::Install();
    // A cancelled purchase stays silent, a failed one shows a message and only a bought one grants
    // premium.
    for (const Case& c : {Case{StoreOutcome::Cancel, false, {}},
                          Case{StoreOutcome::Fail, false, {StoreOfferButton::kFailedMessage}},
                          Case{StoreOutcome::Buy, true, {}}}) {
        PlayerStats::ResetForTests();
        Store::Instance().SetOutcome(c.outcome);
        GetPremPopup& offer = Offer(true, "die_popup");
        Run(0.5);
        StoreOfferButton* buy = offer.GetGameObject().GetComponentInChildren<StoreOfferButton>();
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->productId, StoreCatalogue::kPremium);
        buy->GetGameObject().GetComponent<Button>()->Click();
        EXPECT_FALSE(PlayerStats::HasPremium());  // the purchase ends later, on the main thread
        Run(0.1);
        EXPECT_EQ(PlayerStats::HasPremium(), c.premium);
        std::vector<std::string> messages;
        for (SimpleMessagePopup* m : engine.FindObjectsOfType<SimpleMessagePopup>())
            messages.push_back(m->textToChange->text);
        EXPECT_EQ(messages, c.messages);
        // The latest request to the store was for the premium product, whatever its outcome.
        EXPECT_EQ(Store::Instance().Recorded().back().product, StoreCatalogue::kPremium);
    }
    Store::Instance().SetOutcome(before);
}

TEST_F(PremiumOfferAndMessagesTest, AnOfferOutsideALevelWithNoMenuToTakeItRecordsNoPurchase) {
    GetPremPopup& offer = Offer(false, "menu");
    Run(0.5);
    const std::size_t analytics = AnalyticsController::Service().Recorded().size();
    const std::size_t social = SocialManager::Sdk().Recorded().size();
    // With inGameMode false the offer does not grant premium itself, so nothing is granted, logged
    // or sent.
    offer.ClickPurchase("menu");
    EXPECT_FALSE(PlayerStats::HasPremium());
    EXPECT_TRUE(AnalyticsSince(analytics).empty());
    EXPECT_TRUE(SocialEventsSince(social).empty());
}

TEST_F(PremiumOfferAndMessagesTest, AFailingAnalyticsServiceIsPassedOnAfterPremiumWasGranted) {
    GetPremPopup& offer = Offer(true, "die_popup");
    Run(0.5);
    // Makes the next log call throw. The purchase grants premium first, then logs, then sends the
    // social event, so the exception falls between the first step and the last.
    AnalyticsController::Service().FailNextLog("analytics down");
    const std::size_t social = SocialManager::Sdk().Recorded().size();
    EXPECT_THROW(offer.ClickPurchase("in_game"), std::runtime_error);
    EXPECT_TRUE(PlayerStats::HasPremium());
    EXPECT_TRUE(SocialEventsSince(social).empty());  // the rest of the step did not run
}

TEST_F(PremiumOfferAndMessagesTest, TheDeclineControlAppearsTwoSecondsAfterItsPopup) {
    GetPremPopup& offer = Offer(true, "die_popup");
    // The control starts inactive, so the search has to be told to include inactive children.
    NoThanksButton* no = offer.GetGameObject().GetComponentInChildren<NoThanksButton>(true);
    ASSERT_NE(no, nullptr);
    Ref<GameObject> ref = &no->GetGameObject();
    EXPECT_FALSE(ref->ActiveSelf());
    // Together with the 0.1 s below this brackets the two seconds: hidden at 1.95 s, shown at 2.05
    // s. It appears small and has reached full size 0.45 s later.
    Run(1.95);
    EXPECT_FALSE(ref->ActiveSelf());
    Run(0.1);
    EXPECT_TRUE(ref->ActiveSelf());
    EXPECT_LT(ref->GetTransform().LocalScale().x, 0.5f);
    Run(0.45);
    EXPECT_FLOAT_EQ(ref->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(PremiumOfferAndMessagesTest, MessagesPopDriftUpAndRemoveThemselves) {
    SceneDirector& d = Load();
    CanvasHelper& helper = *d.mainCanvas->canvasHelper;
    helper.SimpleMessage("Ads Not Ready Yet");
    Frame();
    const double firstStart = engine.GetClock().GameTime();
    // Starts the second message while the first is still moving, which shows that each runs on its
    // own time.
    Run(0.3);
    helper.SimpleMessage("Second");
    Frame();
    std::vector<SimpleMessagePopup*> messages = engine.FindObjectsOfType<SimpleMessagePopup>();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->textToChange->text, "Ads Not Ready Yet");
    EXPECT_EQ(messages[1]->textToChange->text, "Second");
    Ref<SimpleMessagePopup> first = messages[0], second = messages[1];
    RectTransform& rect = *first->GetGameObject().GetComponent<RectTransform>();
    // A message lives 1.35 s and rises 200 units in that time, so 0.675 s is the middle: y is near
    // 100 and the scale is a full 1.
    Run(firstStart + 0.675 - engine.GetClock().GameTime());  // half way up, linearly
    EXPECT_NEAR(rect.anchoredPosition.y, 100.0f, 2.0f);
    EXPECT_FLOAT_EQ(first->GetTransform().LocalScale().x, 1.0f);
    // At 1.32 s the first has almost shrunk away; 0.04 s later it has passed 1.35 s and is gone,
    // while the second still has about 0.3 s left.
    Run(firstStart + 1.32 - engine.GetClock().GameTime());
    EXPECT_TRUE(first);
    EXPECT_LT(first->GetTransform().LocalScale().x, 0.2f);
    Run(0.04);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    Run(0.3);
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace bw::test
