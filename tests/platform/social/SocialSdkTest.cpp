/*
 * Tests a social SDK whose initialisation ends on the main thread. Initialize records the call and
 * puts its completion in the MainThreadQueue; Pump then updates IsInitialized and runs the
 * callback. Other calls made before that are recorded as not accepted and cause a warning. A call
 * that gets through appears alike in the log file, in Recorded and in the CallMade event, while an
 * injected fault stops it before any of these.
 */
#include "platform/social/SocialSdk.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.hpp"
#include "platform/TestFolder.hpp"

namespace bw::test {
namespace {

using Json = nlohmann::ordered_json;

TEST(SocialSdkTest, InitialisationCompletesOnlyWhenTheQueueIsPumped) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "succeeds" : "fails");
        // Made before the SDK and therefore destroyed after it, so the reference given to the SDK
        // stays valid.
        MainThreadQueue queue;
        SocialSdk sdk(queue);
        sdk.SetInitOutcome(succeeds);
        int calls = 0;
        bool initializedInCallback = false;

        sdk.Initialize([&] {
            ++calls;
            // Read inside the callback to show that the state is updated before the callback runs.
            initializedInCallback = sdk.IsInitialized();
        });
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(sdk.IsInitialized());

        queue.Pump();
        EXPECT_EQ(calls, 1);
        // The callback also comes after a failed initialisation and gets no argument, so the
        // caller has to ask IsInitialized how it went.
        EXPECT_EQ(initializedInCallback, succeeds);
        EXPECT_EQ(sdk.IsInitialized(), succeeds);
        // A second pump must not deliver the same callback again.
        queue.Pump();
        EXPECT_EQ(calls, 1);
    }
}

// Once reached, the initialised state survives a later attempt that fails. The empty callbacks
// also show that a caller may pass none.
TEST(SocialSdkTest, FailedRetryKeepsAnEarlierSuccess) {
    MainThreadQueue queue;
    SocialSdk sdk(queue);
    sdk.Initialize({});
    queue.Pump();
    sdk.SetInitOutcome(false);
    sdk.Initialize({});
    queue.Pump();
    EXPECT_TRUE(sdk.IsInitialized());
}

// Initialize is accepted at once, but the calls after it are not until the queue has been pumped.
// That is why the first ActivateApp is refused and the second, after Pump, is accepted.
TEST(SocialSdkTest, EveryCallIsWrittenRecordedAndRaisedAndEarlyCallsAreNotAccepted) {
    TestFolder folder;
    MainThreadQueue queue;
    SocialSdk sdk(queue);
    sdk.SetLogPath(folder / "social.jsonl");
    std::vector<Json> raised;
    sdk.CallMade.Add([&](const SocialCall& call) { raised.push_back(call.ToJson()); });
    const LogCapture log;

    sdk.LogAppEvent("too_early");
    sdk.Initialize({});
    sdk.ActivateApp();  // still not initialised: the callback has not been delivered
    queue.Pump();
    sdk.ActivateApp();
    sdk.LogAppEvent("campaign_lvl_1_completed");

    const std::vector<std::string> expected = {
        R"({"seq":1,"call":"LogAppEvent","name":"too_early","accepted":false})",
        R"({"seq":2,"call":"Initialize","accepted":true})",
        R"({"seq":3,"call":"ActivateApp","accepted":false})",
        R"({"seq":4,"call":"ActivateApp","accepted":true})",
        R"({"seq":5,"call":"LogAppEvent","name":"campaign_lvl_1_completed","accepted":true})",
    };
    const std::vector<std::string> lines = TestFolder::ReadLines(folder / "social.jsonl");
    ASSERT_EQ(lines.size(), expected.size());
    ASSERT_EQ(raised.size(), expected.size());
    ASSERT_EQ(sdk.Recorded().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string want = Json::parse(expected[i]).dump();
        EXPECT_EQ(Json::parse(lines[i]).dump(), want) << "file line " << i;
        EXPECT_EQ(raised[i].dump(), want) << "raised " << i;
        EXPECT_EQ(sdk.Recorded()[i].ToJson().dump(), want) << "recorded " << i;
    }
    // These are the calls with sequence numbers 1 and 3. Initialize is itself made before
    // readiness but does not count as early.
    EXPECT_EQ(log.Lines().size(), 2u) << "one warning per early call";
}

// The fault must strike before the first side effect, so each place where a call could leave a
// trace is checked to be empty.
TEST(SocialSdkTest, InjectedFaultsThrowBeforeAnythingIsRecordedOrQueued) {
    struct Case {
        const char* what;
        bool once;
        void (*call)(SocialSdk&);
    };
    const Case cases[] = {
        {"next Initialize", true, [](SocialSdk& s) { s.Initialize({}); }},
        {"next ActivateApp", true, [](SocialSdk& s) { s.ActivateApp(); }},
        {"every LogAppEvent", false, [](SocialSdk& s) { s.LogAppEvent("e"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        MainThreadQueue queue;
        SocialSdk sdk(queue);
        sdk.SetLogPath(folder / "social.jsonl");
        int raised = 0;
        sdk.CallMade.Add([&](const SocialCall&) { ++raised; });
        if (c.once) {
            sdk.FailNextCall("sdk crashed");
        } else {
            sdk.SetThrowOnCall("sdk crashed");
        }

        try {
            c.call(sdk);
            ADD_FAILURE() << "did not throw";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "sdk crashed");
        }
        EXPECT_TRUE(sdk.Recorded().empty());
        EXPECT_EQ(raised, 0);
        // Matters for the Initialize row: a completion left in the queue would later initialise
        // the SDK although the call had thrown.
        EXPECT_EQ(queue.Pending(), 0u);
        EXPECT_FALSE(std::filesystem::exists(folder / "social.jsonl"));
        EXPECT_FALSE(sdk.IsInitialized());

        if (c.once) {
            // A one-time fault is used up by the throw, so the same call now succeeds and is the
            // first one recorded.
            EXPECT_NO_THROW(c.call(sdk));
            EXPECT_EQ(sdk.Recorded().size(), 1u);
        } else {
            EXPECT_THROW(c.call(sdk), std::runtime_error);
        }
    }
}

// The queue outlives the SDK here, so the queued completion must notice that its SDK is gone
// before it touches it or the callback.
TEST(SocialSdkTest, CallbackPumpedAfterTheSdkIsGoneDoesNothing) {
    MainThreadQueue queue;
    bool called = false;
    {
        SocialSdk sdk(queue);
        sdk.Initialize([&] { called = true; });
    }
    // The entry is still taken out and counted as one; it just has no effect.
    EXPECT_EQ(queue.Pump(), 1u);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace bw::test
