/*
 * Runs an Animator inside a real Engine and checks its current state, state time, delivered events
 * and logged errors against exact frame numbers. Controllers are written as JSON in the tests,
 * parsed, and given to an object that also carries an EventReceiver, which notes the events called
 * on it. A parameter set between frames is acted on by the next tick, so the tests set a value,
 * run some frames and then read the state. Captured errors are counted as well as read, so an
 * unexpected extra message fails the tests that look at them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/EventReceiver.hpp"
#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Malformed JSON makes nlohmann's parse throw, so a slip in a test's controller fails that test at
// once. ordered_json keeps object keys in the order they are written.
std::shared_ptr<const AnimatorController> Parse(const char* json) {
    return std::make_shared<const AnimatorController>(
        AnimatorController::Parse(nlohmann::ordered_json::parse(json), "test.json"));
}

// A walking, jumping character: the bool and trigger paths and an exit-time return.
constexpr const char* kCharacter = R"({
  "parameters": { "Moving": false, "Hidden": true },
  "triggers": ["Jump", "Wave"],
  "states": [
    { "name": "Idle", "length": 1, "loop": true },
    { "name": "Walk", "clip": "walk_cycle", "length": 0.8, "loop": true },
    { "name": "Jump", "length": 0.5 },
    { "name": "Greet", "length": 0.4 }
  ],
  "transitions": [
    { "from": "Idle", "to": "Walk", "conditions": [ { "bool": "Moving" } ] },
    { "from": "Walk", "to": "Idle", "conditions": [ { "bool": "Moving", "equals": false } ] },
    { "from": "*", "to": "Jump", "conditions": [ { "trigger": "Jump" } ] },
    { "from": "Jump", "to": "Idle", "exitTime": true },
    { "from": "Walk", "to": "Greet", "conditions": [ { "trigger": "Wave" } ] },
    { "from": "Greet", "to": "Walk", "exitTime": true }
  ]
})";

// GoogleTest builds a new fixture for each test, so the engine, the captured log and the receiver
// start afresh, while the component registration made in SetUp lasts for the whole process.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { EventReceiver::Register(); }

    // The receiver is added before the controller is set, because binding the controller already
    // looks for behaviours that can take its events: BindingReportsEventsNoBehaviourCanTake reads
    // the resulting errors without running a frame. The returned reference belongs to the
    // fixture's engine and is good only as long as that object lives.
    Animator& Make(const char* json) {
        GameObject& object = engine.CreateGameObject("hero");
        receiver = &object.AddComponent<EventReceiver>();
        Animator& animator = object.AddComponent<Animator>();
        animator.SetController(Parse(json));
        return animator;
    }
    // A tick of this clock is 1/60 s, so 30 frames make half a second. Frame numbers run on over
    // several calls in one test.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(clock);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.level == DebugLog::Level::Error) out.push_back(e.text);
        return out;
    }

    // Members are destroyed in reverse order, so the log capture ends before the engine is torn
    // down.
    Engine engine;
    ManualClock clock;
    LogCapture log;
    EventReceiver* receiver = nullptr;
};

// Frame counts follow from the lengths in kCharacter: Greet lasts 0.4 s, which is 24 frames, and
// Jump 0.5 s, which is 30. A state is entered at time 0, so the count starts on the frame after
// the transition.
TEST_F(AnimatorTest, FollowsBoolsTriggersAndExitTimes) {
    Animator& animator = Make(kCharacter);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
        const char* state;
    };
    // The steps share one animator and each starts where the last one ended, so their order
    // matters. At most one transition is taken per frame: with Wave waiting and Moving switched
    // on, the first of the two frames goes Idle to Walk and the second Walk to Greet. In the same
    // way the end of the jump rests in Idle for one frame before Walk follows.
    const std::vector<Step> steps = {
        {"a bool that no transition wants changes nothing", [&] { animator.SetBool("Hidden", false); }, 5,
         "Idle"},
        {"Moving takes Idle to Walk", [&] { animator.SetBool("Moving", true); }, 1, "Walk"},
        {"Moving off takes Walk back to Idle", [&] { animator.SetBool("Moving", false); }, 1, "Idle"},
        {"a trigger with no transition from here waits", [&] { animator.SetTrigger("Wave"); }, 3, "Idle"},
        {"...and fires once a transition can use it", [&] { animator.SetBool("Moving", true); }, 2, "Greet"},
        {"the trigger was used up: back to Walk after 0.4 s", [] {}, 24, "Walk"},
        {"a trigger from any state", [&] { animator.SetTrigger("Jump"); }, 1, "Jump"},
        {"the jump is not over after 29 frames", [] {}, 29, "Jump"},
        {"exit time: the 30th frame ends the 0.5 s clip", [] {}, 1, "Idle"},
        {"the Jump trigger was used, so no second jump; Moving still on", [] {}, 1, "Walk"},
    };
    for (const Step& step : steps) {
        step.act();
        Frames(step.frames);
        EXPECT_EQ(animator.CurrentState(), step.state) << step.what;
        // Walk is the one state here whose clip has a name of its own, so this shows that the clip
        // is reported apart from the state name.
        if (animator.IsInState("Walk")) {
            EXPECT_EQ(animator.CurrentClip(), "walk_cycle");
        }
    }
    // The names used in the steps all exist and are of the right kind, and a trigger that has to
    // wait is no error.
    EXPECT_TRUE(Errors().empty());
}

// The "*" transition also matches while Jump is already running. A second trigger therefore enters
// Jump again at time 0, but just once, since taking the transition uses the trigger up.
TEST_F(AnimatorTest, AnyStateTriggerRestartsTheCurrentStateOnce) {
    Animator& animator = Make(kCharacter);
    animator.SetTrigger("Jump");
    Frames(1);
    Frames(10);
    // The frame that enters Jump leaves its time at 0, so the ten frames after it give 10/60 s and
    // not 11/60.
    EXPECT_NEAR(animator.StateTime(), 10.0 / 60, 1e-9);
    animator.SetTrigger("Jump");
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Jump");
    EXPECT_DOUBLE_EQ(animator.StateTime(), 0);  // entered anew this frame
    // If the trigger were still set, this frame would restart Jump and the time would read 0
    // again.
    Frames(1);
    EXPECT_NEAR(animator.StateTime(), 1.0 / 60, 1e-9);
}

// Both transitions become possible on the same frame. Alert wins although its transition is
// written second, because "*" transitions are looked at before those of the current state.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndABoolAloneDoesNotRestartTheirTarget) {
    Animator& animator = Make(R"({
      "parameters": { "Seen": false },
      "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Walk", "length": 1, "loop": true },
                  { "name": "Alert", "length": 1, "loop": true } ],
      "transitions": [
        { "from": "Idle", "to": "Walk", "conditions": [ { "bool": "Seen" } ] },
        { "from": "*", "to": "Alert", "conditions": [ { "bool": "Seen" } ] } ]
    })");
    animator.SetBool("Seen", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Alert");
    Frames(10);
    EXPECT_EQ(animator.CurrentState(), "Alert");
    // Seen stays true, so the "*" transition matches on each of these frames. Ten frames of state
    // time show that Alert was left running and was not entered again each time.
    EXPECT_NEAR(animator.StateTime(), 10.0 / 60, 1e-9);
}

// Both states carry the same event at the middle of a one-second clip and differ in looping alone.
// Loop is listed first and is therefore the state an animator starts in.
constexpr const char* kTimeline = R"({
  "states": [
    { "name": "Loop", "length": 1, "loop": true, "events": [ { "time": 0.5, "operation": "Hit" } ] },
    { "name": "Once", "length": 1, "events": [ { "time": 0.5, "operation": "Hit" } ] }
  ]
})";

// An event is due on the first frame whose state time reaches or passes its own time, whatever the
// frame length, and again on each further pass of a loop.
TEST_F(AnimatorTest, EventFiresOnTheFirstFrameAtOrPastItsTimeOncePerPass) {
    struct Case {
        const char* state;
        double step;
        int frames;
        std::vector<std::int64_t> hitFrames;
    };
    // Worked through for steps of 0.3 s: frame 2 stands at 0.6 and passes 0.5, frame 5 at 1.5
    // meets the second pass exactly, and frame 9 at 2.7 is the first beyond 2.5. The state that
    // does not loop gives a single hit, however long it is left running.
    const Case cases[] = {
        // 30 frames of 1/60 s sum to a hair under 0.5: still the 30th frame.
        {"Loop", 1.0 / 60, 160, {30, 90, 150}},
        {"Loop", 0.25, 11, {2, 6, 10}},
        {"Loop", 0.3, 10, {2, 5, 9}},
        // One long frame passes the event twice.
        {"Loop", 2.2, 1, {1, 1}},
        {"Once", 1.0 / 60, 200, {30}},
        {"Once", 5.0, 2, {1}},
    };
    for (const Case& c : cases) {
        // A new engine per case restarts the frame count, so hitFrames can be counted from 1. The
        // fixture's own engine and clock are not used here.
        Engine fresh;
        GameObject& object = fresh.CreateGameObject("hero");
        auto& events = object.AddComponent<EventReceiver>();
        auto& animator = object.AddComponent<Animator>();
        animator.SetController(Parse(kTimeline));
        animator.Play(c.state);
        for (int i = 0; i < c.frames; ++i) fresh.Tick(c.step);
        EXPECT_THAT(events.FramesOf("Hit"), ElementsAreArray(c.hitFrames)) << c.state << " step " << c.step;
    }
}

// The events are listed out of order on purpose of the check: they must arrive by time, and those
// with equal times in the order written, so "second" comes before Count at 0.2 s. The number 2
// also has to be accepted for an operation that takes a float.
TEST_F(AnimatorTest, EventsCallOperationsByNameWithTheirArgumentsInTimeOrder) {
    Animator& animator = Make(R"({
      "states": [ { "name": "Talk", "length": 1, "events": [
        { "time": 0.2, "operation": "Note", "argument": "second" },
        { "time": 0.1, "operation": "Note", "argument": "first" },
        { "time": 0.2, "operation": "Count", "argument": 3 },
        { "time": 0.3, "operation": "Scale", "argument": 2 },
        { "time": 0.3, "operation": "Scale", "argument": 0.5 } ] } ]
    })");
    Frames(30);
    // At 60 frames a second, 0.1 s falls on frame 6, 0.2 s on frame 12 and 0.3 s on frame 18.
    EXPECT_THAT(receiver->calls, ElementsAre("Note(first)@6", "Note(second)@12", "Count(3)@12",
                                             "Scale(2.00)@18", "Scale(0.50)@18"));
    EXPECT_TRUE(Errors().empty());
    (void)animator;
}

// Interrupt calls Play from inside event delivery. Hit is due at the same moment in state A, but
// must be dropped because A is no longer the current state.
TEST_F(AnimatorTest, AnEventThatChangesStateEndsTheOldPass) {
    Animator& animator = Make(R"({
      "states": [
        { "name": "A", "length": 1, "events": [
          { "time": 0.1, "operation": "Interrupt", "argument": "B" },
          { "time": 0.1, "operation": "Hit" } ] },
        { "name": "B", "length": 1, "loop": true } ]
    })");
    Frames(10);
    EXPECT_EQ(animator.CurrentState(), "B");
    EXPECT_THAT(receiver->calls, ElementsAre("Interrupt(B)@6"));
    // B is entered on frame 6 at time 0, which leaves four of the ten frames to run in it.
    EXPECT_NEAR(animator.StateTime(), 4.0 / 60, 1e-9);
}

TEST_F(AnimatorTest, RebindGoesBackToTheDefaultStateAndParameterDefaults) {
    Animator& animator = Make(kCharacter);
    animator.SetBool("Moving", true);
    animator.SetBool("Hidden", false);
    Frames(20);
    ASSERT_EQ(animator.CurrentState(), "Walk");
    // No frame runs between this and Rebind, so the trigger is still waiting when Rebind is
    // called.
    animator.SetTrigger("Wave");

    animator.Rebind();
    // Rebind takes effect at once: state, time and parameters are read here before another tick.
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_DOUBLE_EQ(animator.StateTime(), 0);
    EXPECT_FALSE(animator.GetBool("Moving"));
    EXPECT_TRUE(animator.GetBool("Hidden"));
    animator.SetBool("Moving", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Walk");
    // Walk has a transition to Greet on Wave, so a trigger left over from before would show on
    // this second frame.
    Frames(1);
    EXPECT_EQ(animator.CurrentState(), "Walk") << "the Wave trigger set before Rebind must be gone";
}

// StateTime goes on counting over the loops and reads 1.5 here, while NormalizedTime gives the
// place within the current pass, 0.5. Without looping, 1.5 s in a one-second clip stays at 1.0.
TEST_F(AnimatorTest, NormalizedTimeWrapsForLoopsAndHoldsAtTheEndOtherwise) {
    Animator& animator = Make(kTimeline);
    Frames(90);  // 1.5 s into a 1 s loop
    EXPECT_NEAR(animator.NormalizedTime(), 0.5, 1e-6);
    EXPECT_NEAR(animator.StateTime(), 1.5, 1e-6);
    animator.Play("Once");
    Frames(90);
    EXPECT_DOUBLE_EQ(animator.NormalizedTime(), 1.0);
}

TEST_F(AnimatorTest, MisusedNamesAreLoggedAndChangeNothing) {
    Animator& animator = Make(kCharacter);
    struct Case {
        std::function<void()> call;
        const char* needle;
    };
    const Case cases[] = {
        {[&] { animator.SetBool("Runing", true); }, "\"Runing\": the controller has no bool parameter"},
        {[&] { EXPECT_FALSE(animator.GetBool("Runing")); },
         "\"Runing\": the controller has no bool parameter"},
        {[&] { animator.SetBool("Jump", true); }, "\"Jump\": it is a trigger; use SetTrigger"},
        {[&] { animator.SetTrigger("Moving"); }, "\"Moving\": it is a bool parameter; use SetBool"},
        {[&] { animator.ResetTrigger("Jmup"); }, "\"Jmup\": the controller has no trigger"},
        {[&] { animator.Play("Fly"); }, "cannot play \"Fly\": the controller has no state"},
    };
    for (const Case& c : cases) {
        // The log is counted before and after each call, so a case must add exactly one error of
        // its own, whatever the earlier ones left behind.
        const std::size_t before = Errors().size();
        c.call();
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), before + 1) << c.needle;
        EXPECT_THAT(errors.back(), HasSubstr(c.needle));
        EXPECT_THAT(errors.back(), HasSubstr("Animator on \"hero\""));
    }
    // Had SetBool on "Jump" or SetTrigger on "Moving" taken effect after all, these frames would
    // have led to Jump or Walk.
    Frames(3);
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

// Errors are expected straight after Make, with no frame run, and for Attack, which is not the
// starting state. Hit in Idle is known to the receiver and must add no message.
TEST_F(AnimatorTest, BindingReportsEventsNoBehaviourCanTake) {
    Make(R"({
      "states": [
        { "name": "Idle", "length": 1, "events": [ { "time": 0.5, "operation": "Hit" } ] },
        { "name": "Attack", "length": 1, "events": [
          { "time": 0.4, "operation": "Vanish" },
          { "time": 0.6, "operation": "Count", "argument": "three" } ] } ]
    })");
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("Animator on \"hero\""));
    EXPECT_THAT(errors[0], HasSubstr("state \"Attack\""));
    EXPECT_THAT(errors[0], HasSubstr("\"Vanish\", but no behaviour on \"hero\" has that operation"));
    // The message uses the name the component was registered under, which differs from its C++
    // class name.
    EXPECT_THAT(errors[1],
                HasSubstr("passes a string to \"Count\" of AnimationTestReceiver, which takes an int"));
}

TEST_F(AnimatorTest, WithoutAControllerItStaysEmpty) {
    GameObject& object = engine.CreateGameObject("prop");
    Animator& animator = object.AddComponent<Animator>();
    Frames(2);
    EXPECT_EQ(animator.CurrentState(), "");
    EXPECT_DOUBLE_EQ(animator.NormalizedTime(), 0);
    animator.SetBool("Moving", true);
    // A count of one also shows that the two frames and both queries above logged nothing.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("without a controller"));
}

}  // namespace
}  // namespace bw::test
