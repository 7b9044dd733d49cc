/*
 * Feeds keyboard, pointer, touch and gamepad stick events into Input and checks what it reports
 * after the engine ticks. The tests keep to one rhythm: call the setters, run a frame, then read,
 * because fed events show up only once the next frame starts. Edges such as a key going down or a
 * touch beginning last a single frame, so the number of ticks between feeding and reading matters.
 * The later tests cover rebinding, focus loss and which device drove last, and each builds an
 * engine of its own.
 */
#include "engine/input/Input.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/LogCapture.hpp"
#include "engine/object/Engine.hpp"
#include "engine/time/ManualClock.hpp"

namespace bw {
namespace {

using ::testing::ElementsAre;

class InputTest : public ::testing::Test {
protected:
    // Declared before input on purpose: members are initialised in declaration order, and the
    // reference below is obtained from this engine.
    Engine engine;
    ManualClock clock;
    Input& input = Input::Of(engine);
    // One tick moves everything fed since the last one into the readable state.
    void Frame() { engine.Tick(clock); }
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    // Per frame: what is fed before it, then what "space" reads as held / down / up during it.
    struct Step {
        // Runs before the tick, so a step may feed several events that all land in the same frame.
        std::function<void(Input&)> feed;
        // held is the state after the last event, while down and up tell whether an edge of that
        // kind occurred at all. That is how a tap can read as down and up without being held.
        bool held, down, up;
    };
    const auto nothing = [](Input&) {};
    const auto press = [](Input& in) { in.SetKey("space", true); };
    const auto release = [](Input& in) { in.SetKey("space", false); };
    // The steps share one Input and build on each other, so their order matters: the second press
    // is no edge only because the first one still holds.
    const Step steps[] = {
        {nothing, false, false, false},
        {press, true, true, false},
        {nothing, true, false, false},
        {press, true, false, false},  // already down: no new edge
        {release, false, false, true},
        {nothing, false, false, false},
        {[](Input& in) {  // a tap between two frames, in any case
             in.SetKey("Space", true);
             in.SetKey("SPACE", false);
         },
         false, true, true},
        {nothing, false, false, false},
        {[](Input& in) {
             // Press, release, press within one frame sets both edges and leaves the key held,
             // since the last event decides the held state.
             in.SetKey("space", true);
             in.SetKey("space", false);
             in.SetKey("space", true);
         },
         true, true, true},
    };
    int frame = 0;
    for (const Step& s : steps) {
        s.feed(input);
        Frame();
        EXPECT_EQ(input.GetKey("space"), s.held) << "frame " << frame;
        EXPECT_EQ(input.GetKeyDown("space"), s.down) << "frame " << frame;
        EXPECT_EQ(input.GetKeyUp("space"), s.up) << "frame " << frame;
        // Space is the only key fed here, so the any-key edge must agree with its own edge in each
        // frame.
        EXPECT_EQ(input.AnyKeyDown(), s.down) << "frame " << frame;
        ++frame;
    }
}

// Reads both before and after the tick, so a setter that changed the visible state at once would
// fail here.
TEST_F(InputTest, StateChangesOnlyAtTheFrameStart) {
    input.SetKey("p", true);
    input.SetPointer({10, 20}, true);
    EXPECT_FALSE(input.GetKey("p"));
    EXPECT_FALSE(input.PointerHeld());
    Frame();
    EXPECT_TRUE(input.GetKeyDown("p"));
    EXPECT_TRUE(input.PointerPressed());
    input.SetPointer({15, 18}, false);
    EXPECT_TRUE(input.PointerHeld());  // until the next frame
    Frame();
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(15, 18));
    // The delta is taken between the two frames: (15, 18) minus (10, 20) gives (5, -2).
    EXPECT_EQ(input.PointerDelta(), glm::vec2(5, -2));
}

// Six calls with bad names yield three log lines. A name is reported once even when a different
// getter asks for it again, and an unknown name reads as not pressed or as 0 instead of failing.
TEST_F(InputTest, UnknownKeyNamesAreReportedOnce) {
    const LogCapture log;
    EXPECT_FALSE(input.GetKey("spcae"));
    EXPECT_FALSE(input.GetKeyDown("spcae"));
    input.SetKey("hyper", true);
    input.SetKey("hyper", false);
    EXPECT_EQ(input.GetAxisRaw("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxisRaw("Jump"), 0.0f);
    // ElementsAre fixes the number and order of the lines, so a repeated report would fail as
    // surely as a missing one.
    EXPECT_THAT(
        log.Lines(),
        ElementsAre(R"(unknown key name "spcae"; key names look like "w", "space", "left shift", "f11")",
                    R"(input for the unknown key "hyper" is ignored)",
                    R"(unknown input axis "Jump"; the axes are "Horizontal" and "Vertical")"));
    // Key names match in any case. The function keys have an upper end as well: f11 is a name, f16
    // is not.
    EXPECT_TRUE(Input::IsKeyName("Left Shift"));
    EXPECT_TRUE(Input::IsKeyName("f11"));
    EXPECT_FALSE(Input::IsKeyName("f16"));
}

TEST_F(InputTest, RawAxesComeFromTheKeysElseTheStickBeyondItsDeadZone) {
    struct Case {
        std::vector<const char*> keys;
        glm::vec2 stick;
        float horizontal, vertical;
    };
    // The dead zone applies to each axis separately. A linear rescale from 0.19 fits the numbers:
    // (0.595 - 0.19) / (1 - 0.19) = 0.5, while a full deflection stays 1.
    const Case cases[] = {
        {{}, {0, 0}, 0, 0},
        {{"d"}, {0, 0}, 1, 0},
        {{"left"}, {0, 0}, -1, 0},
        {{"w", "a"}, {0, 0}, -1, 1},
        {{"down", "s"}, {0, 0}, 0, -1},
        {{"a", "d"}, {0, 0}, 0, 0},          // opposite keys cancel
        {{"right", "a"}, {0, 0}, 0, 0},      // also across the two sets
        {{}, {0.1f, -0.19f}, 0, 0},          // inside the dead zone
        {{}, {0.595f, -1}, 0.5f, -1},        // rescaled beyond it
        {{"up"}, {-1, -1}, -1, 1},           // keys win on their own axis
        {{"a", "d"}, {0.595f, 0}, 0.5f, 0},  // cancelled keys leave the stick
    };
    for (const Case& c : cases) {
        // All cases run on the same Input, so the keys of the previous case are let go first. A
        // release followed by a press before the tick still ends up held.
        for (const char* k : {"w", "a", "s", "d", "up", "down", "left", "right"}) input.SetKey(k, false);
        for (const char* k : c.keys) input.SetKey(k, true);
        input.SetGamepadStick(c.stick);
        Frame();
        const std::string what =
            fmt::format("keys {} stick ({}, {})", fmt::join(c.keys, "+"), c.stick.x, c.stick.y);
        EXPECT_NEAR(input.GetAxisRaw("Horizontal"), c.horizontal, 1e-5f) << what;
        EXPECT_NEAR(input.GetAxisRaw("Vertical"), c.vertical, 1e-5f) << what;
    }
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    auto phases = [this] {
        std::vector<std::string> out;
        for (const Touch& t : input.Touches()) {
            // Indexed by the numeric value of the phase, so this list must stay in the order of
            // the TouchPhase enumerators.
            const char* names[] = {"Began", "Moved", "Stationary", "Ended"};
            out.push_back(fmt::format("{} {} ({},{}) d({},{})", t.id, names[static_cast<int>(t.phase)],
                                      t.position.x, t.position.y, t.delta.x, t.delta.y));
        }
        return out;
    };
    input.SetTouch(4, {10, 10}, true);
    Frame();
    EXPECT_THAT(phases(), ElementsAre("4 Began (10,10) d(0,0)"));
    input.SetTouch(9, {50, 50}, true);
    Frame();
    EXPECT_THAT(phases(), ElementsAre("4 Stationary (10,10) d(0,0)", "9 Began (50,50) d(0,0)"));
    input.SetTouch(4, {12, 16}, true);
    // The lifting event carries a last position, so the ended touch still reports the 5 units it
    // moved from (50, 50).
    input.SetTouch(9, {55, 50}, false);
    Frame();
    EXPECT_THAT(phases(), ElementsAre("4 Moved (12,16) d(2,6)", "9 Ended (55,50) d(5,0)"));
    // A touch that comes and goes between two frames is still seen beginning, then ending.
    input.SetTouch(4, {12, 16}, false);
    // Id 9 ended in the previous frame and is used again at once. The new touch starts with a zero
    // delta instead of measuring from the old end at (55, 50).
    input.SetTouch(9, {70, 70}, true);
    input.SetTouch(9, {70, 70}, false);
    Frame();
    EXPECT_THAT(phases(), ElementsAre("4 Ended (12,16) d(0,0)", "9 Began (70,70) d(0,0)"));
    // Nothing is fed before this tick; the end held back from the previous frame comes out now.
    Frame();
    EXPECT_THAT(phases(), ElementsAre("9 Ended (70,70) d(0,0)"));
    Frame();
    // An ended touch stays listed for one frame and is then gone, so looking it up by id gives
    // null.
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_EQ(input.FindTouch(9), nullptr);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.SetKey("a", true);
    input.SetPointer({5, 5}, true);
    input.SetTouch(1, {5, 5}, true);
    input.SetGamepadStick({1, 0});
    Frame();
    // Works like any other fed input: the releases show as ordinary up edges and an ended touch in
    // the next frame.
    input.ReleaseAll();
    Frame();
    EXPECT_TRUE(input.GetKeyUp("a"));
    EXPECT_FALSE(input.AnyKey());
    EXPECT_TRUE(input.PointerReleased());
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

TEST(InputSettingsTest, MoveKeysCanBeReboundAndTheArrowsStillMove) {
    Engine engine;
    ManualClock clock;
    Input& input = Input::Of(engine);
    // The fourth name is the key for moving right, as the +1 on Horizontal from "l" shows below.
    EXPECT_TRUE(input.SetMoveKeys({"i", "j", "k", "l"}));
    input.SetKey("l", true);
    engine.Tick(clock);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    input.SetKey("l", false);
    input.SetKey("d", true);
    engine.Tick(clock);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f) << "d is no move key any more";
    input.SetKey("up", true);
    engine.Tick(clock);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);

    LogCapture log;
    // Three valid names and one unknown: the call fails, logs one line and leaves the earlier
    // binding whole.
    EXPECT_FALSE(input.SetMoveKeys({"w", "a", "s", "nope"}));
    EXPECT_EQ(input.MoveKeys(), (std::array<std::string, 4>{"i", "j", "k", "l"})) << "all or nothing";
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(InputSettingsTest, LosingTheAppFocusReleasesEverythingAndShowsForOneFrame) {
    Engine engine;
    ManualClock clock;
    Input& input = Input::Of(engine);
    input.SetKey("w", true);
    engine.Tick(clock);
    // The test never releases "w" itself; losing the focus has to do that.
    input.SetAppFocus(false);
    input.SetAppFocus(false);  // told twice, lost once
    engine.Tick(clock);
    EXPECT_TRUE(input.AppFocusLost());
    EXPECT_FALSE(input.HasAppFocus());
    EXPECT_FALSE(input.GetKey("w"));
    // The lost flag is an edge and clears here, while HasAppFocus stays false until the focus is
    // given back.
    engine.Tick(clock);
    EXPECT_FALSE(input.AppFocusLost());
    input.SetAppFocus(true);
    engine.Tick(clock);
    EXPECT_TRUE(input.HasAppFocus());
    EXPECT_FALSE(input.AppFocusLost());
}

TEST(InputSettingsTest, KeysOrTheStickDriveUntilThePointerOrAFingerPresses) {
    Engine engine;
    ManualClock clock;
    Input& input = Input::Of(engine);
    engine.Tick(clock);
    EXPECT_FALSE(input.KeysDriveLast());
    input.SetKey("a", true);
    engine.Tick(clock);
    input.SetKey("a", false);
    engine.Tick(clock);
    EXPECT_TRUE(input.KeysDriveLast()) << "until a press, even after the key is let go";
    input.SetPointer({10, 10}, true);
    engine.Tick(clock);
    EXPECT_FALSE(input.KeysDriveLast());
    // Letting go of the pointer does not count as a press, so the stick moved in the same frame
    // takes over.
    input.SetPointer({10, 10}, false);
    input.SetGamepadStick({0.8f, 0.0f});
    engine.Tick(clock);
    EXPECT_TRUE(input.KeysDriveLast());
    // Centring the stick does not hand control back by itself; the finger pressing in the same
    // frame does.
    input.SetGamepadStick({0.0f, 0.0f});
    input.SetTouch(0, {5, 5}, true);
    engine.Tick(clock);
    EXPECT_FALSE(input.KeysDriveLast());
}

}  // namespace
}  // namespace bw
