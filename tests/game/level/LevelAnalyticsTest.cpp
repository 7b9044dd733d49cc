/*
 * The tests check which events a level sends to the analytics service and to the social SDK, and
 * what becomes of a step when one of the two throws. Both services keep a growing record across
 * calls, so a test notes the length of the record, makes one call on the `SceneDirector` and
 * compares what was added since. Failures are injected through the services' own switches, which
 * the fixture clears before and after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/Config.hpp"
#include "game/level/LevelFixture.hpp"
#include "game/services/SocialManager.hpp"
#include "platform/social/SocialSdk.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class LevelAnalyticsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Initialisation reports through a callback, so the callbacks are pumped here to have that
        // done before a test begins.
        SocialManager::Sdk().Initialize([] {});
        SocialManager::Callbacks().Pump();
        SocialManager::Sdk().SetThrowOnCall(std::nullopt);
        AnalyticsController::Service().SetThrowOnLog(std::nullopt);
    }
    void TearDown() override {
        SocialManager::Sdk().SetThrowOnCall(std::nullopt);
        AnalyticsController::Service().SetThrowOnLog(std::nullopt);
        LevelFixture::TearDown();
    }
    // The record holds other SDK calls as well, hence the filter. `from` is an index into the
    // unfiltered record, not a number of events.
    std::vector<std::string> SocialSince(std::size_t from) const {
        std::vector<std::string> out;
        const auto& calls = SocialManager::Sdk().Recorded();
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].call == "LogAppEvent") out.push_back(calls[i].name);
        return out;
    }
};

TEST_F(LevelAnalyticsTest, MilestonesOfWatchedAdvertisementsGoToBothChannels) {
    struct Case {
        int rewarded, interstitial;
        const char* type;
        std::vector<std::string> sent;
    };
    // In the first case 49 + 1 = 50 rewarded and 50 + 50 = 100 in total are both milestones. The
    // current counts decide, not which of them changed, so an interstitial sends the rewarded 20
    // again. A "rewarded-x2" view raises neither count: 30 + 10 stays at 40, where a counted view
    // would make 41 and send nothing.
    const std::vector<Case> cases = {
        {49, 50, "rewarded", {"watched-50-rewarded", "watched-100-total-ads"}},
        {0, 39, "interstitial", {"watched-40-total-ads"}},
        {20, 20, "rewarded", {}},  // the 21st
        {199, 150, "rewarded", {"watched-200-rewarded", "watched-350-total-ads"}},
        {10, 10, "rewarded-x2", {}},
        {20, 5, "interstitial", {"watched-20-rewarded"}},   // the rewarded count stays at 20
        {30, 10, "rewarded-x2", {"watched-40-total-ads"}},  // so does the total
    };
    SceneDirector& d = Load();
    for (const Case& c : cases) {
        // The counts are static, so setting them for each case lets one loaded level serve the
        // whole table.
        PlayerStats::rewardedWatched = c.rewarded;
        PlayerStats::interstitialWatched = c.interstitial;
        const std::size_t analytics = AnalyticsController::Service().Recorded().size();
        const std::size_t social = SocialManager::Sdk().Recorded().size();
        d.PlayerWatchedAds(c.type);
        EXPECT_EQ(AnalyticsSince(analytics), c.sent) << c.type << " " << c.rewarded;
        EXPECT_EQ(SocialSince(social), c.sent) << c.type << " " << c.rewarded;
    }
    // In debug mode only the analytics channel.
    Config::debugMode = true;
    // 19 + 1 = 20 is a rewarded milestone in the table above, so an empty social list is due to
    // debug mode and not to a missed milestone.
    PlayerStats::rewardedWatched = 19;
    const std::size_t social = SocialManager::Sdk().Recorded().size();
    d.PlayerWatchedAds("rewarded");
    EXPECT_THAT(SocialSince(social), IsEmpty());
}

TEST_F(LevelAnalyticsTest, FirstCompletionsOfChosenLevelsOnly) {
    struct Case {
        std::string scene;
        int maxCompleted;
        bool debug;
        std::vector<std::string> analytics, social;
    };
    // Level 5 after 4 is a first completion, after 5 a repeat. Level 2 after 1 is a first
    // completion too, but not of a level that is reported. Debug mode silences the social channel
    // alone.
    const std::vector<Case> cases = {
        {"c5", 4, false, {"level_finished_5"}, {"campaign_lvl_5_completed"}},
        {"c5", 4, true, {"level_finished_5"}, {}},
        {"c5", 5, false, {}, {}},
        {"c2", 1, false, {}, {}},
        {"c18", 17, false, {"level_finished_18"}, {"campaign_lvl_18_completed"}},
    };
    for (const Case& c : cases) {
        PlayerStats::ResetForTests();
        // Records the levels from 1 upwards, which leaves `maxCompleted` as the highest one.
        for (int id = 1; id <= c.maxCompleted; ++id) PlayerStats::AddLastPlayedLevel(id);
        Config::debugMode = c.debug;
        SceneDirector& d = Load({.scene = c.scene});
        // Taken after `Load`, so that events sent while the level starts are not counted.
        const std::size_t analytics = AnalyticsController::Service().Recorded().size();
        const std::size_t social = SocialManager::Sdk().Recorded().size();
        d.LogFinishedLvl();
        EXPECT_EQ(AnalyticsSince(analytics), c.analytics) << c.scene << " after " << c.maxCompleted;
        EXPECT_EQ(SocialSince(social), c.social) << c.scene << " after " << c.maxCompleted;
    }
}

// A failing service while a level event goes out: the failure is written to standard output and
// raised again, and the rest of the step (recording progress, loading the next scene) does not run.
TEST_F(LevelAnalyticsTest, AFailingServiceStopsTheStepAndIsWrittenOut) {
    struct Case {
        std::string scene;
        bool social;  // the social SDK fails, else the analytics service
        // A pointer to a member function, so that one loop can run the different ways of leaving a
        // level.
        void (SceneDirector::*step)();
        int maxCompletedAfter;
    };
    const std::vector<Case> cases = {
        {"c4", false, &SceneDirector::NextLevel, 4},  // the level end: progress was already recorded
        {"c4", false, &SceneDirector::SkipLevel, 4},
        {"c5", true, &SceneDirector::NextLevel, 4},  // the first completion, before the progress
        {"c5", false, &SceneDirector::BackToMenu, 4},
    };
    AdNetwork::Instance().SetOutcome(AdOutcome::Unready);  // no interstitial on screen
    for (const Case& c : cases) {
        PlayerStats::ResetForTests();
        for (int id = 1; id <= 4; ++id) PlayerStats::AddLastPlayedLevel(id);
        SceneDirector& d = Load({.scene = c.scene});
        // The failure is armed after the level has loaded, so that it strikes in the step under
        // test and not in the start-up.
        if (c.social) {
            SocialManager::Sdk().SetThrowOnCall("social down");
        } else {
            AnalyticsController::Service().SetThrowOnLog("analytics down");
        }
        ::testing::internal::CaptureStdout();
        EXPECT_THROW((d.*c.step)(), std::runtime_error) << c.scene;
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(out, HasSubstr(c.social ? "social down" : "analytics down")) << c.scene;
        // For c5 the value stays at 4: the exception comes before level 5 is recorded.
        EXPECT_EQ(PlayerStats::MaxCompletedLvlId(), c.maxCompletedAfter) << c.scene;
        // Disarmed before the frame, so that neither it nor the load of the next case meets the
        // failure.
        SocialManager::Sdk().SetThrowOnCall(std::nullopt);
        AnalyticsController::Service().SetThrowOnLog(std::nullopt);
        Frame();
        // A scene change requested by the step would show here as another name, since `TextScenes`
        // serves unknown names as empty scenes.
        EXPECT_EQ(engine.ActiveScene().Name(), c.scene);
    }
}

TEST_F(LevelAnalyticsTest, AFailingServiceInTheWatchAccountingIsPassedOnSilently) {
    SceneDirector& d = Load();
    // One short of the milestone at 20, so that the watched advertisement leads to an event and
    // thus to the exception.
    PlayerStats::rewardedWatched = 19;
    AnalyticsController::Service().SetThrowOnLog("analytics down");
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(d.PlayerWatchedAds("rewarded"), std::runtime_error);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), IsEmpty());
    EXPECT_EQ(PlayerStats::rewardedWatched, 20);  // counted and saved before the milestone
}

}  // namespace
}  // namespace bw::test
