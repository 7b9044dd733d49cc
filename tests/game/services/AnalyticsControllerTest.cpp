/*
 * Checks the start-up of AnalyticsController: dependencies are resolved, remote settings are
 * fetched, and valid ones replace the tunables in Config. Start runs this whole sequence against a
 * settings file written for the test, after which the tests read Config and the log. Where a fetch
 * or a value fails, Config must keep its built-in values: 1 life, a list length of 8, and timers
 * of 45 and 25. The analytics service is shared by the whole process, so the fixture puts its
 * settings back after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/EngineComponents.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/time/ManualClock.hpp"
#include "game/GameStateTest.hpp"
#include "game/core/Config.hpp"
#include "game/services/AnalyticsController.hpp"
#include "platform/TestFolder.hpp"
#include "platform/analytics/AnalyticsService.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

class AnalyticsControllerTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        InstallEngineSystems(engine);
        service().SetDependencyOutcome(DependencyStatus::Available);
    }
    // Dereferences object, so each test must leave a live one behind: a test that destroys its
    // controller in a loop has to create another before it ends. Destruction takes effect in
    // FinishFrame, before the service's settings are put back.
    void TearDown() override {
        engine.Destroy(*object);
        engine.FinishFrame();
        service().SetRemoteSettingsPath({});
        service().SetDependencyOutcome(DependencyStatus::Available);
        GameStateTest::TearDown();
    }
    static AnalyticsService& service() { return AnalyticsController::Service(); }
    // A controller started against `settings` (a remote settings file's text; empty: no file), its
    // worker part waited for.
    AnalyticsController& Start(const std::string& settings) {
        // The path and the dependency outcome must be set before the first tick, because start-up
        // reads them.
        service().SetRemoteSettingsPath(settings.empty() ? std::filesystem::path()
                                                         : folder.Write("remote.json", settings));
        object = &engine.CreateGameObject("Services");
        AnalyticsController& c = object->AddComponent<AnalyticsController>();
        engine.Tick(clock);  // Start
        // The wait belongs between the two ticks. The first tick starts the work and the second
        // hands its result to the main thread; without the wait, the second could come too early
        // and the outcome would depend on timing.
        service().WaitForWorkers();
        engine.Tick(clock);  // the main-thread part of the start-up
        return c;
    }
    // Keeps the log lines that begin with one of three words; rfind with position 0 tests only the
    // start of the line. "Fetch" also lets "Fetching data..." through.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const std::string& l : log.Lines())
            if (l.rfind("Fetch", 0) == 0 || l.rfind("Remote", 0) == 0 || l.rfind("Latest", 0) == 0)
                out.push_back(l);
        return out;
    }

    TestFolder folder;
    LogCapture log;
    Engine engine;
    ManualClock clock;
    // Null until Start has run. It points at the latest object only, so an earlier one must be
    // destroyed before Start is called again.
    GameObject* object = nullptr;
};

// The values come in three forms that must all be accepted: plain text, text with spaces around
// the number, and a bare JSON number.
TEST_F(AnalyticsControllerTest, ASuccessfulFetchOverwritesTheFourTunables) {
    AnalyticsController& c = Start(R"({"fetch": "ok", "fetch_time": 1700000000000, "values": {
        "campaign_lives_to_resurrect": "2", "last_played_list_length": " 5 ",
        "interstitial_timer": "60", "next_interstitial_after_rewarded": 30}})");
    EXPECT_TRUE(c.analyticsLoaded);
    EXPECT_EQ(Config::CampaignLivesToResurrect(), 2);
    EXPECT_EQ(Config::LastPlayedListLength(), 5);
    EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 60);
    EXPECT_FLOAT_EQ(Config::NextInterstitialAfterRewarded(), 30);
    // ElementsAre demands exactly these lines in this order, so an extra or repeated message fails
    // the test too.
    EXPECT_THAT(Lines(),
                ElementsAre("Remote config ready!", "Fetching data...", "Fetch completed successfully!",
                            "Remote data loaded and ready (last fetch time 1700000000000)."));
}

TEST_F(AnalyticsControllerTest, KeysMissingRemotelyReadAsThePublishedDefaults) {
    Start(R"({"fetch": "ok", "values": {"interstitial_timer": "50"}})");
    EXPECT_EQ(Config::CampaignLivesToResurrect(), 1);
    EXPECT_EQ(Config::LastPlayedListLength(), 8);
    EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 50);
    EXPECT_FLOAT_EQ(Config::NextInterstitialAfterRewarded(), 25);
}

// The keys are applied in a fixed order and "two" ends the step at the second. The first therefore
// becomes 3, while the two timers stay at 45 and 25 although their remote values are valid. The
// file has no "fetch" member, which counts as a successful fetch.
TEST_F(AnalyticsControllerTest, ACountThatIsNotANumberStopsTheStepAtItsKey) {
    Start(R"({"values": {"campaign_lives_to_resurrect": "3", "last_played_list_length": "two",
        "interstitial_timer": "60", "next_interstitial_after_rewarded": "10"}})");
    EXPECT_EQ(Config::CampaignLivesToResurrect(), 3);  // before the bad key: applied
    EXPECT_EQ(Config::LastPlayedListLength(), 8);
    EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 45);
    EXPECT_FLOAT_EQ(Config::NextInterstitialAfterRewarded(), 25);
}

// Unlike text that is no number, a value out of range costs only its own key: the 4 after the
// refused -5 is still applied. Each refusal logs the value, the allowed range and the value kept.
TEST_F(AnalyticsControllerTest, ValuesOutsideTheirRangeKeepTheBuiltInValueWithAWarning) {
    // Negative revives reached the report as livesLeft -5.
    Start(R"({"values": {"campaign_lives_to_resurrect": "-5", "last_played_list_length": "4",
        "interstitial_timer": -30, "next_interstitial_after_rewarded": "999999999"}})");
    EXPECT_EQ(Config::CampaignLivesToResurrect(), 1);
    EXPECT_EQ(Config::LastPlayedListLength(), 4);  // in range: applied, the later keys still read
    EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 45);
    EXPECT_FLOAT_EQ(Config::NextInterstitialAfterRewarded(), 25);
    EXPECT_TRUE(
        log.Contains("Remote setting \"campaign_lives_to_resurrect\" is -5, outside 0..100; keeping 1"));
    EXPECT_TRUE(log.Contains("Remote setting \"interstitial_timer\" is -30, outside 0..86400; keeping 45"));
    EXPECT_TRUE(log.Contains(
        "Remote setting \"next_interstitial_after_rewarded\" is 999999999, outside 0..86400; keeping 25"));
}

TEST_F(AnalyticsControllerTest, ABrokenSettingsFileIsAFailedFetch) {
    // A key given twice, nesting deeper than any settings file, a device instead of a file.
    for (const std::string& settings :
         {std::string(R"({"values": {"interstitial_timer": "10", "interstitial_timer": "20"}})"),
          R"({"values": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        Start(settings);
        EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 45);
        engine.Destroy(*object);
        engine.FinishFrame();
    }
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    // Start can only point at a file it writes, so its steps are repeated here by hand. This
    // device never reaches an end, so reading it to the end would keep the worker busy for good
    // and the wait below would hang.
    service().SetRemoteSettingsPath("/dev/zero");
    object = &engine.CreateGameObject("Services");
    object->AddComponent<AnalyticsController>();
    engine.Tick(clock);
    service().WaitForWorkers();  // returns: the device is not read
    engine.Tick(clock);
    EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 45);
}

TEST_F(AnalyticsControllerTest, FailedThrottledAndPendingFetchesKeepTheBuiltInValues) {
    struct Case {
        std::string settings;
        std::vector<std::string> lines;
    };
    // No file at all behaves like an explicit failure. "invalid" logs the general error without a
    // reason, and "pending" logs nothing and ignores the 5 it carries.
    const std::vector<Case> cases = {
        {"", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {R"({"fetch": "fail"})", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {R"({"fetch": "throttled", "throttled_until": 1700000060000})",
         {"Fetch encountered an error.", "Fetch throttled until 1700000060000"}},
        {R"({"fetch": "invalid"})", {"Fetch encountered an error."}},
        {R"({"fetch": "pending", "values": {"interstitial_timer": "5"}})", {}},
    };
    for (const Case& c : cases) {
        // Captures the lines of this case alone, since the fixture's own log gathers those of all
        // cases.
        LogCapture lines;
        AnalyticsController& controller = Start(c.settings);
        // True for each of these fetches: the flag depends on the dependencies, not on whether the
        // settings arrived.
        EXPECT_TRUE(controller.analyticsLoaded) << c.settings;
        EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 45) << c.settings;
        EXPECT_FLOAT_EQ(Config::NextInterstitialAfterRewarded(), 25) << c.settings;
        // The space after "Fetch" leaves out "Fetching data...", so only outcome messages are
        // compared.
        std::vector<std::string> fetch;
        for (const std::string& l : lines.Lines())
            if (l.rfind("Fetch ", 0) == 0 || l.rfind("Latest", 0) == 0) fetch.push_back(l);
        EXPECT_EQ(fetch, c.lines) << c.settings;
        engine.Destroy(*object);
        engine.FinishFrame();
    }
    // The pending fetch's step, should it ever run, says so and changes nothing.
    AnalyticsController& controller = Start(R"({"fetch": "pending"})");
    // A pending fetch never calls this step by itself, so it is called directly with a default
    // result, which counts as pending.
    controller.FetchComplete(AsyncResult<RemoteValues>{});
    EXPECT_TRUE(log.Contains("Latest Fetch call still pending."));
}

TEST_F(AnalyticsControllerTest, WithoutItsDependenciesAnalyticsStaysOffAndNothingIsSent) {
    service().SetDependencyOutcome(DependencyStatus::Unavailable);
    AnalyticsController& c = Start(R"({"values": {"interstitial_timer": "5"}})");
    EXPECT_FALSE(c.analyticsLoaded);
    EXPECT_FALSE(AnalyticsController::Ready());
    EXPECT_FLOAT_EQ(Config::InterstitialTimer(), 45);
    EXPECT_THAT(Lines(), ::testing::IsEmpty());
    EXPECT_TRUE(log.Contains("Could not resolve all analytics dependencies: Unavailable"));
    // Start-up may have recorded something already, so the count is compared before and after. The
    // two static calls must neither throw nor add an entry.
    const std::size_t before = service().Recorded().size();
    EXPECT_NO_THROW(AnalyticsController::LogEvent("level_restart", {{"level_id", std::int64_t{3}}}));
    EXPECT_NO_THROW(AnalyticsController::LogLevelStart(3));
    EXPECT_EQ(service().Recorded().size(), before);
}

// A fetch that ends as "invalid" is enough, since messaging does not wait for the settings. The
// sender appears in the log, but the token must not appear on any line.
TEST_F(AnalyticsControllerTest, MessagingNotificationsAreLoggedOnceReady) {
    Start(R"({"fetch": "invalid"})");
    service().DeliverToken("secret-token");
    service().DeliverMessage("news-sender");
    EXPECT_TRUE(log.Contains("Received a new message from: news-sender"));
    for (const std::string& l : log.Lines()) EXPECT_EQ(l.find("secret-token"), std::string::npos);
}

}  // namespace
}  // namespace bw::test
