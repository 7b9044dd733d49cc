/*
 * Catches the thief with a revive left and follows the offer that appears: its countdown, a revive
 * by video or by premium, a video that is not ready, and the premium offer opened on top of it.
 * Caught() starts the fight and returns the popup just after its start, and RunTo() then moves to
 * a time counted from that moment. Times come in three parts: 0.45 s of pop-in, 10 s of countdown
 * and 0.3 s of shrinking, after which the results open as a loss. Remaining lives, PlayerStats and
 * the ad network are shared state that the checks read directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/core/Config.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/level/PopupYouDied.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/ads/AdPlaceholder.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

class PopupYouDiedTest : public LevelFixture {
protected:
    // A fight with a revive left; returns the revive offer once it has started (not yet open).
    PopupYouDied& Caught() {
        director = &Load();
        director->StartFight({0, 0, 0}, *director->playerControls, nullptr);
        // The offer comes 1.5 s after the catch.
        Run(1.5);
        PopupYouDied* popup = Find<PopupYouDied>();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(popup, nullptr);
        Frame();  // its start
        opened = engine.GetClock().GameTime();
        return *popup;
    }
    // Takes a time since the popup started, not a length: RunTo(0.5) followed by RunTo(2) runs 1.5
    // s more. Successive calls must therefore name growing times.
    void RunTo(double sinceOpened) { Run(opened + sinceOpened - engine.GetClock().GameTime()); }
    void EndVideo(bool finished) {
        AdPlaceholder* ad = AdNetwork::Instance().Showing();
        ASSERT_NE(ad, nullptr);
        ad->Close(finished);
        Frame();
    }

    SceneDirector* director = nullptr;
    double opened = 0;
};

TEST_F(PopupYouDiedTest, TheCountdownShowsTenToOneThenTheResultsOpenAsALoss) {
    PopupYouDied& popup = Caught();
    RunTo(0.44);
    EXPECT_FLOAT_EQ(popup.imageToFill->FillAmount(), 0.0f);  // not counting while it pops in
    std::vector<std::string> shown;
    // Steps frame by frame to the end of the countdown, 0.45 + 10 s, and keeps a text only when it
    // differs from the last, so each number appears once and in order. The 1e-9 keeps a rounding
    // error in the clock from adding a frame.
    while (engine.GetClock().GameTime() < opened + 10.45 - 1e-9) {
        Frame();
        const std::string text = popup.secondsToEndText->text;
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    EXPECT_THAT(shown, ElementsAre("10", "9", "8", "7", "6", "5", "4", "3", "2", "1"));
    EXPECT_FLOAT_EQ(popup.imageToFill->FillAmount(), 1.0f);
    EXPECT_TRUE(popup.timerIsSkipped);
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);  // shrinking first
    // Just past the 0.3 s shrink, after which the results open.
    Run(0.32);
    PopUpGameResults* results = Find<PopUpGameResults>();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->levelCompleted);
    EXPECT_TRUE(Find<PopupYouDied>() != nullptr);  // the shrunk offer stays with its overlay
    EXPECT_TRUE(popup.blackBgObject);
}

TEST_F(PopupYouDiedTest, TheSecondsShownFollowTheTunable) {
    Config::dieTimer = 3;
    PopupYouDied& popup = Caught();
    RunTo(0.5);
    EXPECT_EQ(popup.secondsToEndText->text, "3");
    // Counting began at 0.45 s, so 2.5 s of it have passed and two whole seconds are taken off: 3
    // - 2 = 1.
    RunTo(0.45 + 2.5);
    EXPECT_EQ(popup.secondsToEndText->text, "1");
    RunTo(0.45 + 5);  // the ring still takes 10 s; the digits stay at 1
    EXPECT_EQ(popup.secondsToEndText->text, "1");
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);
}

TEST_F(PopupYouDiedTest, AFractionalTunableIsShownAsItIs) {
    Config::dieTimer = 5.5f;
    PopupYouDied& popup = Caught();
    RunTo(0.5);
    EXPECT_EQ(popup.secondsToEndText->text, "5.5");
    // One whole second of the 1.5 s counted is taken off: 5.5 - 1 = 4.5. The fraction of the
    // tunable is kept.
    RunTo(0.45 + 1.5);
    EXPECT_EQ(popup.secondsToEndText->text, "4.5");
}

TEST_F(PopupYouDiedTest, ReviveByAFinishedVideoClosesTheOfferAndCountsTheWatch) {
    PopupYouDied& popup = Caught();
    Ref<PopupYouDied> ref = &popup;
    RunTo(2);
    popup.yesAdsButton->Click();
    popup.yesAdsButton->Click();  // acts once
    // The life is spent and the fight ended by the click itself, before the video has finished.
    EXPECT_EQ(SceneDirector::livesLeft, 0);
    EXPECT_FALSE(director->isFighting);
    EXPECT_TRUE(director->playerControls->canMove);
    EXPECT_EQ(popup.nowShowindAds, "revive");
    // Counts the rewarded videos asked for; a second one would mean that the second click also
    // acted.
    EXPECT_EQ(std::count_if(AdNetwork::Instance().Recorded().begin(), AdNetwork::Instance().Recorded().end(),
                            [](const AdRequest& r) { return r.call == "Show" && r.type == "rewarded"; }),
              1);
    EndVideo(true);
    EXPECT_EQ(PlayerStats::rewardedWatched, 1);
    Run(0.35);
    EXPECT_FALSE(ref);
    // Far beyond the 10.75 s at which an unanswered offer would have ended in the results.
    RunTo(20);
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);
}

// The revive happens before the video plays, so whatever the video does the attempt goes on: an
// unfinished video must not leave a revived thief under a countdown that ends the attempt.
TEST_F(PopupYouDiedTest, AfterTheReviveTheAttemptGoesOnWhenTheVideoIsClosedEarly) {
    PopupYouDied& popup = Caught();
    Ref<PopupYouDied> ref = &popup;
    RunTo(1);
    popup.ResurrectAdsClick();
    // While the video plays the game stands still: no countdown runs out behind it.
    const double before = engine.GetClock().GameTime();
    // 180 frames, three seconds' worth at 60 per second, pass while game time does not move.
    for (int i = 0; i < 60 * 3; ++i) Frame();
    EXPECT_DOUBLE_EQ(engine.GetClock().GameTime(), before);
    EndVideo(false);
    EXPECT_EQ(PlayerStats::rewardedWatched, 0);  // only a finished video counts
    Run(0.35);
    EXPECT_FALSE(ref);  // the offer went with the video
    RunTo(15);
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);
    EXPECT_FALSE(director->isFighting);
    EXPECT_EQ(SceneDirector::livesLeft, 0);
}

TEST_F(PopupYouDiedTest, WithoutAVideoTheButtonIsUsedUpAndTheCountdownStillEndsTheAttempt) {
    AdNetwork::Instance().SetOutcome(AdOutcome::Unready);
    PopupYouDied& popup = Caught();
    RunTo(1);
    popup.ResurrectAdsClick();
    // A video is available again, so a second attempt would work if the button still did; one
    // message and an unspent life show that it is ignored.
    AdNetwork::Instance().SetOutcome(AdOutcome::Finish);
    popup.ResurrectAdsClick();
    EXPECT_THAT(Messages(), ElementsAre("Ads Not Ready Yet"));
    EXPECT_TRUE(director->isFighting);
    EXPECT_EQ(SceneDirector::livesLeft, 1);
    // Pop-in, countdown and the 0.3 s shrink, with 0.05 s to spare.
    RunTo(0.45 + 10 + 0.35);
    EXPECT_NE(Find<PopUpGameResults>(), nullptr);
}

TEST_F(PopupYouDiedTest, APremiumReviveClosesAtOnceAndRevivesOneAndAHalfSecondsLater) {
    PlayerStats::PurchasePremium();
    PopupYouDied& popup = Caught();
    EXPECT_FALSE(popup.iconAds->ActiveInHierarchy());
    EXPECT_FALSE(popup.getPremButton->GetGameObject().ActiveInHierarchy());
    Ref<PopupYouDied> ref = &popup;
    // Held as a Ref because a premium revive removes the overlay along with the popup.
    Ref<GameObject> black = popup.blackBgObject;
    RunTo(1);
    popup.ResurrectAdsClick();
    EXPECT_EQ(AdNetwork::Instance().Showing(), nullptr);
    Run(0.35);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(black);
    // The popup is gone but the revive is still to come: 0.35 s have passed since the click. At
    // 0.35 + 1.2 = 1.55 s it has happened, so the delay does not end with the popup.
    EXPECT_TRUE(director->isFighting);
    Run(1.2);
    EXPECT_FALSE(director->isFighting);
    EXPECT_EQ(SceneDirector::livesLeft, 0);
}

TEST_F(PopupYouDiedTest, OpeningThePremiumOfferStopsTheCountdownFromEndingTheAttempt) {
    PopupYouDied& popup = Caught();
    RunTo(3);
    popup.getPremButton->Click();
    Frame();
    GetPremPopup* offer = Find<GetPremPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->openSource, "die_popup");
    EXPECT_TRUE(offer->inGameMode);
    // Past the end of the countdown, where the results would open if the premium offer had not
    // been taken up.
    RunTo(20);
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);
    EXPECT_EQ(popup.secondsToEndText->text, "1");  // the ring and digits went on
}

TEST_F(PopupYouDiedTest, AFinishedVideoOfAnotherPlacementIsIgnored) {
    PopupYouDied& popup = Caught();
    Ref<PopupYouDied> ref = &popup;
    RunTo(1);
    popup.ResurrectAdsClick();
    // The popup still holds "revive", so the two names no longer match when the video finishes and
    // it neither counts a watch nor closes.
    AdsStatic::Instance()->nowShowingRewarded = "increase-coins";  // another popup's video
    EndVideo(true);
    EXPECT_EQ(popup.nowShowindAds, "revive");
    EXPECT_EQ(PlayerStats::rewardedWatched, 0);
    // Longer than the 0.3 s shrink, so a popup that had begun to close would be gone.
    Run(0.5);
    EXPECT_TRUE(ref);
}

// From a catch to a fresh attempt: a revive, a second catch whose offer times out, the results of a
// loss, and the restart, which reloads the level with every revive back.
TEST_F(PopupYouDiedTest, ALossAfterACatchRestartsTheLevelWithTheRevivesBack) {
    // Sets both the number a new attempt starts with and the number left now, so the refill on
    // restart can be told from the single life spent.
    Config::SetCampaignLivesToResurrect(2);
    SceneDirector::livesLeft = 2;
    PopupYouDied& first = Caught();
    RunTo(1);
    first.ResurrectAdsClick();
    EndVideo(true);
    EXPECT_EQ(SceneDirector::livesLeft, 1);
    Run(0.5);

    director->StartFight({0, 0, 0}, *director->playerControls, nullptr);
    Run(1.55);
    PopupYouDied* second = Find<PopupYouDied>();
    ASSERT_NE(second, nullptr);
    // Nobody answers the second offer, so it runs through its full 10.75 s.
    Run(0.45 + 10 + 0.35);
    PopUpGameResults* results = Find<PopUpGameResults>();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->levelCompleted);
    Run(0.5);
    results->no2xCoinsBtn->Click();
    ASSERT_TRUE(results->restartLevelBtn->IsInteractable());
    const std::size_t from = AnalyticsController::Service().Recorded().size();
    results->restartLevelBtn->Click();
    // The lives are refilled within the click, before the scene is loaded again.
    EXPECT_EQ(SceneDirector::livesLeft, 2);
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c2");
    EXPECT_EQ(Find<PopUpGameResults>(), nullptr);
    // The frame before this one changed the scene; one more passes before level_start is expected
    // in the log.
    Frame();
    EXPECT_THAT(AnalyticsSince(from), ElementsAre("level_restart level_id=2", "level_start level_id=2"));
    EXPECT_EQ(Find<SceneDirector>()->currentCoinsCount, 0);
}

}  // namespace
}  // namespace bw::test
