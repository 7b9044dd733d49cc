/*
 * Runs the service's remote settings through fetch, activate and read, with a JSON file in a test
 * folder standing where a server's answer would be. A test sets defaults and the file's path,
 * starts FetchRemoteSettings and calls WaitForWorkers before it looks at the AsyncResult,
 * LastFetchInfo or the values, because the fetch ends on a worker thread. Fetched values stay
 * apart from the readable ones until ActivateFetched succeeds, and a key with no activated value
 * reads as its default.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/log/LogCapture.hpp"
#include "platform/TestFolder.hpp"
#include "platform/analytics/AnalyticsService.hpp"

namespace bw::test {
namespace {

// One integer and one floating default, so both kinds go through the conversion to text. The
// double 45.0 reads back as "45", which is what the failing rows of the first test expect.
const std::vector<std::pair<std::string, AnalyticsService::RemoteDefault>> kDefaults = {
    {"campaign_lives_to_resurrect", std::int64_t{1}},
    {"interstitial_timer", 45.0},
};

// Each row is one settings file, or none, with the state its fetch must leave behind. The "fail"
// and "pending" rows carry a value of "30" on purpose: if it leaked through, the timer would read
// "30" in place of the default "45".
TEST(AnalyticsRemoteSettingsTest, EachFetchOutcomeOfTheSettingsFile) {
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nothing: no settings file set
        // False in the pending row alone, where the result stays open although WaitForWorkers
        // returns.
        bool done;
        bool failed;
        // Compared as a whole, in the order status, reason, fetch time, end of throttling. The
        // first row's fetch_time of 1234 lands in the third place, the throttled row's 99000 in
        // the fourth.
        RemoteFetchInfo info;
        std::optional<std::string> timerAfterActivate;
        // Set for files that exist but cannot be understood. An answer that says "fail",
        // "throttled" or "invalid" is a regular outcome and stays quiet, and so does a missing
        // file.
        bool warns = false;
    };
    const Case cases[] = {
        {"ok with values",
         R"({"fetch": "ok", "fetch_time": 1234, "values": {"interstitial_timer": "30", "extra": "x"}})",
         true,
         false,
         {FetchStatus::Success, FetchFailureReason::None, 1234, 0},
         "30"},
        {"ok is the default, numbers taken as text",
         R"({"values": {"interstitial_timer": 60}})",
         true,
         false,
         {FetchStatus::Success, FetchFailureReason::None, 0, 0},
         "60"},
        {"fail",
         R"({"fetch": "fail", "values": {"interstitial_timer": "30"}})",
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Error, 0, 0},
         "45"},
        {"throttled",
         R"({"fetch": "throttled", "throttled_until": 99000})",
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Throttled, 0, 99000},
         "45"},
        {"invalid",
         R"({"fetch": "invalid"})",
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Invalid, 0, 0},
         "45"},
        {"pending never completes",
         R"({"fetch": "pending", "values": {"interstitial_timer": "30"}})",
         false,
         false,
         {FetchStatus::Pending, FetchFailureReason::None, 0, 0},
         "45"},
        {"no settings file",
         std::nullopt,
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Error, 0, 0},
         "45"},
        {"not JSON",
         R"({"fetch": )",
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Error, 0, 0},
         "45",
         true},
        {"unknown fetch word",
         R"({"fetch": "later"})",
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Error, 0, 0},
         "45",
         true},
        {"misspelt field",
         R"({"value": {"interstitial_timer": "30"}})",
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Error, 0, 0},
         "45",
         true},
        {"structured value",
         R"({"values": {"interstitial_timer": [30]}})",
         true,
         true,
         {FetchStatus::Failure, FetchFailureReason::Error, 0, 0},
         "45",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        AnalyticsService service;
        service.SetDefaults(kDefaults);
        // The row without a file leaves the path unset, so the fetch has nothing to read and fails
        // with the reason Error.
        if (c.file) service.SetRemoteSettingsPath(folder.Write("remote.json", *c.file));
        // Starts after the setup, so the captured lines come from the fetch and the reads that
        // follow it.
        const LogCapture log;
        int continuations = 0;

        AsyncResult<RemoteValues> result =
            service.FetchRemoteSettings(0, [&](const AsyncResult<RemoteValues>&) { ++continuations; });
        service.WaitForWorkers();

        EXPECT_EQ(result.IsDone(), c.done);
        EXPECT_EQ(result.Failed(), c.failed);
        // The continuation runs once for a failed fetch too; it is skipped just for the fetch that
        // never completes.
        EXPECT_EQ(continuations, c.done ? 1 : 0);
        EXPECT_EQ(service.LastFetchInfo(), c.info);
        // Has to come before the GetValue check, since that expects the value in force after the
        // attempt to activate.
        EXPECT_EQ(service.ActivateFetched(), c.info.status == FetchStatus::Success);
        EXPECT_EQ(service.GetValue("interstitial_timer"), c.timerAfterActivate);
        if (c.failed) {
            // A failed result keeps no values and throws from Get. The pending row is not failed,
            // so Get is not called on it.
            EXPECT_THROW(result.Get(), std::runtime_error);
        }
        if (c.warns) {
            // Stops the test here on a wrong count, because the next line reads the first entry.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find("remote.json"), std::string::npos) << log.Lines()[0];
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

// Three kinds of key are followed: one with a default and a remote value, one that exists remotely
// alone, and interstitial_timer, which the file leaves out.
TEST(AnalyticsRemoteSettingsTest, ValuesApplyOnlyAfterActivationAndMissingKeysReadAsDefaults) {
    TestFolder folder;
    AnalyticsService service;
    service.SetDefaults(kDefaults);
    service.SetRemoteSettingsPath(
        folder.Write("remote.json", R"({"values": {"campaign_lives_to_resurrect": "two", "new_key": "7"}})"));

    // Defaults read back as the service hands values over: text, whole floats without a fraction.
    EXPECT_EQ(service.GetValue("interstitial_timer"), "45");
    EXPECT_EQ(service.GetInt64("interstitial_timer"), 45);
    EXPECT_EQ(service.GetValue("new_key"), std::nullopt);
    // Nothing has been fetched yet, so there is nothing to activate.
    EXPECT_FALSE(service.ActivateFetched());

    AsyncResult<RemoteValues> result = service.FetchRemoteSettings();
    service.WaitForWorkers();
    ASSERT_TRUE(result.IsDone());
    // The result holds exactly what the file lists; defaults are not merged into it.
    EXPECT_EQ(result.Get(), (RemoteValues{{"campaign_lives_to_resurrect", "two"}, {"new_key", "7"}}));
    EXPECT_EQ(service.GetValue("new_key"), std::nullopt) << "fetched but not yet activated";

    EXPECT_TRUE(service.ActivateFetched());
    EXPECT_FALSE(service.ActivateFetched()) << "nothing new";
    EXPECT_EQ(service.GetValue("new_key"), "7");
    EXPECT_EQ(service.GetInt64("new_key"), 7);
    EXPECT_EQ(service.GetValue("campaign_lives_to_resurrect"), "two");
    // The activated "two" hides the default 1 even though it is no number. The integer read gives
    // nothing and does not fall back to the default.
    EXPECT_EQ(service.GetInt64("campaign_lives_to_resurrect"), std::nullopt);
    EXPECT_EQ(service.GetInt64("interstitial_timer"), 45) << "not on the server: the default";
    EXPECT_EQ(service.GetValue("unknown"), std::nullopt);
}

// The whole text must be one decimal number: a space, a unit, a fraction or a plus sign makes it
// no value. The largest 64-bit number is still read, and one more gives nothing instead of being
// clamped.
TEST(AnalyticsRemoteSettingsTest, Int64ReadsOnlyWholeDecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {{"60", 60},
                          {"-3", -3},
                          {"0", 0},
                          {"9223372036854775807", INT64_MAX},
                          {"9223372036854775808", std::nullopt},
                          {"45.5", std::nullopt},
                          {" 60", std::nullopt},
                          {"60s", std::nullopt},
                          {"+5", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        AnalyticsService service;
        // Text defaults reach the number parsing without any fetch.
        service.SetDefaults({{"k", std::string(c.text)}});
        EXPECT_EQ(service.GetInt64("k"), c.value) << '"' << c.text << '"';
    }
}

// The continuation calls back into the service from the worker. For that to work the fetch outcome
// must be stored before the continuation runs, and the calls must not block on anything the worker
// still holds.
TEST(AnalyticsRemoteSettingsTest, ContinuationRunsOnAWorkerAndCanActivateAndRead) {
    TestFolder folder;
    AnalyticsService service;
    service.SetDefaults(kDefaults);
    service.SetRemoteSettingsPath(folder.Write("remote.json", R"({"values": {"interstitial_timer": "60"}})"));
    const std::thread::id mainThread = std::this_thread::get_id();
    // A default-constructed id belongs to no thread, so a changed value later proves that the
    // continuation ran.
    std::thread::id continuedOn;
    std::optional<std::int64_t> timer;

    service.FetchRemoteSettings(0, [&](const AsyncResult<RemoteValues>& r) {
        continuedOn = std::this_thread::get_id();
        // The conditions are checked from left to right, so activation is tried only after a
        // successful fetch. If one of them is false, timer stays empty and the last check fails.
        if (!r.Failed() && service.LastFetchInfo().status == FetchStatus::Success &&
            service.ActivateFetched())
            timer = service.GetInt64("interstitial_timer");
    });
    // The lambda writes to local variables by reference, so they may be read only after this wait.
    service.WaitForWorkers();

    EXPECT_NE(continuedOn, std::thread::id());
    EXPECT_NE(continuedOn, mainThread);
    EXPECT_EQ(timer, 60);
}

TEST(AnalyticsRemoteSettingsTest, EachFetchReadsTheFileAnew) {
    TestFolder folder;
    AnalyticsService service;
    const auto path = folder.Write("remote.json", R"({"fetch": "throttled", "throttled_until": 5})");
    // The path is set once. The second fetch can succeed only by opening the file again, and the
    // earlier throttled answer must not hold it back.
    service.SetRemoteSettingsPath(path);
    service.FetchRemoteSettings();
    service.WaitForWorkers();
    EXPECT_EQ(service.LastFetchInfo().reason, FetchFailureReason::Throttled);

    folder.Write("remote.json", R"({"values": {"interstitial_timer": "20"}})");
    AsyncResult<RemoteValues> second = service.FetchRemoteSettings();
    service.WaitForWorkers();
    EXPECT_FALSE(second.Failed());
    EXPECT_EQ(service.LastFetchInfo().status, FetchStatus::Success);
    EXPECT_TRUE(service.ActivateFetched());
    // This test sets no defaults, so the 20 can come from the file alone.
    EXPECT_EQ(service.GetInt64("interstitial_timer"), 20);
}

}  // namespace
}  // namespace bw::test
