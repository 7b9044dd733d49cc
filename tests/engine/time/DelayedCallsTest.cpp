/*
 * Checks work that the engine puts off: operations scheduled with Invoke, and routines that wait
 * for game time or for an AsyncResult. The fixture ticks an Engine by hand, and a Recorder
 * component writes the operations it runs to the Journal. That journal is shared by the tests and
 * by separate engines, so it is cleared before a stretch is measured. With 1/60 s frames, a delay
 * turns into a predictable frame number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/object/Engine.hpp"
#include "engine/object/Recorder.hpp"
#include "engine/time/AsyncResult.hpp"
#include "engine/time/ManualClock.hpp"
#include "engine/time/Routine.hpp"
#include "engine/time/WaitCondition.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;

// The journal without lifecycle lines: only the operations called by name.
std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& line : Journal::Lines())
        if (line.find(".Ping") != std::string::npos || line.find(".Say") != std::string::npos)
            out.push_back(line);
    return out;
}

class DelayedCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::Register();
        recorder = &engine.CreateGameObject("a").AddComponent<Recorder>();
        // Frame logging is off and the journal is cleared last, so a test starts without lines
        // left by the setup or by an earlier test.
        recorder->logFrames = false;
        Journal::Clear();
    }
    // Ticks 1/60 s frames until the journal gets a line; returns the frame number (1-based) or -1.
    int FramesUntilNote(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Tick(clock);
            if (!Calls().empty()) return frame;
        }
        return -1;
    }

    Engine engine;
    ManualClock clock;
    Recorder* recorder = nullptr;
};

// A call never runs inside Invoke: even delay 0 waits for frame 1. A due time met exactly counts,
// so 1/60 runs on frame 1, while 0.02 s is 1.2 frames and runs on frame 2.
TEST_F(DelayedCallsTest, RunsOnTheFirstFrameAtOrPastItsDueTime) {
    struct Case {
        double delay;
        int frame;
    };
    for (const Case c :
         {Case{0.0, 1}, Case{1.0 / 60, 1}, Case{0.02, 2}, Case{0.5, 30}, Case{1.0, 60}, Case{10.0, 600}}) {
        Engine fresh;
        ManualClock freshClock;
        auto& r = fresh.CreateGameObject("a").AddComponent<Recorder>();
        r.logFrames = false;
        Journal::Clear();
        r.Invoke("Ping", c.delay);
        int frame = -1;
        // The limit of 700 leaves room beyond the longest case, 600 frames, so a late call shows
        // its real frame instead of -1.
        for (int f = 1; f <= 700 && frame < 0; ++f) {
            fresh.Tick(freshClock);
            if (!Calls().empty()) frame = f;
        }
        EXPECT_EQ(frame, c.frame) << "delay " << c.delay;
    }
}

// "late" is scheduled first but due last, at frame 18. The other two share frame 6 and keep the
// order in which they were scheduled.
TEST_F(DelayedCallsTest, DueOrderThenSchedulingOrder) {
    recorder->Invoke("Say", 0.3, std::string("late"));
    recorder->Invoke("Say", 0.1, std::string("first"));
    recorder->Invoke("Say", 0.1, std::string("second"));
    for (int i = 0; i < 30; ++i) engine.Tick(clock);
    EXPECT_THAT(Calls(), ElementsAre("a.Say first", "a.Say second", "a.Say late"));
}

TEST_F(DelayedCallsTest, RunsWhileInactiveAndIsDroppedOnlyByDestroy) {
    recorder->Invoke("Ping", 0.1);
    recorder->GetGameObject().SetActive(false);
    Journal::Clear();
    // 0.1 s is 6 frames; being inactive neither delays nor cancels the call.
    EXPECT_EQ(FramesUntilNote(10), 6);

    recorder->GetGameObject().SetActive(true);
    recorder->Invoke("Ping", 0.1);
    engine.Destroy(recorder->GetGameObject());
    Journal::Clear();
    // 20 frames go well past the due frame 6, so an empty journal means the call was dropped, and
    // Pending shows that it left the queue as well.
    for (int i = 0; i < 20; ++i) engine.Tick(clock);
    EXPECT_THAT(Calls(), ElementsAre());
    EXPECT_EQ(engine.Scheduler().Pending(), 0u);
}

TEST_F(DelayedCallsTest, UnknownOperationIsAProgrammingError) {
    EXPECT_THROW(recorder->Invoke("NoSuchOperation", 1), std::logic_error);
    // A member function that was never registered as an operation: nothing is scheduled.
    EXPECT_THROW(recorder->Invoke(&Recorder::Unlisted, 1), std::logic_error);
    EXPECT_EQ(engine.Scheduler().Pending(), 0u);
}

TEST_F(DelayedCallsTest, AMemberFunctionIsTheSameDelayedCallAsItsRegisteredName) {
    recorder->Invoke(&Recorder::Ping, 0.1);
    recorder->Invoke("Say", 0.1, std::string("after"));
    recorder->Invoke(&Recorder::Ping, 0.04);
    // 0.04 s is 2.4 frames, so the Ping scheduled last runs first, on frame 3. The other two are
    // due on frame 6, in scheduling order.
    EXPECT_EQ(FramesUntilNote(10), 3);
    for (int i = 0; i < 10; ++i) engine.Tick(clock);
    EXPECT_THAT(Calls(), ElementsAre("a.Ping", "a.Ping", "a.Say after"));
}

// A routine waiting in game time and then on a result completed by another thread.
class Waiter : public Behaviour {
public:
    // A member, so that the test can complete it from outside while Run is suspended on it.
    AsyncResult<int> result;
    std::vector<std::string> steps;
    Routine Run() {
        steps.push_back("begin");
        co_await WaitForSeconds(0.5);
        steps.push_back("waited");
        int value = co_await result;
        steps.push_back("got " + std::to_string(value));
    }
};

TEST_F(DelayedCallsTest, RoutineWaitsForTimeAndForAnAsyncResult) {
    auto& w = engine.CreateGameObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Run());
    EXPECT_THAT(w.steps, ElementsAre("begin"));
    // 0.5 s is 30 frames: 29 must leave the routine waiting and the next one resumes it.
    for (int i = 0; i < 29; ++i) engine.Tick(clock);
    EXPECT_THAT(w.steps, ElementsAre("begin"));
    engine.Tick(clock);
    EXPECT_THAT(w.steps, ElementsAre("begin", "waited"));
    for (int i = 0; i < 5; ++i) engine.Tick(clock);
    std::thread worker([&] { w.result.Complete(42); });
    // Joining first makes sure Complete has returned, so the size check below shows that
    // completing did not run the routine on the worker thread.
    worker.join();
    EXPECT_EQ(w.steps.size(), 2u);  // resumes on the main thread, on the next frame
    engine.Tick(clock);
    EXPECT_THAT(w.steps, ElementsAre("begin", "waited", "got 42"));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(DelayedCallsTest, RoutineEndsWithItsOwner) {
    auto& w = engine.CreateGameObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Run());
    EXPECT_EQ(engine.Routines().Count(), 1u);
    engine.Destroy(w.GetGameObject());
    // Two frames are far less than the 0.5 s wait, and the result is never completed, so the count
    // can only drop because the owner is gone.
    engine.Tick(clock);
    engine.Tick(clock);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(DelayedCallsTest, FailedAsyncResultRaisesInsideTheRoutine) {
    struct Catcher : Behaviour {
        AsyncResult<int> result;
        std::string caught;
        Routine Run() {
            try {
                co_await result;
            } catch (const std::runtime_error& e) {
                caught = e.what();
            }
        }
    };
    auto& c = engine.CreateGameObject("c").AddComponent<Catcher>();
    c.StartRoutine(c.Run());
    // The routine is already suspended on the result here; the failure reaches it as a
    // std::runtime_error thrown from the co_await, with the message kept.
    c.result.Fail("review flow unavailable");
    engine.Tick(clock);
    EXPECT_EQ(c.caught, "review flow unavailable");
}

}  // namespace
}  // namespace bw::test
