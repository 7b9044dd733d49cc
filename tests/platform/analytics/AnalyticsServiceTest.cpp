/*
 * Checks how the service logs events and how it becomes ready. An event that gets through goes to
 * three places that must agree: a file with one JSON object per line, the Recorded list and the
 * EventLogged listeners. CheckDependencies finishes on a worker, so the tests call WaitForWorkers
 * before they read its outcome. An event logged before readiness or with collection off is still
 * kept but marked as not accepted, while an injected fault throws before anything is kept.
 */
#include "platform/analytics/AnalyticsService.hpp"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"
#include "platform/TestFolder.hpp"

namespace bw::test {
namespace {

using Json = nlohmann::ordered_json;

// Relies on the check reporting Available when no outcome has been set. The ASSERT leaves just
// this helper, so after a failure the calling test carries on with a service that is not ready.
void MakeReady(AnalyticsService& service) {
    service.CheckDependencies();
    service.WaitForWorkers();
    ASSERT_TRUE(service.IsReady());
}

// No engine exists in this test, so the expected lines have no "time" member. The level helpers
// and LogEvent share one sequence, which runs from 1 to 4 here.
TEST(AnalyticsServiceTest, EventsGoToTheFileInOrderAndAreRecordedAndRaised) {
    TestFolder folder;
    AnalyticsService service;
    service.SetLogPath(folder / "nested/analytics.jsonl");  // folders are made on first write
    MakeReady(service);
    std::vector<AnalyticsEvent> raised;
    service.EventLogged.Add([&](const AnalyticsEvent& e) { raised.push_back(e); });

    service.LogLevelStart(3);
    service.LogEvent("coins_purchase", {{"pack", "small"}, {"coins", 500}, {"bonus", -1}});
    service.LogLevelEnd(3, "skipped");
    // An event without parameters still gets an empty "params" object in its line.
    service.LogEvent("resurrect");

    // Parameter order is the caller's, not alphabetical; numbers stay numbers.
    const std::vector<std::string> expected = {
        R"({"seq":1,"event":"level_start","params":{"level_id":3},"accepted":true})",
        R"({"seq":2,"event":"coins_purchase","params":{"pack":"small","coins":500,"bonus":-1},"accepted":true})",
        R"({"seq":3,"event":"level_end","params":{"level_id":3,"type":"skipped"},"accepted":true})",
        R"({"seq":4,"event":"resurrect","params":{},"accepted":true})",
    };
    const std::vector<std::string> lines = TestFolder::ReadLines(folder / "nested/analytics.jsonl");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Json::parse(lines[i]), Json::parse(expected[i])) << "line " << i;
        // Json keeps members in the order they were read, so the dumped texts differ when the
        // order does. Parsing both sides first removes differences in spacing.
        EXPECT_EQ(Json::parse(lines[i]).dump(), Json::parse(expected[i]).dump())
            << "member order, line " << i;
    }

    ASSERT_EQ(raised.size(), 4u);
    ASSERT_EQ(service.Recorded().size(), 4u);
    for (std::size_t i = 0; i < raised.size(); ++i) {
        EXPECT_EQ(raised[i].ToJson(), service.Recorded()[i].ToJson());
        EXPECT_EQ(raised[i].ToJson().dump(), Json::parse(expected[i]).dump());
    }
    // The third event, from LogLevelEnd(3, "skipped"): the level stays a number and the way it
    // ended follows as text.
    const AnalyticsEvent& end = service.Recorded()[2];
    EXPECT_EQ(end.name, AnalyticsService::kLevelEnd);
    EXPECT_EQ(end.params, (std::vector<AnalyticsParam>{{"level_id", 3}, {"type", "skipped"}}));
}

// The service is never handed the engine, so it has to find the running one by itself when the
// event is logged.
TEST(AnalyticsServiceTest, EventsCarryTheGameTimeWhileAnEngineRuns) {
    AnalyticsService service;
    MakeReady(service);
    Engine engine;
    // 30 ticks of 1/60 second make 0.5 seconds. The steps are rounded doubles, hence the
    // comparison with a tolerance.
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
    service.LogLevelStart(1);
    // Guards the next line, which dereferences the optional time.
    ASSERT_TRUE(service.Recorded().at(0).time.has_value());
    EXPECT_NEAR(*service.Recorded()[0].time, 0.5, 1e-9);
    EXPECT_NEAR(service.Recorded()[0].ToJson().at("time").get<double>(), 0.5, 1e-9);
}

TEST(AnalyticsServiceTest, RequestsBeforeReadinessOrWithCollectionOffAreRecordedAsNotAccepted) {
    struct Case {
        const char* what;
        std::optional<DependencyStatus> check;  // nothing: no check made
        bool collection;
        bool accepted;
    };
    // A check that ends in Unavailable or Error counts the same as no check at all. The last row
    // tells refusing apart from warning: the event is not accepted, yet nothing is logged.
    const Case cases[] = {
        {"no check yet", std::nullopt, true, false},
        {"check reported unavailable", DependencyStatus::Unavailable, true, false},
        {"check went wrong", DependencyStatus::Error, true, false},
        {"available", DependencyStatus::Available, true, true},
        {"available, collection off", DependencyStatus::Available, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        AnalyticsService service;
        service.SetLogPath(folder / "a.jsonl");
        service.SetCollectionEnabled(c.collection);
        // The outcome has to be set before the check starts, since the check is what reports it.
        if (c.check) {
            service.SetDependencyOutcome(*c.check);
            service.CheckDependencies();
            service.WaitForWorkers();
        }
        // Starts after the check, so just the lines caused by LogEvent are counted.
        const LogCapture log;
        service.LogEvent("hero_purchase", {{"hero", 2}});

        ASSERT_EQ(service.Recorded().size(), 1u);
        EXPECT_EQ(service.Recorded()[0].accepted, c.accepted);
        const std::vector<std::string> lines = TestFolder::ReadLines(folder / "a.jsonl");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Json::parse(lines[0]).at("accepted"), c.accepted);
        // Only logging before readiness is misuse worth a warning.
        EXPECT_EQ(log.Lines().size(), c.check == DependencyStatus::Available ? 0u : 1u);
    }
}

