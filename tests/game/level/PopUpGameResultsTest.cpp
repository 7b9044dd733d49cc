/*
 * Plays a level to a win or a loss and checks the results popup that follows: its stars, the offer
 * to double the coins, the buttons that lead out of the level, and the premium offer opened from
 * it. Results() finishes the attempt and notes when the popup started, Open() waits until its
 * buttons react, and EndVideo() ends the placeholder ad on screen. Clicks are then judged by which
 * widgets show, by the static PlayerStats counters and by the recorded messages and events. Since
 * those counters are shared, a test that loops over cases sees them add up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/GetPremPopup.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/MainCanvas.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/ui/InfoPopupCloseOnClick.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/ads/AdPlaceholder.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// An empty reference counts as hidden, so these overloads can be asked about a widget whether or
// not it exists.
bool Shown(const Ref<Button>& b) {
    return b && b->GetGameObject().ActiveInHierarchy();
}
bool Shown(const Ref<Text>& t) {
    return t && t->GetGameObject().ActiveInHierarchy();
}
bool Shown(const Ref<GameObject>& o) {
    return o && o->ActiveInHierarchy();
}

class PopUpGameResultsTest : public LevelFixture {
protected:
    // Plays the attempt to its results: won through the gate with `coins` coins taken and no alarm,
    // or lost (the results opened straight away, as after a fight without revives).
    PopUpGameResults& Results(bool won, int coins = 3) {
        // The level holds three coins whatever `coins` says, so a smaller count leaves some
        // behind; with no chests the gate can be entered at once.
        director = &Load({.coins = 3, .chests = 0});
        for (int i = 0; i < coins; ++i) director->PickUpItem("coin");
        if (won) {
            director->PlayerEnteredGate();
            // After a win the results open with a delay, which 0.6 s covers; the loss branch opens
            // them within the call.
            Run(0.6);
        } else {
            director->EndGamePopup();
        }
        Frame();  // the popup's start
        // Read after the start frame, so the star times measured from it leave out the delay
        // before the popup.
        opened = engine.GetClock().GameTime();
        return *Find<PopUpGameResults>();
    }
    // Half a second is past the 0.45 s pop-in, after which the popup's buttons are active.
    void Open(PopUpGameResults&) { Run(0.5); }
    // Plays the rewarded video on screen to its end, or closes it early.
    void EndVideo(bool finished) {
        AdPlaceholder* ad = AdNetwork::Instance().Showing();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(ad, nullptr);
        ad->Close(finished);
        Frame();
    }

    SceneDirector* director = nullptr;
    double opened = 0;
};

TEST_F(PopUpGameResultsTest, AWinPopsTheEarnedStarsOneAfterAnotherWithTheirSound) {
    struct Case {
        int coins;  // of 3
        int stars;
    };
    for (const Case c : {Case{3, 3}, Case{2, 2}}) {
        // The recorded sounds outlive a case; without this the second case would also count the
        // three stars of the first.
        sounds.clear();
        PopUpGameResults& popup = Results(true, c.coins);
        EXPECT_EQ(popup.starsRating, c.stars);
        EXPECT_FALSE(Shown(popup.loseSmile));
        EXPECT_FALSE(Shown(popup.levelLoseText));
        EXPECT_TRUE(Shown(popup.levelCompletedText));
        EXPECT_EQ(popup.coinsText->text, std::to_string(c.coins) + "/3");
        EXPECT_EQ(popup.alarmsText->text, "0");
        // Long enough for the last star at 2.2 s and its pop to finish, so the scales below are
        // final.
        Run(3);
        const std::vector<double> times = SoundTimes("star");
        ASSERT_EQ(times.size(), static_cast<std::size_t>(c.stars));
        // The first star is due 0.8 s after the start and the others 0.7 s apart. A sound can only
        // start on a frame, hence the tolerance of one frame at 60 per second.
        const double expected[] = {0.8, 1.5, 2.2};
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - opened, expected[i], 1.0 / 60 + 1e-9);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Shown(popup.stars[i]), i < c.stars) << "star " << i;
            if (i < c.stars) {
                EXPECT_FLOAT_EQ(popup.stars[i]->GetTransform().LocalScale().x, 1.0f);
            }
        }
        director->RestartLevel();
        Frame();
    }
}

TEST_F(PopUpGameResultsTest, ALossShowsNoStarsNoEmptyStarsAndTheLossTitle) {
    PopUpGameResults& popup = Results(false, 1);
    // Three seconds is past the 2.2 s at which a win pops its third star, so the silence below
    // does not just mean that a star is still to come.
    Run(3);
    EXPECT_FALSE(popup.levelCompleted);
    for (const auto& s : popup.stars) EXPECT_FALSE(Shown(s));
    for (const auto& s : popup.grayStars) EXPECT_FALSE(Shown(s));
    EXPECT_FALSE(Shown(popup.levelCompletedText));
    EXPECT_TRUE(Shown(popup.levelLoseText));
    EXPECT_TRUE(SoundTimes("star").empty());
}

TEST_F(PopUpGameResultsTest, TheOfferOpensOnADarkOverlayAndItsButtonsReactOnlyOnceOpen) {
    PopUpGameResults& popup = Results(false);
    ASSERT_TRUE(popup.blackBgObject);
    Transform& hud = director->mainCanvas->GetTransform();
    EXPECT_EQ(&popup.GetTransform().Parent()->GetGameObject(), &hud.GetGameObject());
    // Later siblings are drawn over earlier ones, so the popup needs the higher index to stay in
    // front of its overlay.
    EXPECT_GT(popup.GetTransform().SiblingIndex(), popup.blackBgObject->GetTransform().SiblingIndex());
    EXPECT_FALSE(popup.ButtonsActive());
    Run(0.42);  // 0.3 s up to 1.1 and 0.15 s back to 1
    EXPECT_FALSE(popup.ButtonsActive());
    EXPECT_GT(popup.GetTransform().LocalScale().x, 1.0f);
    // 0.42 + 0.04 = 0.46 s, just past the 0.45 s at which the scale reaches 1 and the buttons
    // wake.
    Run(0.04);
    EXPECT_TRUE(popup.ButtonsActive());
    EXPECT_FLOAT_EQ(popup.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(PopUpGameResultsTest, DecliningTheDoublingShowsTheWaysOutOfAWinOrOfALoss) {
    for (const bool won : {true, false}) {
        PopUpGameResults& popup = Results(won);
        Open(popup);
        EXPECT_TRUE(Shown(popup.doYouWant2x));
        EXPECT_FALSE(Shown(popup.nextLevelBtn));
        // Taken before the click because finishing the level may already have saved; declining
        // must add exactly one save and no coins.
        const int saves = PlayerStats::SaveCount();
        const int balance = PlayerStats::Coins();
        popup.no2xCoinsBtn->Click();
        EXPECT_FALSE(Shown(popup.doYouWant2x));
        EXPECT_FALSE(Shown(popup.extraCoinsAdded));
        EXPECT_FALSE(Shown(popup.get2xCoinsBtn));
        EXPECT_FALSE(Shown(popup.no2xCoinsBtn));
        EXPECT_EQ(Shown(popup.nextLevelBtn), won);
        EXPECT_EQ(Shown(popup.backToMenuBtn), won);
        EXPECT_EQ(Shown(popup.skipLevelBtn), !won);
        EXPECT_EQ(Shown(popup.restartLevelBtn), !won);
        EXPECT_EQ(PlayerStats::Coins(), balance);
        // The stats are not reset between the cases, so the refusal after the win makes 1 and the
        // one after the loss makes 2.
        EXPECT_EQ(PlayerStats::x2coinsNotWatched, won ? 1 : 2);
        EXPECT_EQ(PlayerStats::SaveCount(), saves + 1);
        director->RestartLevel();
        Frame();
    }
}

TEST_F(PopUpGameResultsTest, AFinishedRewardedVideoDoublesTheCoinsAndAnUnfinishedOneGrantsNothing) {
    PopUpGameResults& popup = Results(true, 3);
    Open(popup);
    ASSERT_EQ(PlayerStats::Coins(), 3);
    popup.get2xCoinsBtn->Click();
    EXPECT_EQ(popup.nowShowindAds, "increase-coins");
    EXPECT_EQ(AdsStatic::Instance()->nowShowingRewarded, "increase-coins");
    // Closing early pays nothing and keeps both the offer and the placement name, so the second
    // click below can start again.
    EndVideo(false);
    EXPECT_EQ(PlayerStats::Coins(), 3);
    EXPECT_TRUE(Shown(popup.get2xCoinsBtn));  // the offer stays: the player may try again
    EXPECT_EQ(popup.nowShowindAds, "increase-coins");

    popup.get2xCoinsBtn->Click();
    EndVideo(true);
    // The three coins of this level are paid once more: 3 + 3 = 6.
    EXPECT_EQ(PlayerStats::Coins(), 6);
    // Two videos were started but only the finished one counts.
    EXPECT_EQ(PlayerStats::rewardedWatched, 1);
    EXPECT_EQ(PlayerStats::x2coinsWatched, 1);
    // The placement is emptied once the reward is paid, unlike after the early close above.
    EXPECT_FALSE(popup.nowShowindAds);
    EXPECT_TRUE(Shown(popup.extraCoinsAdded));
    EXPECT_TRUE(Shown(popup.nextLevelBtn));
}

TEST_F(PopUpGameResultsTest, WithoutAVideoReadyTheOfferSaysSoAndWaits) {
    AdNetwork::Instance().SetOutcome(AdOutcome::Unready);
    PopUpGameResults& popup = Results(false);
    Open(popup);
    popup.get2xCoinsBtn->Click();
    popup.skipLevelBtn->Click();  // hidden until the doubling offer is over: ignored
    // Called directly, past the hidden button, so it does reach the ad check. This gives the
    // second message; the first came from the doubling click.
    popup.SkipLevel();
    EXPECT_THAT(Messages(), ElementsAre("Ads Not Ready Yet", "Ads Not Ready Yet"));
    EXPECT_FALSE(popup.nowShowindAds);
    EXPECT_TRUE(Shown(popup.get2xCoinsBtn));
    EXPECT_EQ(AdNetwork::Instance().Showing(), nullptr);
}

TEST_F(PopUpGameResultsTest, SkippingALostLevelByVideoLeavesThroughNextLevel) {
    PopUpGameResults& popup = Results(false);
    Open(popup);
    // A lost level offers the skip only after the doubling has been declined or taken.
    popup.no2xCoinsBtn->Click();
    popup.skipLevelBtn->Click();
    EXPECT_EQ(popup.nowShowindAds, "skip-lvl");
    // The frame inside EndVideo also carries out the scene change, so popup must not be used from
    // here on.
    EndVideo(true);
    EXPECT_EQ(PlayerStats::rewardedWatched, 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "c3");  // c2 was left as completed
    EXPECT_EQ(PlayerStats::MaxCompletedLvlId(), 2);
}

TEST_F(PopUpGameResultsTest, APremiumPlayerDoublesAndSkipsWithoutAVideoAndSeesNoAdvertising) {
    // Bought before the level loads, so the popup is already without advertising when it starts.
    PlayerStats::PurchasePremium();
    PopUpGameResults& popup = Results(false, 2);
    Open(popup);
    EXPECT_FALSE(Shown(popup.getPremiumBtn));
    for (const auto& icon : popup.adsIconToHideWithPrem) EXPECT_FALSE(Shown(icon));
    const int balance = PlayerStats::Coins();
    popup.get2xCoinsBtn->Click();
    // Only the two coins of this attempt are added, whatever the balance was.
    EXPECT_EQ(PlayerStats::Coins(), balance + 2);
    EXPECT_EQ(AdNetwork::Instance().Showing(), nullptr);
    // Taking the doubling ends that offer just as declining does, so the skip button can be
    // clicked without a refusal first.
    popup.skipLevelBtn->Click();
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c3");
}

TEST_F(PopUpGameResultsTest, TakingPremiumFromTheResultsHidesTheAdsAndShowsTheNotice) {
    PopUpGameResults& popup = Results(true);
    Open(popup);
    ASSERT_TRUE(Shown(popup.getPremiumBtn));
    // Marks the end of the log so far; only events recorded after it are compared.
    const std::size_t from = AnalyticsController::Service().Recorded().size();
    popup.getPremiumBtn->Click();
    Frame();
    GetPremPopup* offer = Find<GetPremPopup>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->inGameMode);
    EXPECT_EQ(offer->openSource, "results_popup");
    // Kept apart from the offer, which is destroyed before the overlay is checked.
    Ref<GameObject> offerBlack = offer->black;
    ASSERT_TRUE(offerBlack);
    Run(0.5);
    // Grants premium directly, without a store purchase. The results popup reacts within the same
    // call, so no frame is needed before the checks.
    offer->ClickPurchase("in_game");
    EXPECT_TRUE(PlayerStats::HasPremium());
    EXPECT_FALSE(Shown(popup.getPremiumBtn));
    for (const auto& icon : popup.adsIconToHideWithPrem) EXPECT_FALSE(Shown(icon));
    EXPECT_THAT(AnalyticsSince(from),
                ElementsAre("level_end premium_purchased=purchased source=results_popup"));
    // Covers the 0.3 s in which the offer shrinks before it goes together with its overlay.
    Run(0.35);
    EXPECT_EQ(Find<GetPremPopup>(), nullptr);
    EXPECT_FALSE(offerBlack);

    // The notice closes with its own overlay on a click.
    InfoPopupCloseOnClick* notice = Find<InfoPopupCloseOnClick>();
    ASSERT_NE(notice, nullptr);
    Ref<GameObject> noticeBlack = notice->closeWith;
    ASSERT_TRUE(noticeBlack);
    notice->GetGameObject().GetComponent<Button>()->Click();
    Frame();
    EXPECT_EQ(Find<InfoPopupCloseOnClick>(), nullptr);
    EXPECT_FALSE(noticeBlack);
    EXPECT_TRUE(popup.blackBgObject);  // the results keep theirs
}

}  // namespace
}  // namespace bw::test
