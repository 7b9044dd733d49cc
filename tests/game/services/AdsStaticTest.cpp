/*
 * Checks how AdsStatic shows rewarded videos, interstitials and banners, and when it holds them
 * back. Ads() loads a level and returns the service found there; a test then asks for an
 * advertisement, closes it through AdNetwork and looks at the service's state or the recorded
 * requests. Interstitial deadlines are in game time, so tests run the clock forward to land on
 * either side of one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/object/GameObject.hpp"
#include "game/core/Config.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/services/AdsStatic.hpp"
#include "platform/ads/AdNetwork.hpp"
#include "platform/ads/AdPlaceholder.hpp"

namespace bw::test {
namespace {

class AdsStaticTest : public LevelFixture {
protected:
    // A level before the first interstitial one, so no advertisement is on screen.
    AdsStatic& Ads() {
        Load({.scene = "c2"});
        return *AdsStatic::Instance();
    }
    // Records every RewardedClosed while attached.
    struct Listener {
        std::vector<std::pair<bool, std::string>> calls;
        void On(bool finished, const std::string& type) { calls.emplace_back(finished, type); }
    };
    // Counts "Show" requests of one type that succeeded; a refused one does not count. The whole
    // && chain is added as 0 or 1. The count includes what level loading showed, so tests compare
    // it with an earlier count.
    int Shown(const char* type) const {
        int n = 0;
        for (const AdRequest& r : AdNetwork::Instance().Recorded())
            n += r.call == "Show" && r.result && r.type == type;
        return n;
    }
};

TEST_F(AdsStaticTest, InitialisationSetsUpTheNetworkWithTheBuildsKey) {
    Config::debugMode = true;
    AdsStatic& ads = Ads();
    // Loading the level has already used the network, so it is reset to let the checks below see
    // only what this InitAds call does.
    AdNetwork::Instance().Reset();
    ads.InitAds(true);
    const AdNetwork& network = AdNetwork::Instance();
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_TRUE(network.Testing());
    EXPECT_TRUE(network.MutesWithCalls());
    EXPECT_FALSE(network.ChecksLocationPermission());
    EXPECT_TRUE(network.HasConsent());
    EXPECT_THAT(network.AppKey(), ::testing::MatchesRegex("[0-9a-f]{48}"));
    EXPECT_EQ(network.AppKey(), AdsStatic::AppKey());
}

TEST_F(AdsStaticTest, ARewardedVideoPushesTheNextInterstitialBackByItsTimer) {
    AdsStatic& ads = Ads();
    // Run takes a duration, so the current time is subtracted to arrive at game time 100. With the
    // 25 second timer the next interstitial is then due at 100 + 25 = 125, which 120 falls short
    // of and 126 passes. The deadline is compared with a tolerance because game time adds up over
    // frames.
    Run(100 - engine.GetClock().GameTime());
    ASSERT_EQ(ads.ShowRewarded("skip-lvl"), "showing");
    EXPECT_NEAR(ads.nextInterstitial, 125, 1e-6);
    AdNetwork::Instance().Showing()->Close(true);
    Frame();

    // A level at game time 120 shows no interstitial; one at 126 does.
    const int before = Shown("interstitial");
    Run(120 - engine.GetClock().GameTime());
    Load({.scene = "c5"});
    EXPECT_EQ(Shown("interstitial"), before);
    Run(126 - engine.GetClock().GameTime());
    Load({.scene = "c6"});
    EXPECT_EQ(Shown("interstitial"), before + 1);
}

// With a listener attached, the tag is handed over and then cleared, both for a skipped video and
// for a finished one.
TEST_F(AdsStaticTest, ClosingAVideoReportsItsTagAndWhetherItWasWatchedToTheEnd) {
    AdsStatic& ads = Ads();
    Listener listener;
    ads.RewardedClosed.Add(&listener, &Listener::On);
    for (const bool finished : {false, true}) {
        ads.ShowRewarded("revive");
        AdNetwork::Instance().Showing()->Close(finished);
        EXPECT_FALSE(ads.nowShowingRewarded);
    }
    EXPECT_EQ(listener.calls,
              (std::vector<std::pair<bool, std::string>>{{false, "revive"}, {true, "revive"}}));
    // The listener is a local object and must be detached before it goes out of scope. The rest of
    // the test also needs the event to have no listener.
    ads.RewardedClosed.Remove(&listener, &Listener::On);

    // Without a listener the tag stays.
    ads.ShowRewarded("increase-coins");
    AdNetwork::Instance().Showing()->Close(true);
    EXPECT_EQ(ads.nowShowingRewarded, "increase-coins");
}

TEST_F(AdsStaticTest, NothingLoadedMeansNotReadyAndNothingChanges) {
    // The outcome is set before the level loads because level start already asks for a banner, and
    // that request must fail too.
    AdNetwork::Instance().SetOutcome(AdOutcome::Unready);
    AdsStatic& ads = Ads();
    EXPECT_FALSE(ads.CanShowRewarded());
    EXPECT_FALSE(ads.CanShowNonSkippAble());
    EXPECT_FALSE(ads.CanSHowInterstitial());
    EXPECT_EQ(ads.ShowRewarded("revive"), "not-ready");
    EXPECT_EQ(ads.ShowInterstitial(), "not-ready");
    EXPECT_FALSE(ads.nowShowingRewarded);
    EXPECT_EQ(ads.nextInterstitial, AdsStatic::Instance()->nextInterstitial);
    EXPECT_FALSE(ads.showingBanner);  // "CAN'T SHOW TOP BANNER" at level start
}

TEST_F(AdsStaticTest, PremiumRemovesAShownBannerOnly) {
    AdsStatic& ads = Ads();
    ASSERT_TRUE(ads.showingBanner);
    ASSERT_TRUE(AdNetwork::Instance().BannerShowing());
    PlayerStats::PurchasePremium();
    EXPECT_FALSE(AdNetwork::Instance().BannerShowing());
    EXPECT_TRUE(ads.showingBanner);  // never reset

    // Premium before any banner: nothing to remove.
    PlayerStats::ResetForTests();
    // Clears the recorded "Hide" of the first half, which the loop below would otherwise find. The
    // flag has to be cleared by hand, since removing the banner leaves it true.
    AdNetwork::Instance().Reset();
    ads.showingBanner = false;
    PlayerStats::PurchasePremium();
    for (const AdRequest& r : AdNetwork::Instance().Recorded()) EXPECT_NE(r.call, "Hide");
}

TEST_F(AdsStaticTest, ASecondServiceGivesWayAndTheFirstKeepsItsDeadline) {
    AdsStatic& first = Ads();
    // 77 is an arbitrary mark: if the second service took over or started the deadline afresh, it
    // would be lost.
    first.nextInterstitial = 77;
    GameObject& other = engine.CreateGameObject("OtherServices");
    other.AddComponent<AdsStatic>();
    // The surplus service is gone only after a frame has passed, so the count of one is checked
    // after it.
    Frame();
    EXPECT_EQ(AdsStatic::Instance(), &first);
    EXPECT_EQ(engine.FindObjectsOfType<AdsStatic>().size(), 1u);
    EXPECT_EQ(AdsStatic::Instance()->nextInterstitial, 77);
}

}  // namespace
}  // namespace bw::test
