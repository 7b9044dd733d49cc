/*
 * Checks the rules that run a level: star rating, coin and chest counters, the gate, alarms,
 * fights and revives, ads, app reviews and the ways out. Most tests load a level by scene name,
 * call the director as the game would and read the result from its fields, the static PlayerStats
 * or the recorded service calls. Leaving a level only requests the next scene, so a test runs a
 * frame before it reads the active one. Services and deadlines can outlive a level, which makes
 * the order of cases matter in some loops.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "game/actors/PlayerControls.hpp"
#include "game/guards/EnemyControl.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/level/PopUpGameResults.hpp"
#include "game/level/PopupYouDied.hpp"
#include "game/services/AdsStatic.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

class SceneDirectorTest : public LevelFixture {};

// Three stars need no alarm and every coin. Two remain if just one of these fails, with at most
// five alarms: 0 alarms with 9 of 10 coins, or 5 alarms with all 10. Anything worse gives one, so
// six alarms cost the second star even with all coins. Rating is static, so no level is loaded.
TEST(SceneDirectorRatingTest, StarsByAlarmsAndCoins) {
    struct Case {
        int alarms, coins, stars;
    };
    // Ten coins in the level.
    for (const Case c : {Case{0, 10, 3}, Case{0, 9, 2}, Case{1, 10, 2}, Case{5, 10, 2}, Case{1, 9, 1},
                         Case{5, 0, 1}, Case{6, 10, 1}, Case{40, 0, 1}}) {
        EXPECT_EQ(SceneDirector::Rating(c.alarms, c.coins, 10), c.stars)
            << c.alarms << " alarms, " << c.coins;
    }
    EXPECT_EQ(SceneDirector::Rating(0, 0, 0), 3);  // a level without coins misses none
}

TEST_F(SceneDirectorTest, LevelStartCountsCoinsAndChestsAndShowsTheCounters) {
    SceneDirector& d = Load({.coins = 3, .chests = 2});
    EXPECT_EQ(d.maxCoinsCount, 3);
    EXPECT_EQ(d.maxChestsCount, 2);
    // The fixture's default scene is c2, whose number becomes the level id.
    EXPECT_EQ(d.currentLevel.levelId, 2);
    d.PickUpItem("coin");
    d.PickUpItem("key_blue");  // not a counter
    EXPECT_EQ(d.currentCoinsCount, 1);
    EXPECT_EQ(PlayerStats::Coins(), 1);
    EXPECT_EQ(PlayerStats::SaveCount(), 0);  // a pickup saves nothing
}

TEST_F(SceneDirectorTest, TheGateOpensOnceOnTheLastChest) {
    SceneDirector& d = Load({.chests = 2});
    d.PickUpItem("chest");
    EXPECT_FALSE(d.gateOpened);
    d.PickUpItem("chest");
    // The gate opened on the second of two chests; the trace below must still hold a single
    // opening after this third one.
    d.PickUpItem("chest");  // more chests than counted
    EXPECT_TRUE(d.gateOpened);
    EXPECT_EQ(Traced("gate_open"), 1);
}

TEST_F(SceneDirectorTest, WithoutChestsTheGateIsOpenToEnterButNeverToldToOpen) {
    SceneDirector& d = Load({.chests = 0});
    // No chests are missing, so the gate can be entered at once. Opening it is announced by a
    // chest pickup, which never comes here, so gateOpened stays false.
    EXPECT_TRUE(d.CanEnterGate());
    d.PlayerEnteredGate();
    EXPECT_TRUE(d.levelFinished);
    EXPECT_FALSE(d.gateOpened);
    Run(0.6);
    EXPECT_EQ(Count<PopUpGameResults>(), 1);
    EXPECT_TRUE(engine.FindObjectOfType<PopUpGameResults>()->levelCompleted);
}

TEST_F(SceneDirectorTest, AlarmEpisodesAreCountedOnce) {
    SceneDirector& d = Load({.guards = 2});
    auto* first = d.allEnemies[0].Get();
    auto* second = d.allEnemies[1].Get();
    first->ChangeStatus("walk");
    second->ChangeStatus("walk");
    // An alarm counts only if no guard is alarmed yet, so the counter is called before the guard's
    // status changes. Here both walk, which gives 1; the next call finds the first guard following
    // and adds nothing.
    d.AlarmCounter();  // the first guard spots the thief, then chases
    first->ChangeStatus("follow");
    d.AlarmCounter();  // the second spots it while the first still chases: the same episode
    second->ChangeStatus("beforeFollow");
    EXPECT_EQ(d.alarmsAffected, 1);
    d.StopAggro();  // everyone calms down
    EXPECT_FALSE(d.CheckAlarm());
    // No guard is alarmed any more, so this begins a second episode.
    d.AlarmCounter();
    EXPECT_EQ(d.alarmsAffected, 2);
}

TEST_F(SceneDirectorTest, ARevivedThiefCaughtAgainLosesTheLevel) {
    SceneDirector& d = Load();
    ASSERT_EQ(SceneDirector::livesLeft, 1);
    PlayerControls& player = *d.playerControls;
    d.StartFight({0, 0, 0}, player, nullptr);
    d.StartFight({0, 0, 0}, player, nullptr);  // one fight at a time
    EXPECT_FALSE(player.canMove);
    // Brackets the 1.5 s between the catch and the offer: nothing at 1.45 s, the offer at 1.55 s.
    Run(1.45);
    EXPECT_EQ(Count<PopupYouDied>(), 0);
    Run(0.1);
    EXPECT_EQ(Count<PopupYouDied>(), 1);

    d.ResurrectPlayer();
    EXPECT_EQ(SceneDirector::livesLeft, 0);
    EXPECT_FALSE(d.isFighting);
    EXPECT_TRUE(player.canMove);
    Frame();  // the fight effect goes at the end of the frame
    EXPECT_FALSE(d.fightCloud);

    // No life is left now, so after the same 1.5 s the results open in place of an offer.
    d.StartFight({1, 0, 1}, player, nullptr);
    Run(1.55);
    ASSERT_EQ(Count<PopUpGameResults>(), 1);
    const auto* results = engine.FindObjectOfType<PopUpGameResults>();
    EXPECT_FALSE(results->levelCompleted);
    // The first offer is still in the scene, because the test revived through the director and not
    // through the popup; the count would be 2 if another had opened.
    EXPECT_EQ(Count<PopupYouDied>(), 1);  // no second revive offer
}

TEST_F(SceneDirectorTest, AFightAfterTheLevelIsWonIsIgnored) {
    SceneDirector& d = Load({.chests = 0});
    d.PlayerEnteredGate();
    // The level is already finished, so the director refuses the fight.
    d.StartFight({0, 0, 0}, *d.playerControls, nullptr);
    EXPECT_FALSE(d.isFighting);
}

TEST_F(SceneDirectorTest, CoinsAreMultipliedOnce) {
    SceneDirector& d = Load({.coins = 12});
    for (int i = 0; i < 12; ++i) d.PickUpItem("coin");
    d.MultiplicateCoins(2);
    // Ignored, which keeps the balance at 12 x 2 = 24 and the saves at one; the pickups saved
    // nothing.
    d.MultiplicateCoins(2);
    EXPECT_EQ(PlayerStats::Coins(), 24);
    EXPECT_EQ(PlayerStats::SaveCount(), 1);
}

TEST_F(SceneDirectorTest, InterstitialsFromLevelFourPacedByTheTimer) {
    struct Case {
        std::string scene;
        bool premium;
        int shown;
    };
    // The service outlives the levels, so its banner stays up once shown: the premium case goes first.
    for (const Case& c :
         {Case{"c4", true, 0}, Case{"c1", false, 0}, Case{"c3", false, 0}, Case{"c4", false, 1}}) {
        PlayerStats::ResetForTests();
        if (c.premium) PlayerStats::PurchasePremium();
        Run(1);  // game time past the first deadline (0)
        // Loading the level is what shows the ad: an interstitial only for c4 without premium, the
        // banner on every level without premium.
        Load({.scene = c.scene});
        EXPECT_EQ(PlayerStats::interstitialWatched, c.shown) << c.scene;
        EXPECT_EQ(AdsStatic::Instance()->showingBanner, !c.premium) << c.scene;
    }
    // The next one is due interstitialTimer (45 s) after the last.
    PlayerStats::ResetForTests();
    // The deadline was set when the last interstitial was shown, so taking the interval off again
    // gives the time of that showing.
    const double last = AdsStatic::Instance()->nextInterstitial - Config::InterstitialTimer();
    // Stops 44 s after the last one, a second too early, so c5 shows none. Two more seconds make
    // 46, and c6 does.
    Run(last + 44 - engine.GetClock().GameTime());
    Load({.scene = "c5"});
    EXPECT_EQ(PlayerStats::interstitialWatched, 0);
    Run(2);
    Load({.scene = "c6"});
    EXPECT_EQ(PlayerStats::interstitialWatched, 1);
}

TEST_F(SceneDirectorTest, AppReviewAfterLevelSevenAndAfterLevelFourOfAnUnfinishedCampaign) {
    struct Case {
        std::string scene;
        int maxCompleted;
        bool review;
    };
    // Level 7 asks for a review, and so does level 4 while it is the furthest reached. Replaying
    // level 4 with 18 levels completed does not, nor does level 5.
    for (const Case& c :
         {Case{"c7", 6, true}, Case{"c4", 3, true}, Case{"c4", 18, false}, Case{"c5", 4, false}}) {
        PlayerStats::ResetForTests();
        for (int id = 1; id <= c.maxCompleted; ++id) PlayerStats::AddLastPlayedLevel(id);
        InAppReview::Instance().Reset();
        SceneDirector& d = Load({.scene = c.scene, .chests = 0});
        d.PlayerEnteredGate();
        Run(0.2);
        // A review that is asked for leaves two recorded steps, one that is not leaves none.
        EXPECT_EQ(InAppReview::Instance().Steps().size(), c.review ? 2u : 0u)
            << c.scene << " after " << c.maxCompleted;
    }
}

TEST_F(SceneDirectorTest, ScreenshotKeySavesOnePerSecondInDebugMode) {
    Config::debugMode = true;
    Load();
    Input::Of(engine).SetKey("space", true);
    // The key is held for 3.5 s and gives a picture at about 0, 1, 2 and 3 s, four in all. The
    // second after its release must add none.
    Run(3.5);
    Input::Of(engine).SetKey("space", false);
    Run(1);
    ASSERT_EQ(ScreenCapture::Instance().Requests().size(), 4u);
    // MatchesRegex has to match the whole string, so the leading .* takes up the folder.
    EXPECT_THAT(ScreenCapture::Instance().Requests()[0],
                ::testing::MatchesRegex(".*SS_[0-9-]+_[0-9-]+\\.png"));
}

TEST_F(SceneDirectorTest, WatchedAdsCountAndSendMilestonesWhileACountStaysAtTheValue) {
    SceneDirector& d = Load();
    PlayerStats::rewardedWatched = 19;
    PlayerStats::interstitialWatched = 20;
    const std::size_t from = AnalyticsController::Service().Recorded().size();
    // Rewarded goes from 19 to 20, and with the 20 interstitials that makes 40, so two milestones
    // are sent. The next call raises the total to 41 and leaves rewarded at 20, which sends only
    // that one again.
    d.PlayerWatchedAds("rewarded");      // 20 rewarded and 40 in all
    d.PlayerWatchedAds("interstitial");  // leaves the rewarded count at 20: sent again
    d.PlayerWatchedAds("rewarded-x2");   // and again
    EXPECT_THAT(AnalyticsSince(from), ElementsAre("watched-20-rewarded", "watched-40-total-ads",
                                                  "watched-20-rewarded", "watched-20-rewarded"));
    EXPECT_EQ(PlayerStats::x2coinsWatched, 1);
    const int saves = PlayerStats::SaveCount();
    EXPECT_THROW(
        {
            try {
                d.PlayerWatchedAds("banner");
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Incorrect type");
                throw;
            }
        },
        std::invalid_argument);
    // A refused type changes nothing that would be saved.
    EXPECT_EQ(PlayerStats::SaveCount(), saves);
}

TEST_F(SceneDirectorTest, LeavingRecordsProgressLogsTheLevelEndAndLoadsTheNextLevel) {
    // Taken before the level loads, so that its level_start is among the events compared.
    const std::size_t from = AnalyticsController::Service().Recorded().size();
    SceneDirector& d = Load({.scene = "c1"});
    d.NextLevel();
    // The progress is recorded within the call; the scene changes only in the next frame.
    EXPECT_EQ(PlayerStats::MaxCompletedLvlId(), 1);
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c2");
    EXPECT_THAT(AnalyticsSince(from), ElementsAre("level_start level_id=1", "level_finished_1",
                                                  "level_end level_id=1 type=completed"));
}

TEST_F(SceneDirectorTest, EachWayOutAndEachReviveSendsItsLevelEvent) {
    struct Case {
        void (SceneDirector::*operation)();
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {&SceneDirector::SkipLevel, {"level_end level_id=6 type=skipped"}},
        {&SceneDirector::RestartLevel, {"level_restart level_id=6"}},
        {&SceneDirector::UseLiveAndRevive, {"revive level_id=6"}},
        {&SceneDirector::ResurrectPlayer, {"resurrect"}},
        {&SceneDirector::BackToMenu, {}},
    };
    for (const Case& c : cases) {
        SceneDirector& d = Load({.scene = "c6"});
        // Gives each case one life to spend, since the reviving ones use it up.
        SceneDirector::livesLeft = 1;
        // Taken after loading, so level_start is left out and only the event of the operation
        // itself remains.
        const std::size_t from = AnalyticsController::Service().Recorded().size();
        (d.*c.operation)();
        EXPECT_EQ(AnalyticsSince(from), c.events);
        // Carries out a scene change the operation may have requested before the next case loads
        // its own level.
        Frame();
    }
}

TEST_F(SceneDirectorTest, AnAnalyticsFailureStopsTheLevelFromBeingLeft) {
    SceneDirector& d = Load({.scene = "c3"});
    // Armed after loading because the level start logs too and would use up the failure.
    AnalyticsController::Service().FailNextLog("analytics down");
    EXPECT_THROW(d.RestartLevel(), std::runtime_error);
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c3");
    // The event is logged before the next scene is requested, so an exception there leaves no load
    // waiting.
    EXPECT_FALSE(engine.SceneLoadPending());
}

TEST_F(SceneDirectorTest, ACustomLevelRecordsNothingAndLeadsBackToTheMenu) {
    const std::size_t from = AnalyticsController::Service().Recorded().size();
    // Moves past the first interstitial deadline, so that the missing ad comes from the kind of
    // level and not from the timer.
    Run(1);
    // A scene outside the campaign gets level id 0, which keeps it out of the progress and the
    // analytics.
    SceneDirector& d = Load({.scene = "my_room"});
    EXPECT_EQ(d.currentLevel.levelId, 0);
    EXPECT_EQ(PlayerStats::interstitialWatched, 0);
    d.NextLevel();
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "MainMenu");
    EXPECT_EQ(PlayerStats::MaxCompletedLvlId(), 0);
    EXPECT_TRUE(AnalyticsSince(from).empty());
}

TEST_F(SceneDirectorTest, PlayCampaignStartsAtLevelOneOrEightInDebugMode) {
    // A static call that needs no loaded level; the frame after it makes the requested scene
    // active.
    SceneDirector::PlayCampaign();
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c1");
    Config::debugMode = true;
    SceneDirector::PlayCampaign();
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "c8");
}

}  // namespace
}  // namespace bw::test