// Each row makes its call twice. A one-time fault throws on attempt 0 and lets attempt 1 through,
// leaving one event; a standing fault throws both times and leaves none.
TEST(AnalyticsServiceTest, InjectedFaultsThrowBeforeAnythingIsRecorded) {
    struct Case {
        const char* what;
        bool once;  // FailNextLog rather than SetThrowOnLog
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*call)(AnalyticsService&);
    };
    const Case cases[] = {
        {"next LogEvent", true,
         [](AnalyticsService& s) {
             s.LogEvent("x", {{"n", 1}});
         }},
        {"next level start", true, [](AnalyticsService& s) { s.LogLevelStart(4); }},
        {"every level end", false, [](AnalyticsService& s) { s.LogLevelEnd(4, "completed"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        AnalyticsService service;
        service.SetLogPath(folder / "a.jsonl");
        MakeReady(service);
        int raised = 0;
        service.EventLogged.Add([&](const AnalyticsEvent&) { ++raised; });
        if (c.once) {
            service.FailNextLog("disk full");
        } else {
            service.SetThrowOnLog("disk full");
        }

        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool shouldThrow = !c.once || attempt == 0;
            try {
                c.call(service);
                // Reached only when the call returned, so it fails if a throw was due.
                EXPECT_FALSE(shouldThrow) << "attempt " << attempt;
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(shouldThrow) << "attempt " << attempt;
                EXPECT_STREQ(e.what(), "disk full");
            }
        }
        const std::size_t written = c.once ? 1 : 0;
        EXPECT_EQ(service.Recorded().size(), written);
        EXPECT_EQ(TestFolder::ReadLines(folder / "a.jsonl").size(), written);
        EXPECT_EQ(raised, static_cast<int>(written));
        // The failed request took no sequence number.
        if (written == 1) {
            EXPECT_EQ(service.Recorded()[0].sequence, 1u);
        }

        // An empty optional lifts the standing fault, after which logging works again on the same
        // service.
        service.SetThrowOnLog(std::nullopt);
        EXPECT_NO_THROW(service.LogEvent("after"));
    }
}

// Unavailable and Error are answers of the check and not failures of the result, so Failed stays
// false and Get returns them.
TEST(AnalyticsServiceTest, DependencyCheckCompletesOnAWorkerAndIsSeenOnTheMainThread) {
    for (DependencyStatus outcome :
         {DependencyStatus::Available, DependencyStatus::Unavailable, DependencyStatus::Error}) {
        SCOPED_TRACE(std::string(ToString(outcome)));
        AnalyticsService service;
        service.SetDependencyOutcome(outcome);
        const std::thread::id mainThread = std::this_thread::get_id();
        std::thread::id continuedOn;
        bool doneInContinuation = false;
        bool readyInContinuation = false;

        AsyncResult<DependencyStatus> result =
            service.CheckDependencies([&](const AsyncResult<DependencyStatus>& r) {
                continuedOn = std::this_thread::get_id();
                // Both flags are taken inside the continuation: the result must already be
                // complete and the readiness already updated when it runs, so that a handler can
                // start logging at once.
                doneInContinuation = r.IsDone();
                readyInContinuation = service.IsReady();
            });
        service.WaitForWorkers();

        // Differs from the id of no thread, which shows that the continuation ran at all; the next
        // check shows that it ran elsewhere.
        EXPECT_NE(continuedOn, std::thread::id());
        EXPECT_NE(continuedOn, mainThread);
        EXPECT_TRUE(doneInContinuation);
        ASSERT_TRUE(result.IsDone());
        EXPECT_FALSE(result.Failed());
        EXPECT_EQ(result.Get(), outcome);
        EXPECT_EQ(service.IsReady(), outcome == DependencyStatus::Available);
        EXPECT_EQ(readyInContinuation, outcome == DependencyStatus::Available);
    }
}

// An exception that leaves a thread's function ends the whole process, so the worker has to catch
// it. The check itself still counts as done, and the message ends up in the log as an error.
TEST(AnalyticsServiceTest, ThrowingContinuationIsLoggedAndDoesNotEscapeTheWorker) {
    AnalyticsService service;
    const LogCapture log;
    auto result = service.CheckDependencies(
        [](const AsyncResult<DependencyStatus>&) { throw std::runtime_error("bad handler"); });
    service.WaitForWorkers();
    EXPECT_TRUE(result.IsDone());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, DebugLog::Level::Error);
    EXPECT_NE(log.Entries()[0].text.find("bad handler"), std::string::npos);
}

TEST(AnalyticsServiceTest, UnwritableLogFileWarnsOnceAndKeepsRecordingInMemory) {
    TestFolder folder;
    // A regular file takes the name the log's folder would need, so that folder cannot be made and
    // the write fails.
    folder.Write("blocker", "a file where a folder should be");
    AnalyticsService service;
    service.SetLogPath(folder / "blocker/analytics.jsonl");
    MakeReady(service);
    const LogCapture log;
    service.LogLevelStart(1);
    service.LogLevelStart(2);
    EXPECT_EQ(service.Recorded().size(), 2u);
    // Two events fail to reach the file but cause one warning, so a bad path does not flood the
    // log.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace bw::test
